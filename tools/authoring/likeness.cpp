// The table of likenesses: what an author most likely meant, in characters the cockpit can draw.
#include "tools/authoring/likeness.h"

#include "tools/authoring/character_verdict.h"
#include "tools/authoring/text_encoding.h"

namespace {

// No likeness holds an underscore (it would make its line a marker line) or begins with "*" (a
// colour-coded item), so a likeness never changes what a line is.
constexpr Likeness table[] = {
    // Arrows.
    {0x2190, "<-"},
    {0x2191, "^"},
    {0x2192, "->"},
    {0x2193, "v"},
    {0x2194, "<->"},
    {0x21D0, "<="},
    {0x21D2, "=>"},
    {0x21D4, "<=>"},
    {0x2794, "->"},
    {0x279C, "->"},
    {0x27F5, "<-"},
    {0x27F6, "->"},
    // Dashes and the minus sign (the en dash and the em dash are in Windows-1252).
    {0x2010, "-"},
    {0x2011, "-"},
    {0x2012, "-"},
    {0x2015, "-"},
    {0x2043, "-"},
    {0x2212, "-"},
    // Quotes and primes (the curly quotes and the guillemets are in Windows-1252).
    {0x201B, "'"},
    {0x201F, "\""},
    {0x2032, "'"},
    {0x2033, "\""},
    // Spaces of other widths.
    {0x2002, " "},
    {0x2003, " "},
    {0x2007, " "},
    {0x2009, " "},
    {0x200A, " "},
    {0x202F, " "},
    // Mathematics (the plus-minus, multiplication and division signs are in Windows-1252).
    {0x2206, "d"},
    {0x0394, "d"},  // Greek capital delta, as in "delta-v"
    {0x221A, "sqrt"},
    {0x221E, "inf"},
    {0x2248, "~"},
    {0x2260, "!="},
    {0x2264, "<="},
    {0x2265, ">="},
    {0x22EF, "..."},
    {0x2153, "1/3"},
    {0x2154, "2/3"},
    {0x215B, "1/8"},
    // Units (the degree sign and the micro sign are in Windows-1252).
    {0x2103,
     "\xC2\xB0"
     "C"},
    {0x2109,
     "\xC2\xB0"
     "F"},
    {0x2126, "Ohm"},
    {0x2116, "No."},
    // Marks and bullets (the bullet itself is in Windows-1252).
    {0x2713, "ok"},
    {0x2714, "ok"},
    {0x2717, "x"},
    {0x2718, "x"},
    {0x2610, "[ ]"},
    {0x2611, "[x]"},
    {0x2612, "[x]"},
    {0x25CF, "\xE2\x80\xA2"},
    {0x25AA, "\xE2\x80\xA2"},
    {0x25A0, "\xE2\x80\xA2"},
    {0x25E6, "o"},
    {0x25CB, "o"},
};

}  // namespace

const Likeness* likenessTable(size_t* count) {
  *count = sizeof table / sizeof table[0];
  return table;
}

std::string likenessOf(uint32_t codePoint) {
  for (const Likeness& likeness : table) {
    if (likeness.codePoint == codePoint) {
      return likeness.text;
    }
  }
  return "?";
}

std::string withLikenesses(const std::string& utf8) {
  std::string out;
  size_t copied = 0;
  for (const CharacterAbove7F& character : charactersAbove7F(utf8, FileCoding::utf8)) {
    if (character.verdict != CharacterVerdict::noWindows1252) {
      continue;
    }
    out.append(utf8, copied, character.offset - copied);
    out += likenessOf(character.codePoint);
    copied = character.offset + character.length;
  }
  out.append(utf8, copied, std::string::npos);
  return out;
}
