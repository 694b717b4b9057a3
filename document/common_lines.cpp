// Runs of common lines, taken in two passes over a window of the read block: first every byte of
// the window is classified at once, each line feed and each byte that leaves the common path
// marked; then the marks are walked to store the lines. No line's start waits for the scan of the
// line before it. The classification uses SSE2 or, where the processor has it, AVX2.
#include "document/input_stream.h"
#include "document/limits.h"
#include "document/line_bytes.h"
#include "platform/processor.h"

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the masks read bytes low first");

// A mask word has a bit for each of as many bytes as it has bits, the first byte in bit 0: 64 on a
// 64-bit processor, 32 on a 32-bit one, so that the marks are worked in the processor's own words.
using MaskWord = uintptr_t;
constexpr int32_t wordBits = sizeof(MaskWord) * 8;
constexpr MaskWord topBit = MaskWord{1} << (wordBits - 1);

// The number of the lowest set bit of a word that is not 0.
int32_t lowestBit(MaskWord word) {
  if constexpr (sizeof(MaskWord) == sizeof(unsigned long long)) {
    return __builtin_ctzll(word);
  } else {
    return __builtin_ctz(word);
  }
}

// ---- The two widths of vector registers. ----

// What one vector's bytes hold, a bit a byte.
struct LaneMasks {
  uint32_t lineFeeds;
  uint32_t controls;  // bytes below 0x20, the line feeds among them
  uint32_t underscores;
};

using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Flags16 = int8_t __attribute__((vector_size(16)));

#if defined(__SSE2__)
// The compiler's own type for the instruction's operand.
using Chars16 = char __attribute__((vector_size(16)));

