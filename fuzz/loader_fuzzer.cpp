// Any bytes as a checklist file. Each input is loaded twice, the second time in short reads and
// sometimes with a read that fails, so that both table sets of the document take turns. After a
// load the document must be exactly what a plain reading of the bytes gives, and must hold every
// invariant the readers rely on; after a refusal it must be byte for byte what it was.
//
// TARNWICK_LINE_SCAN=sse2 or avx2 in the environment makes every load classify its lines with
// that width of vector registers; without it the processor's own choice is fuzzed.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "document/checklist_document.h"
#include "document/checklist_progress.h"
#include "document/input_stream.h"
#include "document/limits.h"
#include "platform/file.h"

namespace {

[[noreturn]] void fail(const char* what) {
  fprintf(stderr, "loader fuzzer: %s\n", what);
  abort();
}

// Unlike assert, this check stays in a build that defines NDEBUG. A false condition ends the
// process through abort, so the code after a call may rely on what was required.
void require(bool condition, const char* what) {
  if (!condition) {
    fail(what);
  }
}

// ---- The file layer: the input bytes as the one file there is. ----

constexpr const char* fuzzPath = "Checklist\\fuzz.txt";

// The bytes are borrowed from the input being tested, not copied. Opening resets position, reads
// and faultHit, while largestRead and failingRead are set per load and survive the open.
struct MemoryFile {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  size_t position = 0;
  int32_t largestRead = 0;  // 0: as many bytes as asked
  int32_t failingRead = 0;  // 0: none
  int32_t reads = 0;
  // Set only when the failing read is really asked for. A load that stops before reaching it saw
  // no failure and is judged like any other.
  bool faultHit = false;
  int32_t open = 0;
};
MemoryFile memoryFile;

}  // namespace

bool platformOpenFile(const char* path, PlatformFile* file) {
  if (strcmp(path, fuzzPath) != 0) {
    return false;
  }
  memoryFile.position = 0;
  memoryFile.reads = 0;
  memoryFile.faultHit = false;
  ++memoryFile.open;
  file->handle = 1;
  return true;
}

int32_t platformReadFile(PlatformFile* file, uint8_t* buffer, int32_t capacity) {
  require(file->handle == 1 && memoryFile.open == 1, "read from a file that is not open");
  require(capacity > 0, "read of no bytes");
  // Reads count from 1 after each open, so a failingRead of 0 matches none of them.
  if (++memoryFile.reads == memoryFile.failingRead) {
    memoryFile.faultHit = true;
    return -1;
  }
  // The count is the smallest of what is left, what was asked for and largestRead. At the end of
  // the input it is 0, which the stream takes as the end of the file, whereas a negative count
  // marks a failure.
  size_t count = memoryFile.size - memoryFile.position;
  if (count > static_cast<size_t>(capacity)) {
    count = static_cast<size_t>(capacity);
  }
  if (memoryFile.largestRead > 0 && count > static_cast<size_t>(memoryFile.largestRead)) {
    count = static_cast<size_t>(memoryFile.largestRead);
  }
  memcpy(buffer, memoryFile.bytes + memoryFile.position, count);
  memoryFile.position += count;
  return static_cast<int32_t>(count);
}

void platformCloseFile(PlatformFile* file) {
  require(file->handle == 1 && memoryFile.open == 1, "close of a file that is not open");
  --memoryFile.open;
  file->handle = -1;
}

