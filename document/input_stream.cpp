// The reading rules of a checklist file (CR LF, 0x1A, pieces of 199) over the platform's reads.
#include "document/input_stream.h"

#include "document/limits.h"

namespace {

constexpr uint8_t lineFeed = 0x0A;
constexpr uint8_t carriageReturn = 0x0D;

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
// Every byte that can break a run or end a piece's text is below this.
constexpr uint8_t firstPrintable = 0x20;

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

// Which bytes of a block are control bytes (below 0x20: the line feed, the CR, the NUL, the 0x1A
// and the rare others) and which are underscores, one bit per byte, the first byte in bit 0.
struct BlockMasks {
  uint32_t controls;
  uint32_t underscores;
};

#if defined(__SSE2__)
// The compiler's own type for the instruction's operand.
using SseBytes = char __attribute__((vector_size(16)));

uint32_t byteMask(BlockFlags flags) {
  SseBytes bytes;
  __builtin_memcpy(&bytes, &flags, sizeof bytes);
  return static_cast<uint32_t>(__builtin_ia32_pmovmskb128(bytes));
}
#else
// Gathers the top bit of each flag byte: the multiplication moves bit 7 of byte k to bit 56 + k.
uint32_t byteMask(BlockFlags flags) {
  uint64_t low;
  uint64_t high;
  __builtin_memcpy(&low, &flags, sizeof low);
  __builtin_memcpy(&high, reinterpret_cast<const char*>(&flags) + sizeof low, sizeof high);
  constexpr uint64_t topBits = 0x8080808080808080ull;
  constexpr uint64_t gather = 0x0002040810204081ull;
  return static_cast<uint32_t>(((low & topBits) * gather) >> 56) |
         static_cast<uint32_t>(((high & topBits) * gather) >> 56) << 8;
}
#endif

BlockMasks classifyBlock(Block block) {
  return BlockMasks{byteMask(block < Block{} + firstPrintable), byteMask(block == Block{} + '_')};
}

// A common line: shorter than a piece, ended by an LF or a CR LF.
struct CommonLine {
  int32_t length;  // characters before the line end
  int32_t ending;  // 1 for an LF, 2 for a CR LF
  bool hasUnderscore;
};

// Copies and classifies the bytes at `from` a block at a time into `to` until the first control
// byte, and gives true when that byte ends a common line. Needs more than pieceLength readable
// bytes at `from` and room for pieceLength + 1 bytes at `to`; it may write bytes past the line,
// which belong to no piece. Gives false for anything else (a NUL, a lone CR, a 0x1A, another
// control byte, a line too long for the scan), which the full read then takes byte by byte.
__attribute__((always_inline)) inline bool scanCommonLine(const uint8_t* from, char* to,
                                                          CommonLine* line) {
  uint32_t underscoresBefore = 0;
  // The last block ends at byte 191, and the byte after a CR there is byte 192: both within the
  // readable bytes and the room.
  for (int32_t at = 0; at + blockBytes <= pieceLength; at += blockBytes) {
    Block block;
    __builtin_memcpy(&block, from + at, sizeof block);
    __builtin_memcpy(to + at, &block, sizeof block);
    const BlockMasks masks = classifyBlock(block);
    if (masks.controls == 0) {
      underscoresBefore |= masks.underscores;
      continue;
    }
    const int32_t stop = __builtin_ctz(masks.controls);
    const int32_t length = at + stop;
    if (from[length] == lineFeed) {
      line->ending = 1;
    } else if (from[length] == carriageReturn && from[length + 1] == lineFeed) {
      line->ending = 2;
    } else {
      return false;
    }
    line->length = length;
    // Underscores after the line's end in this block belong to the next piece.
    line->hasUnderscore = (underscoresBefore | (masks.underscores & ((1u << stop) - 1u))) != 0;
    return true;
  }
  return false;
}

// Whether the read block holds a whole common line at the stream's position, as far as the scan
// needs to know without looking: enough bytes left that no line end can lie past them.
bool commonLineFits(const InputStream* stream) {
  return !stream->ended && stream->filled - stream->position > pieceLength;
}

// The common piece, taken without touching the stream's state unless it is taken.
bool readCommonPiece(InputStream* stream, char* buffer, Piece* piece) {
  CommonLine line;
  if (!commonLineFits(stream) ||
      !scanCommonLine(stream->buffer + stream->position, buffer, &line)) {
    return false;
  }
  buffer[line.length] = '\0';
  stream->position += line.length + line.ending;
  *piece = Piece{line.length, line.length, PieceEnd::lineFeed, line.hasUnderscore, false};
  return true;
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
  if (readCommonPiece(stream, buffer, piece)) {
    return;
  }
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

int32_t readCommonPieces(InputStream* stream, CommonPieceTarget* target) {
  if (stream->ended) {
    return 0;
  }
  // Everything in locals: the copies write through char pointers, which could alias any field.
  const uint8_t* const bytes = stream->buffer;
  // A line is scanned only where more than a piece's bytes remain (scanCommonLine).
  const int32_t lastScanStart = stream->filled - pieceLength - 1;
  char* const text = target->text;
  int32_t* const lineStart = target->lineStart;
  int32_t* const markerLines = target->markerLines;
  const int32_t firstLine = target->lines;
  const int32_t lineRoom = target->lineRoom;
  const int32_t markerRoom = target->markerRoom;
  // The scan writes up to a piece and its NUL from where the line goes.
  const int32_t lastOffset = target->textRoom - workingBufferSize;
  int32_t lines = firstLine;
  int32_t markers = target->markers;
  int32_t offset = target->offset;
  int32_t position = stream->position;
  CommonLine line;
  while (position <= lastScanStart && lines < lineRoom && offset <= lastOffset &&
         scanCommonLine(bytes + position, text + offset, &line)) {
    if (line.hasUnderscore) {
      if (markers == markerRoom) {
        break;
      }
      markerLines[markers++] = lines;
    }
    lineStart[lines++] = offset;
    offset += line.length;
    position += line.length + line.ending;
  }
  stream->position = position;
  target->offset = offset;
  target->lines = lines;
  target->markers = markers;
  return lines - firstLine;
}
