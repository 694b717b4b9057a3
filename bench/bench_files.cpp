// The benchmark checklists, built from the module's capacities so that they stay at its limits.
#include "bench/bench_files.h"

#include "document/limits.h"

std::string checklistAtTheLimits() {
  std::string file;
  for (int heading = 1; heading <= headingPieces; ++heading) {
    file += "Heading line " + std::to_string(heading) + " of the capacity checklist\r\n";
  }
  const int32_t spacing = maxStoredLines / sectionCapacity;
  for (int32_t line = 0; line < maxStoredLines; ++line) {
    const int32_t length = maxStoredCharacters / maxStoredLines +
                           (line < maxStoredCharacters % maxStoredLines ? 1 : 0);
    const bool marker = line % spacing == 0 && line / spacing < sectionCapacity;
    std::string text = marker ? std::string(static_cast<size_t>(length), '_')
                              : "*GNBK Item " + std::to_string(line) + " ";
    text.resize(static_cast<size_t>(length), 'x');
    file += text;
    if (line + 1 < maxStoredLines) {
      file += "\r\n";
    }
  }
  return file;
}

std::string fullPageChecklist() {
  const char* const itemCodes[] = {"BRNB", "NGBW", "BYLB", "LCNM", "BWNR", "NYLG", "BMBB"};
  std::string file;
  for (int heading = 1; heading <= headingPieces; ++heading) {
    file += "Redraw bench heading " + std::to_string(heading) + "\n";
  }
  file += std::string(40, '_') + "\nFULL PAGE\n\n";
  for (int item = 0; item < itemsPerPage; ++item) {
    // Item 8 starts the seven codes again, so once the first seven items are checked the unchecked
    // ones still show each code once.
    file += std::string("*") + itemCodes[item % 7] + "Item " + std::to_string(item + 1) +
            " of the colour-coded page\n";
  }
  file.pop_back();  // no empty last item
  return file;
}