namespace {

// ---- The reading rules, written out plainly. ----

struct ModelDocument {
  bool accepted = false;
  std::vector<std::string> lines;
  std::vector<int32_t> sectionFirstLine;
  std::vector<int32_t> sectionItemCount;
};

// The steps keep a fixed order: cut at 0x1A, drop the CRs of CR LF, split at LF, cut into pieces,
// and only then cut each piece at its NUL. A NUL and what follows it therefore still fill up the
// 199 characters. The limits are written as plain numbers, so a change in limits.h must be made
// here too, or the two readings can disagree.
ModelDocument modelOf(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  input = input.substr(0, input.find('\x1a'));

  std::string joined;
  for (size_t k = 0; k < input.size(); ++k) {
    // Only the CR directly before an LF goes: CR CR LF keeps its first CR. A CR just before the
    // 0x1A is kept as well, since the input is already cut there.
    if (input[k] == '\r' && k + 1 < input.size() && input[k + 1] == '\n') {
      continue;
    }
    joined += input[k];
  }

  std::vector<std::string> fileLines;
  // What follows the last LF is a line even when empty: "a" and an LF give "a" and an empty line,
  // and an empty input gives one empty line.
  for (size_t start = 0;;) {
    size_t end = joined.find('\n', start);
    if (end == std::string::npos) {
      fileLines.push_back(joined.substr(start));
      break;
    }
    fileLines.push_back(joined.substr(start, end - start));
    start = end + 1;
  }

  std::vector<std::string> pieces;
  for (const std::string& line : fileLines) {
    for (size_t at = 0;; at += 199) {
      // A line of exactly 199 characters gives a full piece and then an empty one; 400 characters
      // give 199, 199 and 2. The offset never passes the line's size, so the unsigned subtraction
      // cannot wrap.
      if (line.size() - at < 199) {
        pieces.push_back(line.substr(at));
        break;
      }
      pieces.push_back(line.substr(at, 199));
    }
  }
  for (std::string& piece : pieces) {
    piece = piece.substr(0, piece.find('\0'));
  }

  ModelDocument model;
  size_t characters = 0;
  // The six heading entries are pieces, not file lines: a first line of 250 characters uses up two
  // of them. With six pieces or fewer nothing is stored and the model refuses the file.
  for (size_t k = 6; k < pieces.size(); ++k) {
    const int32_t number = static_cast<int32_t>(model.lines.size());
    if (pieces[k].find('_') != std::string::npos) {
      if (!model.sectionFirstLine.empty()) {
        model.sectionItemCount.push_back(number - model.sectionFirstLine.back() - 3);
      }
      model.sectionFirstLine.push_back(number);
    }
    characters += pieces[k].size();
    model.lines.push_back(pieces[k]);
  }
  // The last section has no marker after it, so the number of stored lines stands in for one.
  if (!model.sectionFirstLine.empty()) {
    model.sectionItemCount.push_back(static_cast<int32_t>(model.lines.size()) -
                                     model.sectionFirstLine.back() - 3);
  }
  // One entry of the 500 in the line table is the end entry, and one byte of the 17500 in the text
  // store is the final NUL, hence 499 and 17499.
  model.accepted = model.lines.size() <= 499 && characters <= 17499 &&
                   !model.sectionFirstLine.empty() && model.sectionFirstLine.size() <= 50;
  return model;
}

// ---- What the shown document must be. ----

void checkInvariants(const ChecklistDocument& document) {
  // Needs a loaded document, as one without a section fails here. Each count is checked against
  // its range before it serves as an index below.
  require(document.lastSection >= 0 && document.lastSection < sectionCapacity,
          "lastSection out of range");
  const int32_t lines = storedLineCount(document);
  require(lines >= 0 && lines <= maxStoredLines, "stored line count out of range");
  require(document.lineStart[0] == 0, "lineStart[0] is not 0");
  for (int32_t line = 0; line < lines; ++line) {
    // A line has no length of its own in the table; it ends where the next one starts. A negative
    // difference would mean that the starts run backwards.
    const int32_t length = document.lineStart[line + 1] - document.lineStart[line];
    require(length >= 0 && length <= pieceLength, "a stored line of a length out of range");
  }
  const int32_t characters = document.lineStart[lines];
  require(characters <= maxStoredCharacters, "too much stored text");
  require(document.text[characters] == '\0', "no NUL after the last line");
  for (int32_t k = 0; k < characters; ++k) {
    require(document.text[k] != '\n' && document.text[k] != '\0', "an LF or NUL in stored text");
  }
  // Walks the lines and the section table together. An entry that is out of order or names a line
  // past the end is never matched, so the walk stays on it and the count after the loop comes out
  // short.
  int32_t section = 0;
  for (int32_t line = 0; line < lines; ++line) {
    const char* text = lineText(document, line);
    const bool marker =
        memchr(text, '_', static_cast<size_t>(lineLength(document, line))) != nullptr;
    const bool listed =
        section <= document.lastSection && document.sectionFirstLine[section] == line;
    require(marker == listed, "sectionFirstLine does not name exactly the marker lines");
    section += listed ? 1 : 0;
  }
  require(section == document.lastSection + 1, "sections beyond the stored lines");
  for (int32_t k = 0; k <= document.lastSection; ++k) {
    const int32_t end = k < document.lastSection ? document.sectionFirstLine[k + 1] : lines;
    require(document.sectionItemCount[k] == end - document.sectionFirstLine[k] - 3,
            "an item count off the formula");
  }
}

void checkAgainstModel(const ChecklistDocument& document, const ModelDocument& model) {
  const int32_t lines = storedLineCount(document);
  // The counts must agree first, since the loop indexes the model's lines by the document's count.
  require(static_cast<size_t>(lines) == model.lines.size(), "stored line count differs");
  for (int32_t line = 0; line < lines; ++line) {
    require(
        std::string(lineText(document, line), static_cast<size_t>(lineLength(document, line))) ==
            model.lines[static_cast<size_t>(line)],
        "a stored line differs");
  }
  require(static_cast<size_t>(document.lastSection + 1) == model.sectionFirstLine.size(),
          "section count differs");
  for (size_t k = 0; k < model.sectionFirstLine.size(); ++k) {
    require(document.sectionFirstLine[k] == model.sectionFirstLine[k], "a marker line differs");
    require(document.sectionItemCount[k] == model.sectionItemCount[k], "an item count differs");
  }
}

void checkProgress(const ChecklistDocument& document, const ChecklistProgress& progress) {
  require(progress.section >= 0 && progress.section <= document.lastSection,
          "section out of range");
  const int32_t first = document.sectionFirstLine[progress.section] + firstItemOffset;
  const int32_t items = document.sectionItemCount[progress.section];
  // The number of items already checked. It may equal the item count, with currentLine one past
  // the last item; in a section with no items or a negative count it must be 0.
  const int32_t checked = progress.currentLine - first;
  require(checked >= 0 && checked <= (items > 0 ? items : 0), "currentLine outside its section");
  // With 30 items, page 2 is allowed because 28 < 30, but page 3 is not. Exactly 14 items fill
  // page 0 and allow no page 1.
  require(progress.page == 0 || itemsPerPage * progress.page < items, "page beyond the items");
  require(!progress.pageTurnPending || itemsPerPage * (progress.page + 1) < items,
          "a turn pending with no page after");
}

// Every byte of the shown tables and the progress.
struct ShownState {
  std::vector<char> bytes;

