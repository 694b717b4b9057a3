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
    // The letters of Latin Extended-A that Windows-1252 lacks (Central European names, say):
    // the letter without its mark.
    {0x0100, "A"},   // Ā
    {0x0101, "a"},   // ā
    {0x0102, "A"},   // Ă
    {0x0103, "a"},   // ă
    {0x0104, "A"},   // Ą
    {0x0105, "a"},   // ą
    {0x0106, "C"},   // Ć
    {0x0107, "c"},   // ć
    {0x0108, "C"},   // Ĉ
    {0x0109, "c"},   // ĉ
    {0x010A, "C"},   // Ċ
    {0x010B, "c"},   // ċ
    {0x010C, "C"},   // Č
    {0x010D, "c"},   // č
    {0x010E, "D"},   // Ď
    {0x010F, "d"},   // ď
    {0x0110, "D"},   // Đ
    {0x0111, "d"},   // đ
    {0x0112, "E"},   // Ē
    {0x0113, "e"},   // ē
    {0x0114, "E"},   // Ĕ
    {0x0115, "e"},   // ĕ
    {0x0116, "E"},   // Ė
    {0x0117, "e"},   // ė
    {0x0118, "E"},   // Ę
    {0x0119, "e"},   // ę
    {0x011A, "E"},   // Ě
    {0x011B, "e"},   // ě
    {0x011C, "G"},   // Ĝ
    {0x011D, "g"},   // ĝ
    {0x011E, "G"},   // Ğ
    {0x011F, "g"},   // ğ
    {0x0120, "G"},   // Ġ
    {0x0121, "g"},   // ġ
    {0x0122, "G"},   // Ģ
    {0x0123, "g"},   // ģ
    {0x0124, "H"},   // Ĥ
    {0x0125, "h"},   // ĥ
    {0x0126, "H"},   // Ħ
    {0x0127, "h"},   // ħ
    {0x0128, "I"},   // Ĩ
    {0x0129, "i"},   // ĩ
    {0x012A, "I"},   // Ī
    {0x012B, "i"},   // ī
    {0x012C, "I"},   // Ĭ
    {0x012D, "i"},   // ĭ
    {0x012E, "I"},   // Į
    {0x012F, "i"},   // į
    {0x0130, "I"},   // İ
    {0x0131, "i"},   // ı
    {0x0132, "IJ"},  // Ĳ
    {0x0133, "ij"},  // ĳ
    {0x0134, "J"},   // Ĵ
    {0x0135, "j"},   // ĵ
    {0x0136, "K"},   // Ķ
    {0x0137, "k"},   // ķ
    {0x0138, "k"},   // ĸ
    {0x0139, "L"},   // Ĺ
    {0x013A, "l"},   // ĺ
    {0x013B, "L"},   // Ļ
    {0x013C, "l"},   // ļ
    {0x013D, "L"},   // Ľ
    {0x013E, "l"},   // ľ
    {0x013F, "L"},   // Ŀ
    {0x0140, "l"},   // ŀ
    {0x0141, "L"},   // Ł
    {0x0142, "l"},   // ł
    {0x0143, "N"},   // Ń
    {0x0144, "n"},   // ń
    {0x0145, "N"},   // Ņ
    {0x0146, "n"},   // ņ
    {0x0147, "N"},   // Ň
    {0x0148, "n"},   // ň
    {0x0149, "n"},   // ŉ
    {0x014A, "N"},   // Ŋ
    {0x014B, "n"},   // ŋ
    {0x014C, "O"},   // Ō
    {0x014D, "o"},   // ō
    {0x014E, "O"},   // Ŏ
    {0x014F, "o"},   // ŏ
    {0x0150, "O"},   // Ő
    {0x0151, "o"},   // ő
    {0x0154, "R"},   // Ŕ
    {0x0155, "r"},   // ŕ
    {0x0156, "R"},   // Ŗ
    {0x0157, "r"},   // ŗ
    {0x0158, "R"},   // Ř
    {0x0159, "r"},   // ř
    {0x015A, "S"},   // Ś
    {0x015B, "s"},   // ś
    {0x015C, "S"},   // Ŝ
    {0x015D, "s"},   // ŝ
    {0x015E, "S"},   // Ş
    {0x015F, "s"},   // ş
    {0x0162, "T"},   // Ţ
    {0x0163, "t"},   // ţ
    {0x0164, "T"},   // Ť
    {0x0165, "t"},   // ť
    {0x0166, "T"},   // Ŧ
    {0x0167, "t"},   // ŧ
    {0x0168, "U"},   // Ũ
    {0x0169, "u"},   // ũ
    {0x016A, "U"},   // Ū
    {0x016B, "u"},   // ū
    {0x016C, "U"},   // Ŭ
    {0x016D, "u"},   // ŭ
    {0x016E, "U"},   // Ů
    {0x016F, "u"},   // ů
    {0x0170, "U"},   // Ű
    {0x0171, "u"},   // ű
    {0x0172, "U"},   // Ų
    {0x0173, "u"},   // ų
    {0x0174, "W"},   // Ŵ
    {0x0175, "w"},   // ŵ
    {0x0176, "Y"},   // Ŷ
    {0x0177, "y"},   // ŷ
    {0x0179, "Z"},   // Ź
    {0x017A, "z"},   // ź
    {0x017B, "Z"},   // Ż
    {0x017C, "z"},   // ż
    {0x017F, "s"},   // ſ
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
