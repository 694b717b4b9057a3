// The checklist loader: a file is read into the spare tables, shown once read whole and accepted.
#include "document/checklist_document.h"

#include "document/assert.h"
#include "document/checklist_progress.h"
#include "document/input_stream.h"
#include "platform/memory.h"

ChecklistDocument checklistDocument = {nullptr, nullptr, nullptr, nullptr, -1};
uint64_t checklistDocumentVersion = 0;

namespace {

// A load builds into the spare tables, which no reader sees, and they become the shown document
// only once the whole file has been read and accepted. A refused file thus leaves the checklist
// the pilot was flying exactly as it was. Each table is one block holding both copies.
ChecklistDocument spareDocument = {nullptr, nullptr, nullptr, nullptr, -1};

// Everything a load works in, created once at start: the two sets of tables, then the stream's
// read block and the working buffer for one piece. A load thus obtains nothing, and can fail only
// for a reason of its file.
struct DocumentStorage {
  char* text;
  int32_t* lineStart;
  int32_t* sectionFirstLine;
  int32_t* sectionItemCount;
  uint8_t* streamBuffer;  // inputStreamBufferSize bytes
  char* workingBuffer;    // workingBufferSize bytes
};
DocumentStorage storage = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr ChecklistDocument emptyDocument = {nullptr, nullptr, nullptr, nullptr, -1};

template <typename T>
T* allocateTable(int32_t entries) {
  return static_cast<T*>(moduleAllocate(sizeof(T) * 2 * static_cast<size_t>(entries)));
}

void releaseStorage() {
  moduleRelease(storage.text);
  moduleRelease(storage.lineStart);
  moduleRelease(storage.sectionFirstLine);
  moduleRelease(storage.sectionItemCount);
  moduleRelease(storage.streamBuffer);
  moduleRelease(storage.workingBuffer);
  storage = DocumentStorage{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  checklistDocument = emptyDocument;
  ++checklistDocumentVersion;
  spareDocument = emptyDocument;
}

bool storageExists() {
  return storage.text != nullptr;
}

void copyPiece(const char* piece, int32_t length, char* to) {
  for (int32_t k = 0; k < length; ++k) {
    to[k] = piece[k];
  }
  to[length] = '\0';
}

// Makes `line` the first line of a new section, closing the one before. Gives false when the
// section table is full.
bool addSection(ChecklistDocument* document, int32_t* sections, int32_t line) {
  if (*sections == sectionCapacity) {
    return false;
  }
  document->sectionFirstLine[*sections] = line;
  if (*sections > 0) {
    document->sectionItemCount[*sections - 1] =
        line - document->sectionFirstLine[*sections - 1] - firstItemOffset;
  }
  ++*sections;
  return true;
}

// Reads the heading block and every stored line into `document`, checking each capacity before the
// entry it would need is written.
LoadOutcome readDocument(InputStream* stream, char* piece, ChecklistDocument* document) {
  for (int32_t heading = skipCommonPieces(stream, headingPieces); heading < headingPieces;
       ++heading) {
    readPiece(stream, piece);
  }
  int32_t line = 0;
  int32_t offset = 0;
  int32_t sections = 0;
  // One entry more than a run can list: the run writes the entry after its last marker line.
  int32_t markerLines[sectionCapacity + 1];
  while (!stream->ended) {
    // Most of a file comes in runs of common lines, taken together; a run stops before a line
    // that would pass a capacity, which the piece read below then refuses.
    CommonPieceTarget run = {document->text,      offset, textCapacity,
                             document->lineStart, line,   maxStoredLines,
                             markerLines,         0,      sectionCapacity - sections};
    readCommonPieces(stream, &run);
    // What the run took must fit the rooms it was given, its marker lines among its lines.
    TARNWICK_ASSERT_OR_GIVE(run.lines >= line && run.lines <= maxStoredLines &&
                                run.offset >= offset && run.offset <= maxStoredCharacters &&
                                run.markers >= 0 && run.markers <= run.markerRoom,
                            LoadOutcome::stopped);
    for (int32_t k = 0; k < run.markers; ++k) {
      TARNWICK_ASSERT_OR_GIVE(markerLines[k] >= line && markerLines[k] < run.lines,
                              LoadOutcome::stopped);
      addSection(document, &sections, markerLines[k]);
    }
    line = run.lines;
    offset = run.offset;
    // While a whole piece and its NUL fit, a piece is read straight to where it is stored; the last
    // ones go through the working buffer, so that nothing is ever written past the store.
    char* const storedAt = document->text + offset;
    const bool direct = offset + workingBufferSize <= textCapacity;
    Piece read = readPiece(stream, direct ? storedAt : piece);
    TARNWICK_ASSERT_OR_GIVE(read.length >= 0 && read.length <= pieceLength, LoadOutcome::stopped);
    if (line == maxStoredLines) {
      return LoadOutcome::tooManyLines;
    }
    if (offset + read.length > maxStoredCharacters) {
      return LoadOutcome::tooMuchText;
    }
    document->lineStart[line] = offset;
    if (!direct) {
      copyPiece(piece, read.length, storedAt);
    }
    offset += read.length;
    if (read.hasUnderscore && !addSection(document, &sections, line)) {
      return LoadOutcome::tooManySections;
    }
    ++line;
  }
  // A read error ends the input like the end of the file would; the lines before it are not the
  // whole checklist, so the file is refused rather than shown cut short.
  if (stream->failed) {
    return LoadOutcome::readError;
  }
  if (sections == 0) {
    return LoadOutcome::noMarkerLine;
  }
  document->sectionItemCount[sections - 1] =
      line - document->sectionFirstLine[sections - 1] - firstItemOffset;
  document->lineStart[line] = offset;
  document->lastSection = sections - 1;
  return LoadOutcome::loaded;
}

bool holdsUnderscore(const char* text, int32_t length) {
  for (int32_t k = 0; k < length; ++k) {
    if (text[k] == '_') {
      return true;
    }
  }
  return false;
}

// What a reader relies on first, cheap enough for every load: the last section and the line count
// within their tables, the first marker line after the first stored line at most, the last item
// count consistent with the line count, and the NUL after the last line.
bool hasConsistentShape(const ChecklistDocument& document) {
  if (document.lastSection < 0 || document.lastSection >= sectionCapacity) {
    return false;
  }
  const int32_t lines = storedLineCount(document);
  return lines > 0 && lines <= maxStoredLines && document.lineStart[0] == 0 &&
         document.sectionFirstLine[0] >= 0 &&
         document.sectionFirstLine[document.lastSection] < lines &&
         document.lineStart[lines] >= 0 && document.lineStart[lines] <= maxStoredCharacters &&
         document.text[document.lineStart[lines]] == '\0';
}

// What every reader relies on beyond the shape, walked over a whole loaded document whose shape
// hasConsistentShape has passed: line starts that rise by at most a piece, and marker lines
// exactly where the section table names them, with the item counts that follow from them.
void auditDocument(const ChecklistDocument& document) {
  const int32_t lines = storedLineCount(document);
  int32_t section = 0;
  for (int32_t line = 0; line < lines; ++line) {
    const int32_t length = lineLength(document, line);
    TARNWICK_ASSERT(length >= 0 && length <= pieceLength);
    const bool listed =
        section <= document.lastSection && document.sectionFirstLine[section] == line;
    TARNWICK_ASSERT(holdsUnderscore(lineText(document, line), length) == listed);
    if (listed) {
      const int32_t end =
          section < document.lastSection ? document.sectionFirstLine[section + 1] : lines;
      TARNWICK_ASSERT(document.sectionItemCount[section] == end - line - firstItemOffset);
      ++section;
    }
  }
  TARNWICK_ASSERT(section == document.lastSection + 1);
}

}  // namespace

bool createDocumentStorage() {
  if (storageExists()) {
    return true;
  }
  storage.text = allocateTable<char>(textCapacity);
  storage.lineStart = allocateTable<int32_t>(lineTableCapacity);
  storage.sectionFirstLine = allocateTable<int32_t>(sectionCapacity);
  storage.sectionItemCount = allocateTable<int32_t>(sectionCapacity);
  storage.streamBuffer = static_cast<uint8_t*>(moduleAllocate(inputStreamBufferSize));
  storage.workingBuffer = static_cast<char*>(moduleAllocate(workingBufferSize));
  if (storage.text == nullptr || storage.lineStart == nullptr ||
      storage.sectionFirstLine == nullptr || storage.sectionItemCount == nullptr ||
      storage.streamBuffer == nullptr || storage.workingBuffer == nullptr) {
    releaseStorage();
    return false;
  }
  checklistDocument = {storage.text, storage.lineStart, storage.sectionFirstLine,
                       storage.sectionItemCount, -1};
  ++checklistDocumentVersion;
  spareDocument = {storage.text + textCapacity, storage.lineStart + lineTableCapacity,
                   storage.sectionFirstLine + sectionCapacity,
                   storage.sectionItemCount + sectionCapacity, -1};
  return true;
}

void releaseDocumentStorage() {
  releaseStorage();
}

LoadOutcome loadChecklistWithOutcome(const char* path) {
  if (moduleStopped()) {
    return LoadOutcome::stopped;
  }
  TARNWICK_ASSERT_OR_GIVE(path != nullptr, LoadOutcome::stopped);
  if (!storageExists()) {
    return LoadOutcome::noStorage;
  }
  InputStream stream;
  if (!openInputStream(&stream, path, storage.streamBuffer)) {
    return LoadOutcome::cannotOpen;
  }
  const LoadOutcome outcome = loadChecklistFromStream(&stream);
  closeInputStream(&stream);
  return outcome;
}

LoadOutcome loadChecklistFromStream(InputStream* stream) {
  if (moduleStopped()) {
    return LoadOutcome::stopped;
  }
  if (!storageExists()) {
    return LoadOutcome::noStorage;
  }
  // The load builds only into the spare tables, never into the shown ones.
  TARNWICK_ASSERT_OR_GIVE(stream != nullptr && spareDocument.text != nullptr &&
                              spareDocument.text != checklistDocument.text,
                          LoadOutcome::stopped);
  spareDocument.lastSection = -1;
  LoadOutcome outcome = readDocument(stream, storage.workingBuffer, &spareDocument);
  if (outcome != LoadOutcome::loaded) {
    return outcome;
  }
  TARNWICK_ASSERT_OR_GIVE(hasConsistentShape(spareDocument), LoadOutcome::stopped);
  if (documentAudit) {
    auditDocument(spareDocument);
    if (moduleStopped()) {
      return LoadOutcome::stopped;
    }
  }
  ChecklistDocument shown = checklistDocument;
  checklistDocument = spareDocument;
  ++checklistDocumentVersion;
  spareDocument = shown;
  resetProgress();
  return LoadOutcome::loaded;
}

int32_t loadChecklist(const char* path) {
  return loadChecklistWithOutcome(path) == LoadOutcome::loaded ? 0 : 1;
}

int32_t storedLineCount(const ChecklistDocument& document) {
  if (document.lastSection < 0) {
    return 0;
  }
  return document.sectionFirstLine[document.lastSection] +
         document.sectionItemCount[document.lastSection] + firstItemOffset;
}