  static ShownState capture() {
    ShownState state;
    auto add = [&state](const void* from, size_t size) {
      const char* start = static_cast<const char*>(from);
      state.bytes.insert(state.bytes.end(), start, start + size);
    };
    // Whole capacities are copied, not just the used parts, so even a stray write past the last
    // stored line counts as a change.
    const ChecklistDocument& document = checklistDocument;
    add(&document, sizeof document);
    add(document.text, textCapacity);
    add(document.lineStart, sizeof(int32_t) * lineTableCapacity);
    add(document.sectionFirstLine, sizeof(int32_t) * sectionCapacity);
    add(document.sectionItemCount, sizeof(int32_t) * sectionCapacity);
    add(&checklistProgress, sizeof checklistProgress);
    return state;
  }
};

// A load of the input as the model says it must turn out.
void loadAndCheck(const ModelDocument& model) {
  const ShownState before = ShownState::capture();
  const int32_t result = loadChecklist(fuzzPath);
  require(memoryFile.open == 0, "the file was left open");
  // A read that failed must lead to a refusal even when the model accepts the bytes.
  const bool accepted = model.accepted && !memoryFile.faultHit;
  if (!accepted) {
    require(result == 1, "a file the rules refuse was loaded");
    // Captured afresh from the globals, so a refused load that left the document showing other
    // tables is caught too.
    require(ShownState::capture().bytes == before.bytes, "a refused load changed the document");
    return;
  }
  require(result == 0, "a file the rules accept was refused");
  checkInvariants(checklistDocument);
  checkAgainstModel(checklistDocument, model);
  const ChecklistProgress& progress = checklistProgress;
  require(progress.section == 0 && progress.page == 0 && !progress.pageTurnPending &&
              progress.currentLine == checklistDocument.sectionFirstLine[0] + firstItemOffset,
          "the load did not reset the progress");
}

// The pilot at work between the loads, as the display would see it.
void navigate(uint64_t choices) {
  // Each step uses the two lowest bits, 48 bits in all. Two of the four values check an item, so
  // about half the steps move forward within a section.
  for (int step = 0; step < 24; ++step, choices >>= 2) {
    switch (choices & 3) {
      case 0:
      case 1:
        checkItem();
        break;
      case 2:
        nextSection();
        break;
      case 3:
        // A pending turn is applied only on this choice, so other actions also get to run while it
        // is still waiting.
        if (checklistProgress.pageTurnPending) {
          applyPendingPageTurn();
        } else {
          previousSection();
        }
        break;
    }
    // Until a load has been accepted there may be no section to hold the progress against. The
    // actions are still called then and must simply get through.
    if (checklistDocument.lastSection >= 0) {
      checkProgress(checklistDocument, checklistProgress);
    }
  }
}

// Depends on nothing but the bytes, so an input gets the same read size, failing read and
// navigation each time it is run.
uint64_t hashOf(const uint8_t* data, size_t size) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t k = 0; k < size; ++k) {
    hash = (hash ^ data[k]) * 1099511628211ull;
  }
  return hash;
}

}  // namespace

