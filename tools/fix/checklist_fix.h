// The mechanical fixes of a checklist's bytes: the code page the cockpit draws in, the line ends
// of the host's platform, and no final line end that makes an empty last item.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct FixChange {
  int32_t line;  // of the file as it was, counted from 1
  std::string message;
};

struct FixResult {
  bool refused = false;  // nothing may be written
  int32_t refusedLine = 0;
  int32_t refusedColumn = 0;  // in characters, counted from 1
  std::string reason;
  std::string bytes;  // the fixed file
  std::vector<FixChange> changes;
};

// The module's document storage must exist (createDocumentStorage): whether the final line end
// makes an item is asked of the module's own loader.
FixResult fixChecklist(const std::string& bytes, bool transliterate);
