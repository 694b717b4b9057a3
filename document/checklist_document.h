// The loaded checklist: the stored lines of a file and the sections they form.
#pragma once

#include <stdint.h>

#include "document/limits.h"

// Stored lines lie back to back in `text` without separators; a line's length comes only from
// two neighbouring entries of `lineStart`.
struct ChecklistDocument {
  char* text;                 // textCapacity bytes
  int32_t* lineStart;         // lineTableCapacity entries, the last used one the end entry
  int32_t* sectionFirstLine;  // sectionCapacity entries: each section's marker line
  int32_t* sectionItemCount;  // sectionCapacity entries: may be -1 or -2 for short sections
  int32_t lastSection;        // -1 while no checklist is loaded
};

// The document every display shows. It holds no checklist (lastSection -1, no tables) until the
// storage is created and a load succeeds.
extern ChecklistDocument checklistDocument;
// Advances whenever checklistDocument changes (a successful load, the storage's creation or
// release), so that what a reader works out once from a document can tell when it is stale.
extern uint64_t checklistDocumentVersion;

// Why a load gave its result. Only loadChecklist's 0 or 1 crosses the host boundary; the
// checking tool reports the reason to authors.
enum class LoadOutcome : int32_t {
  loaded,
  noStorage,
  cannotOpen,
  readError,
  tooManyLines,
  tooMuchText,
  tooManySections,
  noMarkerLine,
  stopped,  // an assertion failed and stopped the module: no file is loaded any more
};

// Creates, once at module start, the tables for the shown document and for the one a load builds,
// and the buffers a load reads through. Gives false, holding nothing, when the memory cannot be
// had; every load is then refused for lack of storage.
bool createDocumentStorage();
void releaseDocumentStorage();

// Reads a checklist file. On success (0) the file becomes the shown document and the progress is
// reset. A file that cannot be opened, cannot be read to its end, exceeds a capacity or holds no
// marker line gives 1 and leaves the shown document and the progress exactly as they were.
int32_t loadChecklist(const char* path);
LoadOutcome loadChecklistWithOutcome(const char* path);

struct InputStream;
// The same load from a stream the caller has set up (the checking tool reads a file once and
// hands its bytes over); the stream is read to its end or to the refusal and left open.
LoadOutcome loadChecklistFromStream(InputStream* stream);

// The number of stored lines of a loaded document, which the tables carry only implicitly.
int32_t storedLineCount(const ChecklistDocument& document);

inline const char* lineText(const ChecklistDocument& document, int32_t line) {
  return document.text + document.lineStart[line];
}

inline int32_t lineLength(const ChecklistDocument& document, int32_t line) {
  return document.lineStart[line + 1] - document.lineStart[line];
}