// libFuzzer calls this once before the first input, so the storage exists and the line scan is
// settled before any load.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  require(createDocumentStorage(), "no document storage");
  const char* scan = getenv("TARNWICK_LINE_SCAN");
  if (scan != nullptr) {
    const bool wide = strcmp(scan, "avx2") == 0;
    require(wide || strcmp(scan, "sse2") == 0, "TARNWICK_LINE_SCAN is neither sse2 nor avx2");
    require(useLineScan(wide ? LineScan::avx2 : LineScan::sse2),
            "this processor cannot run the line scan asked for");
  }
  fprintf(stderr, "loader fuzzer: line scan %s\n",
          lineScanInUse() == LineScan::avx2 ? "avx2" : "sse2");
  return 0;
}

// The document and progress are not reset between inputs, so each load starts from what the last
// one and its navigation left. One model serves both loads because the size of the reads must not
// change the result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ModelDocument model = modelOf(data, size);
  const uint64_t hash = hashOf(data, size);
  // Clears the read limit and the fault left by the previous input, so the first load gets full
  // reads with no failure.
  memoryFile = MemoryFile{};
  memoryFile.bytes = data;
  memoryFile.size = size;

  loadAndCheck(model);
  navigate(hash);

  // Short reads, and for one input in four a read that fails somewhere in the file.
  memoryFile.largestRead = static_cast<int32_t>(1 + (hash >> 8) % 67);
  if (hash % 4 == 0) {
    // An input of 100 bytes in reads of 10 gives 12. Reading it to the end takes ten reads of data
    // and one that gives 0, so a fault placed at 12 is not reached and the load must turn out as
    // the model says.
    const size_t reads = size / static_cast<size_t>(memoryFile.largestRead) + 2;
    memoryFile.failingRead = static_cast<int32_t>(1 + (hash >> 16) % reads);
  }
  loadAndCheck(model);
  // The shift leaves 44 bits, enough for 22 steps; the last two see zeros and check an item.
  navigate(hash >> 20);
  return 0;
}
