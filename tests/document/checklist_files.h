// Building checklist files for the tests and reading back what the loader made of them.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/checklist_document.h"
#include "document/checklist_progress.h"

namespace tarnwick_test {

// A folder of its own for each test, removed with everything in it when the test ends.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` exactly as given (no line-end conversion) to a file in the folder.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

std::string readFixture(const std::string& name);

// Six short heading lines, each ended by a line feed.
std::string headingBlock();
// A section as a file holds it: with 0 or more items the marker, heading and third line and
// `items` items; -1 leaves out the third line and -2 the heading line as well. Lines end in "\n".
std::string sectionLines(int32_t section, int32_t items);
// The heading block and one section per count, without a line feed after the last line, so that
// each section's item count is exactly the one asked for.
std::string checklistWithSections(const std::vector<int32_t>& itemCounts);
// The heading block and exactly `storedLines` stored lines holding `characters` characters in all,
// `markers` of them marker lines spread evenly from stored line 0. No line feed after the last
// line.
std::string checklistOfShape(int32_t storedLines, int32_t characters, int32_t markers);
// Every "\n" of `lf` preceded by "\r".
std::string withCrLf(const std::string& lf);

// The document as the readers see it: each stored line's bytes and the section tables.
struct DocumentContent {
  std::vector<std::string> lines;
  std::vector<int32_t> lineStart;  // including the end entry
  std::vector<int32_t> sectionFirstLine;
  std::vector<int32_t> sectionItemCount;
  int32_t lastSection;
  std::string text;  // the stored characters
  bool endsWithNul;

  bool operator==(const DocumentContent& other) const;
};
DocumentContent shownContent();

// Every byte of the shown document's tables and the progress: what a refused load must not touch.
struct ShownState {
  const void* tables[4];
  std::vector<char> text;
  std::vector<int32_t> lineStart;
  std::vector<int32_t> sectionFirstLine;
  std::vector<int32_t> sectionItemCount;
  int32_t lastSection;
  ChecklistProgress progress;

  bool operator==(const ShownState& other) const;
};
ShownState shownState();

}  // namespace tarnwick_test
