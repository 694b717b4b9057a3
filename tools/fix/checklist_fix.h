// The mechanical fixes of a checklist's bytes: the code page the cockpit draws in, the line ends
// of the host's platform, and no final line end that makes an empty last item.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct FixChange {
  int32_t line;  // of the file as it was, counted from 1
  std::string message;
  int32_t column = 0;  // above 0: the character the change begins at, as check points at it
};

// A character that cannot be written in Windows-1252 without --translit.
struct FixRefusal {
  int32_t line;
  int32_t column;  // in characters, counted from 1; 0 where the finding is the line's
  std::string message;
};

struct FixResult {
  bool refused = false;              // some character was refused: nothing may be written
  std::vector<FixRefusal> refusals;  // each refused character, in file order
  std::string bytes;                 // the fixed file, when nothing was refused
  // Every change, also those that a refusal keeps from being written.
  std::vector<FixChange> changes;
};

// The module's document storage must exist (createDocumentStorage): whether the final line end
// makes an item is asked of the module's own loader.
FixResult fixChecklist(const std::string& bytes, bool transliterate);
