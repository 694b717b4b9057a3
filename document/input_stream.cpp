#include "document/input_stream.h"

#include "document/limits.h"
#include "platform/memory.h"

namespace {

constexpr uint8_t lineFeed = 0x0A;
constexpr uint8_t carriageReturn = 0x0D;
// The old end-of-file mark: nothing from it on belongs to the input.
constexpr uint8_t endOfFileMark = 0x1A;

// The bytes that interrupt a run of ordinary characters.
struct BreakBytes {
  bool isBreak[256];
  constexpr BreakBytes() : isBreak() {
    isBreak[lineFeed] = true;
    isBreak[carriageReturn] = true;
    isBreak[endOfFileMark] = true;
  }
};
constexpr BreakBytes breakBytes;

// Brings the next block of the file into the buffer. Gives false when the file has no more.
bool refill(InputStream* stream) {
  if (stream->sourceDone) {
    return false;
  }
  int32_t count = platformReadFile(&stream->file, stream->buffer, inputStreamBufferSize);
  if (count <= 0) {
    stream->failed = count < 0;
    stream->sourceDone = true;
    return false;
  }
  stream->position = 0;
  stream->filled = count;
  return true;
}

// Looks at the byte after a CR without taking it and without ending the input: whether the input
// ends is decided by the read that next tries to take a byte.
bool lineFeedFollows(InputStream* stream) {
  if (stream->position == stream->filled && !refill(stream)) {
    return false;
  }
  return stream->buffer[stream->position] == lineFeed;
}

void endInput(InputStream* stream) {
  stream->endMarkMet = true;
  stream->ended = true;
  stream->sourceDone = true;
  stream->position = stream->filled;
}

// Measures the piece's text (up to the first NUL) and looks for an underscore in it.
void measureText(const char* buffer, Piece* piece) {
  int32_t length = 0;
  bool underscore = false;
  while (length < piece->taken && buffer[length] != '\0') {
    underscore = underscore || buffer[length] == '_';
    ++length;
  }
  piece->length = length;
  piece->hasUnderscore = underscore;
}

}  // namespace

bool openInputStream(InputStream* stream, const char* path) {
  *stream = InputStream{};
  if (path == nullptr || !platformOpenFile(path, &stream->file)) {
    return false;
  }
  stream->buffer = static_cast<uint8_t*>(moduleAllocate(inputStreamBufferSize));
  if (stream->buffer == nullptr) {
    platformCloseFile(&stream->file);
    return false;
  }
  return true;
}

void closeInputStream(InputStream* stream) {
  moduleRelease(stream->buffer);
  stream->buffer = nullptr;
  platformCloseFile(&stream->file);
}

Piece readPiece(InputStream* stream, char* buffer) {
  Piece piece{};
  int32_t taken = 0;
  for (;;) {
    if (taken == pieceLength) {
      piece.end = PieceEnd::fullPiece;
      break;
    }
    if (stream->ended || (stream->position == stream->filled && !refill(stream))) {
      stream->ended = true;
      piece.end = PieceEnd::inputEnd;
      break;
    }
    // Take the run of ordinary bytes that the buffer and the piece have room for.
    const uint8_t* from = stream->buffer + stream->position;
    int32_t room = stream->filled - stream->position;
    if (room > pieceLength - taken) {
      room = pieceLength - taken;
    }
    int32_t run = 0;
    while (run < room && !breakBytes.isBreak[from[run]]) {
      buffer[taken + run] = static_cast<char>(from[run]);
      ++run;
    }
    taken += run;
    stream->position += run;
    if (run == room) {
      continue;
    }
    uint8_t next = from[run];
    if (next == lineFeed) {
      ++stream->position;
      piece.end = PieceEnd::lineFeed;
      break;
    }
    if (next == endOfFileMark) {
      endInput(stream);
      piece.end = PieceEnd::inputEnd;
      break;
    }
    ++stream->position;  // a CR: dropped before an LF, else an ordinary character
    if (!lineFeedFollows(stream)) {
      buffer[taken++] = '\r';
      piece.hasLoneCr = true;
    }
  }
  buffer[taken] = '\0';
  piece.taken = taken;
  measureText(buffer, &piece);
  return piece;
}
