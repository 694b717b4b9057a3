// Building the tests' checklist files and reading back what the loader made of them.
#include "checklist_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "document/limits.h"
#include "tests/support/scratch.h"

namespace tarnwick_test {

namespace {

int foldersMade = 0;  // a name of its own for each folder of a test

}  // namespace

// The counter is raised before it is used, so the first folder of a run gets the suffix
// ".files-1", and since it never goes back, a folder made after another was removed still gets a
// new number.
TemporaryFolder::TemporaryFolder()
    : path_(scratchFolder(".files-" + std::to_string(++foldersMade))) {}

TemporaryFolder::~TemporaryFolder() {
  // The overload that takes an error code reports a failed removal there instead of throwing. A
  // throw would leave a destructor and end the whole test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path file = path_ / name;
  // A name may hold subfolders, as in "a/b.txt", so the parents are made first; folders that
  // already exist are no error.
  std::filesystem::create_directories(file.parent_path());
  // Opening truncates, so writing the same name again replaces the earlier file.
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
  return file.string();
}

std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(TARNWICK_FIXTURES) + "/" + name, std::ios::binary);
  if (!in) {
    throw std::runtime_error("missing fixture " + name);
  }
  // Stream buffer iterators take the raw bytes, so spaces, line ends and NULs all arrive
  // unchanged.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string headingBlock() {
  std::string block;
  for (int heading = 1; heading <= 6; ++heading) {
    block += "Heading " + std::to_string(heading) + "\n";
  }
  return block;
}

// From -2 upwards a section has `items` + 3 lines: 2 items give five lines, -2 gives the marker
// line alone. A count below -2 gives the same as -2.
std::string sectionLines(int32_t section, int32_t items) {
  std::string name = std::to_string(section);
  std::string lines = "____ Section " + name + "\n";
  if (items >= -1) {
    lines += "Heading of section " + name + "\n";
  }
  if (items >= 0) {
    lines += "Third line of section " + name + "\n";
  }
  for (int32_t item = 0; item < items; ++item) {
    lines += "Item " + std::to_string(item) + " of section " + name + "\n";
  }
  return lines;
}

std::string checklistWithSections(const std::vector<int32_t>& itemCounts) {
  std::string file = headingBlock();
  for (size_t section = 0; section < itemCounts.size(); ++section) {
    file += sectionLines(static_cast<int32_t>(section), itemCounts[section]);
  }
  // The heading block is never empty, so there is always a line feed to take off, even with no
  // sections.
  file.pop_back();
  return file;
}

std::string checklistOfShape(int32_t storedLines, int32_t characters, int32_t markers) {
  // Together these tests also rule out zero or negative `storedLines`: `characters` must be at
  // least 1, which is already more than 198 * 0. The divisions by `markers` and `storedLines`
  // below rely on this.
  if (markers < 1 || characters < markers || characters > 198 * storedLines) {
    throw std::invalid_argument("no checklist has that shape");
  }
  const int32_t spacing = storedLines / markers;
  std::string file = headingBlock();
  for (int32_t line = 0; line < storedLines; ++line) {
    // Spread the characters so that the first lines take one more than the rest.
    int32_t length = characters / storedLines + (line < characters % storedLines ? 1 : 0);
    const bool marker = line % spacing == 0 && line / spacing < markers;
    if (marker && length == 0) {
      throw std::invalid_argument("a marker line needs a character");
    }
    // A marker line is underscores throughout; the others repeat one letter from a to z, so they
    // can't be taken for markers.
    file +=
        std::string(static_cast<size_t>(length), marker ? '_' : static_cast<char>('a' + line % 26));
    if (line + 1 < storedLines) {
      file += '\n';
    }
  }
  return file;
}

// Carriage returns already there are kept, so "\r\n" becomes "\r\r\n".
std::string withCrLf(const std::string& lf) {
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') {
      crlf += '\r';
    }
    crlf += c;
  }
  return crlf;
}

bool DocumentContent::operator==(const DocumentContent& other) const {
  return lines == other.lines && lineStart == other.lineStart &&
         sectionFirstLine == other.sectionFirstLine && sectionItemCount == other.sectionItemCount &&
         lastSection == other.lastSection && text == other.text && endsWithNul == other.endsWithNul;
}

DocumentContent shownContent() {
  const ChecklistDocument& document = checklistDocument;
  DocumentContent content{};
  content.lastSection = document.lastSection;
  // With no section shown the tables may not even exist, so nothing is read through their pointers
  // and the content stays empty.
  if (document.lastSection < 0) {
    return content;
  }
  const int32_t lines = storedLineCount(document);
  for (int32_t line = 0; line < lines; ++line) {
    // The length is passed explicitly so that a NUL inside a line doesn't cut the copy short.
    content.lines.emplace_back(lineText(document, line),
                               static_cast<size_t>(lineLength(document, line)));
  }
  content.lineStart.assign(document.lineStart, document.lineStart + lines + 1);
  content.sectionFirstLine.assign(document.sectionFirstLine,
                                  document.sectionFirstLine + document.lastSection + 1);
  content.sectionItemCount.assign(document.sectionItemCount,
                                  document.sectionItemCount + document.lastSection + 1);
  // The end entry of `lineStart` is the number of stored characters, and so also the index where
  // the closing NUL is looked for.
  content.text.assign(document.text, static_cast<size_t>(document.lineStart[lines]));
  content.endsWithNul = document.text[document.lineStart[lines]] == '\0';
  return content;
}

bool ShownState::operator==(const ShownState& other) const {
  // Addresses are compared as well as bytes, so a table that moved to other storage counts as a
  // change even if its contents are equal.
  for (int table = 0; table < 4; ++table) {
    if (tables[table] != other.tables[table]) {
      return false;
    }
  }
  return text == other.text && lineStart == other.lineStart &&
         sectionFirstLine == other.sectionFirstLine && sectionItemCount == other.sectionItemCount &&
         lastSection == other.lastSection && progress.section == other.progress.section &&
         progress.currentLine == other.progress.currentLine &&
         progress.page == other.progress.page &&
         progress.pageTurnPending == other.progress.pageTurnPending;
}

ShownState shownState() {
  const ChecklistDocument& document = checklistDocument;
  ShownState state{};
  state.tables[0] = document.text;
  state.tables[1] = document.lineStart;
  state.tables[2] = document.sectionFirstLine;
  state.tables[3] = document.sectionItemCount;
  // Without storage the vectors stay empty. Otherwise each table is copied to its full capacity,
  // so a stray write beyond the end of the shown document is noticed too.
  if (document.text != nullptr) {
    state.text.assign(document.text, document.text + textCapacity);
    state.lineStart.assign(document.lineStart, document.lineStart + lineTableCapacity);
    state.sectionFirstLine.assign(document.sectionFirstLine,
                                  document.sectionFirstLine + sectionCapacity);
    state.sectionItemCount.assign(document.sectionItemCount,
                                  document.sectionItemCount + sectionCapacity);
  }
  state.lastSection = document.lastSection;
  state.progress = checklistProgress;
  return state;
}

}  // namespace tarnwick_test
