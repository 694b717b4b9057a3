// Splitting the Wine programs' command line and making their paths absolute.
#include "standin/wine/command_line.h"

#include "standin/wine/output.h"
#include "standin/wine/system.h"

namespace {

// A command line has at most 32767 characters, so its words always fit; the tests below stay.
constexpr size_t wordBytes = 65536;
// One static buffer holds every word, NUL after NUL, so the pointers handed out stay good only
// until the next splitCommandLine call.
char wordText[wordBytes];

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

int splitCommandLine(const char* line, const char** words, int capacity) {
  int count = 0;
  size_t used = 0;
  const char* at = line;
  while (count < capacity) {
    while (isBlank(*at)) {
      ++at;
    }
    if (*at == '\0' || used + 1 >= wordBytes) {
      break;
    }
    // Recorded before any character is read, so a bare "" still counts as an empty word.
    words[count++] = wordText + used;
    bool quoted = false;
    while (*at != '\0' && (quoted || !isBlank(*at)) && used + 1 < wordBytes) {
      size_t backslashes = 0;
      // Backslashes are counted first because their meaning depends on whether a quote follows.
      while (*at == '\\') {
        ++backslashes;
        ++at;
      }
      if (*at == '"') {
        for (size_t k = 0; k < backslashes / 2 && used + 1 < wordBytes; ++k) {
          wordText[used++] = '\\';
        }
        // Three backslashes and a quote give one backslash and a literal quote; two give one
        // backslash, and the quote opens or closes.
        if (backslashes % 2 == 1) {
          wordText[used++] = '"';
        } else if (quoted && at[1] == '"') {
          wordText[used++] = '"';
          ++at;
        } else {
          quoted = !quoted;
        }
        ++at;
      } else {
        for (size_t k = 0; k < backslashes && used + 1 < wordBytes; ++k) {
          wordText[used++] = '\\';
        }
        // The backslashes may have run up to a blank or the end, which must be left for the loops
        // outside to see.
        if (*at != '\0' && (quoted || !isBlank(*at)) && used + 1 < wordBytes) {
          wordText[used++] = *at++;
        }
      }
    }
    wordText[used++] = '\0';
  }
  return count;
}

// "/tmp/a" becomes "Z:\tmp\a" before the system resolves it.
bool absolutePath(const char* path, char* full) {
  char native[pathCapacity];
  size_t length = 0;
  if (path[0] == '/') {
    native[length++] = 'Z';
    native[length++] = ':';
  }
  for (size_t k = 0; path[k] != '\0'; ++k) {
    // Keeps one byte for the terminator.
    if (length + 1 == pathCapacity) {
      return false;
    }
    native[length++] = path[k] == '/' ? '\\' : path[k];
  }
  native[length] = '\0';
  const DWORD written = GetFullPathNameA(native, pathCapacity, full, nullptr);
  // GetFullPathNameA gives 0 on failure and the size it needs when `full` is too small, so both
  // ends are tested.
  return written > 0 && written < pathCapacity;
}

HINSTANCE loadLibrarySayingWhy(const char* path, const char* failure) {
  HINSTANCE library = LoadLibraryA(path);
  if (library == nullptr) {
    errorOut.text(failure)
        .text(" '")
        .text(path)
        .text("' (error ")
        .unsignedNumber(GetLastError())
        .text(")")
        .line();
  }
  return library;
}