uint32_t maskOf(Flags16 flags) {
  Chars16 chars;
  __builtin_memcpy(&chars, &flags, sizeof chars);
  return static_cast<uint32_t>(__builtin_ia32_pmovmskb128(chars));
}
#else
// Gathers the top bit of each flag byte: the multiplication moves bit 7 of byte k to bit 56 + k.
uint32_t maskOf(Flags16 flags) {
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

// Sixteen bytes at a time: SSE2, which every x86 processor the module runs on has.
struct Sse2Lanes {
  static constexpr int32_t bytes = 16;

  // The lowest set bit's number, or an unspecified number below the word's width for 0: the top
  // bit keeps the word from 0, where the lowest bit is not defined.
  static int32_t lowestBitOrAny(MaskWord word) { return lowestBit(word | topBit); }
  // The number of set bits, counted one by one: they are few, and SSE2 has no instruction for it.
  static int32_t bitCount(MaskWord word) {
    int32_t count = 0;
    for (; word != 0; word &= word - 1) {
      ++count;
    }
    return count;
  }

  static void classify(const uint8_t* from, LaneMasks* masks) {
    Bytes16 block;
    __builtin_memcpy(&block, from, sizeof block);
    masks->lineFeeds = maskOf(block == Bytes16{} + lineFeed);
    masks->controls = maskOf(block < Bytes16{} + firstPrintable);
    masks->underscores = maskOf(block == Bytes16{} + '_');
  }
  static void copy(char* to, const uint8_t* from) {
    Bytes16 block;
    __builtin_memcpy(&block, from, sizeof block);
    __builtin_memcpy(to, &block, sizeof block);
  }
};

#if defined(__x86_64__) || defined(__i386__)
#define TARNWICK_HAS_AVX2_LANES 1
// The instructions the wide path may use; processorRunsAvx2 tells whether they run here. Only the
// functions that carry it are built for them, so the module still runs on an SSE2 processor.
#define TARNWICK_AVX2_CODE __attribute__((target("avx2,bmi,bmi2,popcnt")))

using Bytes32 = uint8_t __attribute__((vector_size(32)));
using Flags32 = int8_t __attribute__((vector_size(32)));
using Chars32 = char __attribute__((vector_size(32)));

// Thirty-two bytes at a time.
struct Avx2Lanes {
  static constexpr int32_t bytes = 32;

  // The lowest set bit's number, or the word's width for 0 (TZCNT).
  TARNWICK_AVX2_CODE static int32_t lowestBitOrAny(MaskWord word) {
#if defined(__x86_64__)
    return static_cast<int32_t>(__builtin_ia32_tzcnt_u64(word));
#else
    return static_cast<int32_t>(__builtin_ia32_tzcnt_u32(word));
#endif
  }
  TARNWICK_AVX2_CODE static int32_t bitCount(MaskWord word) {
    if constexpr (sizeof(MaskWord) == sizeof(unsigned long long)) {
      return __builtin_popcountll(word);
    } else {
      return __builtin_popcount(word);
    }
  }

  TARNWICK_AVX2_CODE static uint32_t maskOf(Flags32 flags) {
    Chars32 chars;
    __builtin_memcpy(&chars, &flags, sizeof chars);
    return static_cast<uint32_t>(__builtin_ia32_pmovmskb256(chars));
  }
  TARNWICK_AVX2_CODE static void classify(const uint8_t* from, LaneMasks* masks) {
    Bytes32 block;
    __builtin_memcpy(&block, from, sizeof block);
    masks->lineFeeds = maskOf(block == Bytes32{} + lineFeed);
    masks->controls = maskOf(block < Bytes32{} + firstPrintable);
    masks->underscores = maskOf(block == Bytes32{} + '_');
  }
  TARNWICK_AVX2_CODE static void copy(char* to, const uint8_t* from) {
    Bytes32 block;
    __builtin_memcpy(&block, from, sizeof block);
    __builtin_memcpy(to, &block, sizeof block);
  }
};
#endif

// ---- A window's marks. ----

// The bytes one classification covers. Its marks lie on the stack, and the frame stays well below
// a page: the Windows build has no stack probes.
constexpr int32_t windowBytes = 1024;
constexpr int32_t windowWords = windowBytes / wordBits;
// Line feeds listed a word without a branch each: a common line is rarely shorter than 16 bytes,
// so four for a 64-byte word and two for a 32-byte one.
constexpr int32_t listedUnconditionally = wordBits / 16;

struct WindowMarks {
  // The line feeds that end a line holding an underscore.
  MaskWord markerEnds[windowWords];
  // The offsets of the line feeds before the first rare byte, in order, and room for the entries
  // written past them and not counted.
  uint16_t lineEnds[windowBytes + listedUnconditionally - 1];
  int32_t lineEndCount;
};

// The carry out of the top bit of a + b, whose sum is `sum`: the top bit of the carries.
MaskWord carryOf(MaskWord a, MaskWord b, MaskWord sum) {
  return ((a & b) | ((a | b) & ~sum)) >> (wordBits - 1);
}

// Appends the offsets of a word's line feeds to the list and gives the new count.
template <typename Lanes>
int32_t listLineEnds(MaskWord lineFeeds, int32_t base, uint16_t* lineEnds, int32_t count) {
  MaskWord left = lineFeeds;
#pragma GCC unroll 4
  for (int32_t k = 0; k < listedUnconditionally; ++k) {
    // Entries past the word's line feeds are not counted, and are written again.
    lineEnds[count + k] = static_cast<uint16_t>(base + Lanes::lowestBitOrAny(left));
    left &= left - 1;
  }
  if (left == 0) {
    return count + Lanes::bitCount(lineFeeds);
  }
  count += listedUnconditionally;
  for (; left != 0; left &= left - 1) {
    lineEnds[count++] = static_cast<uint16_t>(base + lowestBit(left));
  }
  return count;
}

// The first pass, a word of bytes at a time: lists the line feeds and marks those that end a line
// holding an underscore, up to the first rare byte, a control byte other than a line feed and
// the byte directly before one (the CR of a CR LF, or a byte the walk looks at itself). A line
// with an underscore is found with one addition: added to the bytes that are not line feeds, an
// underscore's carry runs up to the next line feed and sets its bit, across words too.
template <typename Lanes>
void markWindow(const uint8_t* window, int32_t words, WindowMarks* marks) {
  int32_t count = 0;
  int32_t firstRare = words * wordBits;
  MaskWord carry = 0;
  MaskWord rareBefore = 0;  // the word before's rare bytes, its last one still in doubt
  for (int32_t word = 0; word < words; ++word) {
    MaskWord lineFeeds = 0;
    MaskWord controls = 0;
    MaskWord underscores = 0;
#pragma GCC unroll 4
    for (int32_t at = 0; at < wordBits; at += Lanes::bytes) {
      LaneMasks lane;
      Lanes::classify(window + word * wordBits + at, &lane);
      lineFeeds |= MaskWord{lane.lineFeeds} << at;
      controls |= MaskWord{lane.controls} << at;
      underscores |= MaskWord{lane.underscores} << at;
    }
    // The last byte of the word before is not rare when this word begins with a line feed.
    const MaskWord rare = rareBefore & ~(lineFeeds << (wordBits - 1));
    if (rare != 0) {
      firstRare = (word - 1) * wordBits + lowestBit(rare);
      break;
    }
    rareBefore = controls & ~lineFeeds & ~(lineFeeds >> 1);
    const MaskWord others = ~lineFeeds;
    const MaskWord partial = others + underscores;
    const MaskWord sum = partial + carry;
    marks->markerEnds[word] = sum & lineFeeds;
    carry = carryOf(others, underscores, partial) | carryOf(partial, carry, sum);
    count = listLineEnds<Lanes>(lineFeeds, word * wordBits, marks->lineEnds, count);
  }
  // Past the window nothing is known, so a control byte in its last place stays rare.
  if (firstRare == words * wordBits && rareBefore != 0) {
    firstRare = (words - 1) * wordBits + lowestBit(rareBefore);
  }
  while (count > 0 && marks->lineEnds[count - 1] > firstRare) {
    --count;
  }
  marks->lineEndCount = count;
}

// ---- The second pass. ----

// What the byte before a line feed makes of the line: a CR is dropped with the line feed; after a
// NUL or a 0x1A the careful read must take the line.
struct LastByteKinds {
  uint8_t kind[256];
  constexpr LastByteKinds() : kind() {
    kind[carriageReturn] = 1;
    kind[0] = 2;
    kind[endOfFileMark] = 2;
  }
};
constexpr LastByteKinds lastByteKinds;

// Copies a line two vectors at a time and as many more as it needs: most lines take the first two
// alone. Reads and writes up to copySpan bytes, which belong to no piece past the line.
template <typename Lanes>
void copyLine(char* to, const uint8_t* from, int32_t length) {
  Lanes::copy(to, from);
  Lanes::copy(to + Lanes::bytes, from + Lanes::bytes);
  for (int32_t at = 2 * Lanes::bytes; at < length; at += Lanes::bytes) {
    Lanes::copy(to + at, from + at);
  }
}

template <typename Lanes>
constexpr int32_t copySpan() {
  const int32_t rounded = (pieceLength - 1 + Lanes::bytes - 1) / Lanes::bytes * Lanes::bytes;
  return rounded > 2 * Lanes::bytes ? rounded : 2 * Lanes::bytes;
}

// Stores the window's common lines from its start until a line that is not common, that would
// pass a room, or the window's last listed line feed. Gives the bytes taken, and whether every
// listed line feed ended a line taken. `roomChecked`: the text store or the marker list may fill
// within the window.
template <typename Lanes, bool roomChecked>
int32_t walkWindow(const uint8_t* window, const WindowMarks& marks, CommonPieceTarget* target,
                   bool* allTaken) {
  // Everything in locals: the copies write through char pointers, which could alias any field.
  char* const text = target->text;
  int32_t* const lineStart = target->lineStart;
  int32_t* const markerLines = target->markerLines;
  const int32_t markerRoom = target->markerRoom;
  const int32_t lastOffset = target->textRoom - copySpan<Lanes>();
  int32_t lines = target->lines;
  int32_t markers = target->markers;
  int32_t offset = target->offset;
  const int32_t lineRoom = target->lineRoom - lines;
  const int32_t count = marks.lineEndCount < lineRoom ? marks.lineEndCount : lineRoom;
  int32_t start = 0;
  int32_t k = 0;
  for (; k < count; ++k) {
    const int32_t end = marks.lineEnds[k];
    // The byte before the line feed; for an empty line the line feed itself.
    const int32_t kind = lastByteKinds.kind[window[end - (end > start ? 1 : 0)]];
    const int32_t length = end - start - (kind & 1);
    const int32_t marker =
        static_cast<int32_t>((marks.markerEnds[end / wordBits] >> (end % wordBits)) & 1);
    const bool stop =
        (kind >> 1) != 0 || length >= pieceLength ||
        (roomChecked && ((marker & (markers == markerRoom ? 1 : 0)) != 0 || offset > lastOffset));
    if (stop) {
      break;
    }
    copyLine<Lanes>(text + offset, window + start, length);
    markerLines[markers] = lines;
    markers += marker;
    lineStart[lines++] = offset;
    offset += length;
    start = end + 1;
  }
  target->lines = lines;
  target->markers = markers;
  target->offset = offset;
  *allTaken = k == marks.lineEndCount;
  return start;
}

template <typename Lanes>
int32_t takeCommonPieces(InputStream* stream, CommonPieceTarget* target) {
  const int32_t firstLine = target->lines;
  WindowMarks marks;
  for (;;) {
    // A line is copied in whole vectors and at least two of them, so a window ends early enough
    // that the copy of its last line still reads within the block.
    const int32_t readable = stream->filled - stream->position - 2 * Lanes::bytes;
    const int32_t words = (readable < windowBytes ? readable : windowBytes) / wordBits;
    if (words <= 0) {
      break;
    }
    const uint8_t* window = stream->buffer + stream->position;
    markWindow<Lanes>(window, words, &marks);
    // The lines of a window hold fewer characters than the window has bytes, and are no more than
    // its line feeds.
    const bool roomy = target->offset + words * wordBits + copySpan<Lanes>() <= target->textRoom &&
                       target->markers + marks.lineEndCount <= target->markerRoom;
    bool allTaken = false;
    const int32_t taken = roomy ? walkWindow<Lanes, false>(window, marks, target, &allTaken)
                                : walkWindow<Lanes, true>(window, marks, target, &allTaken);
    stream->position += taken;
    if (!allTaken || taken == 0) {
      break;
    }
  }
  return target->lines - firstLine;
}

__attribute__((flatten)) int32_t takeCommonPiecesSse2(InputStream* stream,
                                                      CommonPieceTarget* target) {
  return takeCommonPieces<Sse2Lanes>(stream, target);
}

#if defined(TARNWICK_HAS_AVX2_LANES)
TARNWICK_AVX2_CODE __attribute__((flatten)) int32_t takeCommonPiecesAvx2(
    InputStream* stream, CommonPieceTarget* target) {
  return takeCommonPieces<Avx2Lanes>(stream, target);
}
#endif

enum class ScanChoice : uint8_t { notYetAsked, sse2, avx2 };
ScanChoice scanChoice = ScanChoice::notYetAsked;

}  // namespace

LineScan lineScanInUse() {
  if (scanChoice == ScanChoice::notYetAsked) {
    scanChoice = processorRunsAvx2() ? ScanChoice::avx2 : ScanChoice::sse2;
  }
  return scanChoice == ScanChoice::avx2 ? LineScan::avx2 : LineScan::sse2;
}

bool useLineScan(LineScan scan) {
  if (scan == LineScan::avx2 && !processorRunsAvx2()) {
    return false;
  }
  scanChoice = scan == LineScan::avx2 ? ScanChoice::avx2 : ScanChoice::sse2;
  return true;
}

int32_t readCommonPieces(InputStream* stream, CommonPieceTarget* target) {
  if (stream->ended) {
    return 0;
  }
#if defined(TARNWICK_HAS_AVX2_LANES)
  if (lineScanInUse() == LineScan::avx2) {
    return takeCommonPiecesAvx2(stream, target);
  }
#endif
  return takeCommonPiecesSse2(stream, target);
}
