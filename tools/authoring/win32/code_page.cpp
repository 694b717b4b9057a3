// The code-page conversion on Windows: the system's own UTF-8 decoder and Windows-1252 table,
// one character at a time, so that the character that stops it is known by its place.
#include "tools/authoring/code_page.h"

#include <windows.h>

namespace {

constexpr UINT windows1252 = 1252;

// The length of the UTF-8 sequence that `lead` begins; a byte that begins none stands alone and
// is refused by the decoder.
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  return lead >= 0xC0 ? 2 : 1;
}

enum class CharacterResult { converted, notUtf8, notInCodePage };

// Appends the Windows-1252 bytes of one UTF-8 character. No best-fit substitute is taken
// (WC_NO_BEST_FIT_CHARS), so a character the code page lacks is refused.
CharacterResult convertCharacter(const char* utf8, int length, std::string* out) {
  wchar_t wide[2];
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, length, wide, 2);
  if (units <= 0) {
    return CharacterResult::notUtf8;
  }
  // The C1 controls U+0080 to U+009F are no characters of Windows-1252, although the system's
  // table passes five of them through as the bytes the code page leaves undefined.
  if (units == 1 && wide[0] >= 0x80 && wide[0] <= 0x9F) {
    return CharacterResult::notInCodePage;
  }
  char narrow[8];
  BOOL usedDefault = FALSE;
  const int written = WideCharToMultiByte(windows1252, WC_NO_BEST_FIT_CHARS, wide, units, narrow,
                                          sizeof narrow, nullptr, &usedDefault);
  if (written <= 0 || usedDefault) {
    return CharacterResult::notInCodePage;
  }
  out->append(narrow, static_cast<size_t>(written));
  return CharacterResult::converted;
}

}  // namespace

CodePageConversion utf8ToWindows1252(const std::string& utf8) {
  CodePageConversion result;
  std::string output;
  output.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const size_t wanted = sequenceLength(static_cast<unsigned char>(utf8[at]));
    const bool cutShort = at + wanted > utf8.size();
    const size_t length = cutShort ? utf8.size() - at : wanted;
    const CharacterResult character =
        convertCharacter(utf8.data() + at, static_cast<int>(length), &output);
    if (character != CharacterResult::converted) {
      result.failedAt = at;
      result.reason = character == CharacterResult::notUtf8 && cutShort
                          ? "the text is not whole UTF-8"
                          : "Windows-1252 has no such character";
      return result;
    }
    at += length;
  }
  result.converted = true;
  result.bytes = std::move(output);
  return result;
}
