// The reading rules of a checklist file (CR LF, 0x1A, pieces of 199) over the platform's reads.
#include "document/input_stream.h"

#include "document/limits.h"
#include "document/line_bytes.h"

namespace {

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

// Runs of ordinary characters are copied and tested sixteen bytes at a time, with the compiler's
// vector types (SSE2 on x86, no header needed); only a byte that may stop a run is looked at on its
// own. The lanes are read with the first byte in the low bits of the first word.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the block test reads bytes low first");

using Block = uint8_t __attribute__((vector_size(16)));
using BlockFlags = int8_t __attribute__((vector_size(16)));
constexpr int32_t blockBytes = sizeof(Block);

// What a piece read has seen so far.
struct PieceScan {
  int32_t taken;            // characters in the buffer
  int32_t firstNul;         // offset of the first NUL taken, or -1
  int32_t firstUnderscore;  // offset of the first underscore taken, or -1
  bool loneCr;
};

// Copies a block from `from` to `to` and gives the offset of its first control byte, or of its
// first underscore when `withUnderscore`, or the block's size when it has none.
int32_t ordinaryInBlock(const uint8_t* from, char* to, bool withUnderscore) {
  Block block;
  __builtin_memcpy(&block, from, sizeof block);
  __builtin_memcpy(to, &block, sizeof block);
  const Block printable = Block{} + firstPrintable;
  BlockFlags stops = block < printable;
  if (withUnderscore) {
    stops |= block == Block{} + '_';
  }
  uint64_t low;
  uint64_t high;
  __builtin_memcpy(&low, &stops, sizeof low);
  __builtin_memcpy(&high, reinterpret_cast<const char*>(&stops) + sizeof low, sizeof high);
  if (low != 0) {
    return __builtin_ctzll(low) / 8;
  }
  if (high != 0) {
    return 8 + __builtin_ctzll(high) / 8;
  }
  return blockBytes;
}

// Takes the bytes at `from`, at most `room`, into the buffer up to the first line feed, CR or
// 0x1A, and gives how many it took. The buffer may receive bytes beyond those taken, never beyond
// `room`; they are overwritten or lie past the piece's NUL.
int32_t takeRun(const uint8_t* from, int32_t room, char* buffer, PieceScan* scan) {
  char* to = buffer + scan->taken;
  int32_t run = 0;
  for (;;) {
    if (run + blockBytes <= room) {
      // Until the piece's first underscore is found, an underscore stops the block run too.
      const int32_t ordinary = ordinaryInBlock(from + run, to + run, scan->firstUnderscore < 0);
      run += ordinary;
      if (ordinary == blockBytes) {
        continue;
      }
    } else {
      while (run < room && from[run] >= firstPrintable && from[run] != '_') {
        to[run] = static_cast<char>(from[run]);
        ++run;
      }
      if (run == room) {
        break;
      }
    }
    const uint8_t special = from[run];
    if (special == '_') {
      if (scan->firstUnderscore < 0) {
        scan->firstUnderscore = scan->taken + run;
      }
    } else if (breakBytes.isBreak[special]) {
      break;
    } else if (special == '\0' && scan->firstNul < 0) {
      scan->firstNul = scan->taken + run;
    }
    // An underscore, a NUL or another control byte: an ordinary character of the piece.
    to[run] = static_cast<char>(special);
    ++run;
  }
  scan->taken += run;
  return run;
}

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

// NUL-terminates the piece and measures its text, which ends at the first NUL.
Piece finishPiece(char* buffer, const PieceScan& scan, PieceEnd end) {
  buffer[scan.taken] = '\0';
  const int32_t length = scan.firstNul < 0 ? scan.taken : scan.firstNul;
  const bool underscore = scan.firstUnderscore >= 0 && scan.firstUnderscore < length;
  return Piece{length, scan.taken, end, underscore, scan.loneCr};
}

}  // namespace

bool openInputStream(InputStream* stream, const char* path, uint8_t* buffer) {
  *stream = InputStream{};
  if (path == nullptr || !platformOpenFile(path, &stream->file)) {
    return false;
  }
  stream->buffer = buffer;
  return true;
}

void openInputStreamOnBytes(InputStream* stream, const uint8_t* bytes, int32_t count) {
  *stream = InputStream{};
  stream->file.handle = -1;
  // The stream only reads its buffer; it writes one only in a refill, which a done source never
  // makes.
  stream->buffer = const_cast<uint8_t*>(bytes);
  stream->filled = count;
  stream->sourceDone = true;
}

void closeInputStream(InputStream* stream) {
  stream->buffer = nullptr;
  platformCloseFile(&stream->file);
}

void readPieceInto(InputStream* stream, char* buffer, Piece* piece) {
  PieceScan scan = {0, -1, -1, false};
  PieceEnd end;
  for (;;) {
    if (scan.taken == pieceLength) {
      end = PieceEnd::fullPiece;
      break;
    }
    if (stream->ended || (stream->position == stream->filled && !refill(stream))) {
      stream->ended = true;
      end = PieceEnd::inputEnd;
      break;
    }
    // Take the run of ordinary bytes that the buffer and the piece have room for.
    const uint8_t* from = stream->buffer + stream->position;
    int32_t room = stream->filled - stream->position;
    if (room > pieceLength - scan.taken) {
      room = pieceLength - scan.taken;
    }
    const int32_t run = takeRun(from, room, buffer, &scan);
    stream->position += run;
    if (run == room) {
      continue;
    }
    const uint8_t next = from[run];
    ++stream->position;
    if (next == lineFeed) {
      end = PieceEnd::lineFeed;
      break;
    }
    if (next == endOfFileMark) {
      endInput(stream);
      end = PieceEnd::inputEnd;
      break;
    }
    // A CR: dropped with the LF directly after it, which ends the piece; else an ordinary
    // character. The piece has room for the LF: the run stopped short of its room.
    if (lineFeedFollows(stream)) {
      ++stream->position;
      end = PieceEnd::lineFeed;
      break;
    }
    buffer[scan.taken++] = '\r';
    scan.loneCr = true;
  }
  *piece = finishPiece(buffer, scan, end);
}
