// Runs of common lines, taken in one pass over the read block a mask word of bytes at a time: each
// word's line feeds, control bytes, underscores and CRs are classified at once, and its lines are
// stored straight from the line-feed mask, with no list of line ends written and read back. The
// rooms are checked once per word, marker lines are found with an addition only in words that hold
// an underscore, and every byte that needs the careful read stops the run before its line. The
// classification uses SSE2 or, where the processor has it, AVX2.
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

// The number of the lowest set bit of a word that is not 0.
inline int32_t lowestBit(MaskWord word) {
  if constexpr (sizeof(MaskWord) == sizeof(unsigned long long)) {
    return __builtin_ctzll(word);
  } else {
    return __builtin_ctz(word);
  }
}

// The set bits of a word, added up in the word itself: SSE2 has no instruction for it, and the
// compiler's own would call a library routine the module does not link.
inline int32_t bitCountByHalves(MaskWord word) {
  constexpr MaskWord ones = ~MaskWord{0} / 255;  // 0x01 in every byte
  word -= (word >> 1) & (ones * 0x55);
  word = (word & (ones * 0x33)) + ((word >> 2) & (ones * 0x33));
  word = (word + (word >> 4)) & (ones * 0x0F);
  return static_cast<int32_t>((word * ones) >> (wordBits - 8));
}

// What every word of bytes needs: its line feeds, a bit a byte, and whether it holds a byte that
// asks for a closer look: an underscore, or a rare byte, one that the careful read must take (a
// NUL, which ends a piece's text, or a 0x1A, which ends the input). Every other byte, a lone CR
// or a tab among them, is an ordinary character of a common line, and the CR before a line feed
// is dropped as the line is taken.
struct WordScan {
  MaskWord lineFeeds;
  bool noteworthy;
};

// The closer look, for the few words that need it.
struct WordDetail {
  MaskWord underscores;
  MaskWord rare;
};

// ---- The two widths of vector registers. ----

using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Flags16 = int8_t __attribute__((vector_size(16)));

#if defined(__SSE2__)
// The compiler's own type for the instruction's operand.
using Chars16 = char __attribute__((vector_size(16)));

inline uint32_t maskOf(Flags16 flags) {
  Chars16 chars;
  __builtin_memcpy(&chars, &flags, sizeof chars);
  return static_cast<uint32_t>(__builtin_ia32_pmovmskb128(chars));
}
#else
// Gathers the top bit of each flag byte: the multiplication moves bit 7 of byte k to bit 56 + k.
inline uint32_t maskOf(Flags16 flags) {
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

  static int32_t bitCount(MaskWord word) { return bitCountByHalves(word); }
  // A bound on the line feeds of a word, for the room of the line table: the word's width, which
  // costs nothing; the last lines before the table's end are then taken with their rooms checked.
  static int32_t lineEndsAtMost(MaskWord) { return wordBits; }

  static void scan(const uint8_t* from, WordScan* result) {
    WordScan word = {0, false};
    Flags16 noteworthy = Flags16{};
#pragma GCC unroll 4
    for (int32_t at = 0; at < wordBits; at += bytes) {
      Bytes16 block;
      __builtin_memcpy(&block, from + at, sizeof block);
      word.lineFeeds |= MaskWord{maskOf(block == Bytes16{} + lineFeed)} << at;
      noteworthy |=
          (block == Bytes16{}) | (block == Bytes16{} + endOfFileMark) | (block == Bytes16{} + '_');
    }
    word.noteworthy = maskOf(noteworthy) != 0;
    *result = word;
  }
  static void detail(const uint8_t* from, WordDetail* result) {
    WordDetail word = {0, 0};
    for (int32_t at = 0; at < wordBits; at += bytes) {
      Bytes16 block;
      __builtin_memcpy(&block, from + at, sizeof block);
      word.underscores |= MaskWord{maskOf(block == Bytes16{} + '_')} << at;
      word.rare |= MaskWord{maskOf((block == Bytes16{}) | (block == Bytes16{} + endOfFileMark))}
                   << at;
    }
    *result = word;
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

  // The line feeds of a word exactly, for the room of the line table: one instruction here.
  TARNWICK_AVX2_CODE static int32_t lineEndsAtMost(MaskWord word) { return bitCount(word); }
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
  TARNWICK_AVX2_CODE static bool anySet(Flags32 flags) {
    Chars32 chars;
    __builtin_memcpy(&chars, &flags, sizeof chars);
    using Words32 = long long __attribute__((vector_size(32)));
    Words32 words;
    __builtin_memcpy(&words, &chars, sizeof words);
    return __builtin_ia32_ptestz256(words, words) == 0;
  }

  // The noteworthy bytes found with one look-up by the low four bits: each of the three has a low
  // half of its own (0x00, 0x1A, 0x5F), so a byte is noteworthy exactly when it equals the entry
  // for its low half. The other entries, 0x80, equal no byte with their low half, and a byte of
  // 0x80 or more looks up 0.
  TARNWICK_AVX2_CODE static Flags32 noteworthyIn(Bytes32 block) {
    constexpr char none = static_cast<char>(0x80);
    constexpr Chars32 entries = {0,    none, none, none, none, none, none, none, none, none, 0x1A,
                                 none, none, none, none, '_',  0,    none, none, none, none, none,
                                 none, none, none, none, 0x1A, none, none, none, none, '_'};
    Chars32 chars;
    __builtin_memcpy(&chars, &block, sizeof chars);
    const Chars32 looked = __builtin_ia32_pshufb256(entries, chars);
    Flags32 equal;
    const Chars32 same = looked == chars;
    __builtin_memcpy(&equal, &same, sizeof equal);
    return equal;
  }

  TARNWICK_AVX2_CODE static void scan(const uint8_t* from, WordScan* result) {
    WordScan word = {0, false};
    Flags32 noteworthy = Flags32{};
#pragma GCC unroll 2
    for (int32_t at = 0; at < wordBits; at += bytes) {
      Bytes32 block;
      __builtin_memcpy(&block, from + at, sizeof block);
      word.lineFeeds |= MaskWord{maskOf(block == Bytes32{} + lineFeed)} << at;
      noteworthy |= noteworthyIn(block);
    }
    word.noteworthy = anySet(noteworthy);
    *result = word;
  }
  TARNWICK_AVX2_CODE static void detail(const uint8_t* from, WordDetail* result) {
    WordDetail word = {0, 0};
    for (int32_t at = 0; at < wordBits; at += bytes) {
      Bytes32 block;
      __builtin_memcpy(&block, from + at, sizeof block);
      word.underscores |= MaskWord{maskOf(block == Bytes32{} + '_')} << at;
      word.rare |= MaskWord{maskOf((block == Bytes32{}) | (block == Bytes32{} + endOfFileMark))}
                   << at;
    }
    *result = word;
  }
  TARNWICK_AVX2_CODE static void copy(char* to, const uint8_t* from) {
    Bytes32 block;
    __builtin_memcpy(&block, from, sizeof block);
    __builtin_memcpy(to, &block, sizeof block);
  }
};
#endif

// ---- One pass over the read block. ----

// Every line is copied in whole vectors, first as many as make this many bytes without a test,
// which most lines need no more than, then more as the line needs them.
constexpr int32_t firstCopyBytes = 64;

// How far past a word's end the pass reads: the whole-vector copies of a line that ends in the
// word, which read less than the first copy's bytes past the line's end, or one vector.
constexpr int32_t readReach = firstCopyBytes;

// The carry out of the top bit of a + b, whose sum is `sum`: the top bit of the carries.
inline MaskWord carryOf(MaskWord a, MaskWord b, MaskWord sum) {
  return ((a & b) | ((a | b) & ~sum)) >> (wordBits - 1);
}

// Copies a line in vectors. Reads and writes up to copySpan bytes, which belong to no piece past
// the line, and less than firstCopyBytes past its end.
template <typename Lanes>
inline void copyLine(char* to, const uint8_t* from, int32_t length) {
  static_assert(firstCopyBytes % Lanes::bytes == 0 && firstCopyBytes >= 2 * Lanes::bytes,
                "the first copies are whole vectors");
#pragma GCC unroll 4
  for (int32_t at = 0; at < firstCopyBytes; at += Lanes::bytes) {
    Lanes::copy(to + at, from + at);
  }
  for (int32_t at = firstCopyBytes; at < length; at += Lanes::bytes) {
    Lanes::copy(to + at, from + at);
  }
}

template <typename Lanes>
constexpr int32_t copySpan() {
  const int32_t rounded = (pieceLength - 1 + Lanes::bytes - 1) / Lanes::bytes * Lanes::bytes;
  return rounded > firstCopyBytes ? rounded : firstCopyBytes;
}

// The bytes of one line copied exactly, for the last lines before the end of the text store.
inline void copyExactly(char* to, const uint8_t* from, int32_t length) {
  for (int32_t k = 0; k < length; ++k) {
    to[k] = static_cast<char>(from[k]);
  }
}

// Where the pass stands: the line being read and what has been stored.
struct PassState {
  int32_t start;  // the first byte of the line being read, in the read block
  int32_t lines;
  int32_t markers;
  int32_t offset;
};

// The length of the line from `start` to the line feed at `end`, a CR directly before the line
// feed dropped.
inline int32_t lengthBefore(const uint8_t* bytes, int32_t start, int32_t end) {
  return end - start - (end > start && bytes[end - 1] == carriageReturn ? 1 : 0);
}

// The same for a line whose start is not the block's first byte. The byte before an empty line is
// then never a CR: a line starts after a line feed, or where the careful read left a piece, which
// is never between a CR and the line feed that drops it, nor after a CR kept as a character but
// directly before a line feed. So the byte before the line feed is looked at without a test.
inline int32_t lengthAfterFirst(const uint8_t* bytes, int32_t start, int32_t end) {
  return end - start - (bytes[end - 1] == carriageReturn ? 1 : 0);
}

// The lines that end in one word, taken with every room checked at each line; for the words near
// a capacity. Gives false at the first line that is not taken.
template <typename Lanes>
bool takeLinesChecked(const uint8_t* bytes, int32_t base, MaskWord ends, MaskWord markerEnds,
                      const CommonPieceTarget& target, PassState* pass) {
  PassState at = *pass;
  bool allTaken = true;
  for (; ends != 0; ends &= ends - 1) {
    const int32_t bit = lowestBit(ends);
    const int32_t end = base + bit;
    const int32_t length = lengthAfterFirst(bytes, at.start, end);
    const MaskWord marker = (markerEnds >> bit) & 1;
    if (length >= pieceLength || at.lines == target.lineRoom ||
        (marker != 0 && at.markers == target.markerRoom) || at.offset + length >= target.textRoom) {
      allTaken = false;
      break;
    }
    if (at.offset + copySpan<Lanes>() <= target.textRoom) {
      copyLine<Lanes>(target.text + at.offset, bytes + at.start, length);
    } else {
      copyExactly(target.text + at.offset, bytes + at.start, length);
    }
    target.markerLines[at.markers] = at.lines;
    at.markers += static_cast<int32_t>(marker);
    target.lineStart[at.lines++] = at.offset;
    at.offset += length;
    at.start = end + 1;
  }
  *pass = at;
  return allTaken;
}

// The lines that end in a word whose rooms are known to suffice: the floor's work and a length
// check per line, and the marker lines noted where the word ends any. Gives false at a line of a
// whole piece or more. Everything it changes is the caller's locals, which stay in registers.
template <typename Lanes, bool withMarkers>
inline bool takeLines(const uint8_t* bytes, int32_t base, MaskWord ends, MaskWord markerEnds,
                      char* text, int32_t* lineStart, int32_t* markerLines, PassState& at) {
  for (; ends != 0; ends &= ends - 1) {
    const int32_t bit = lowestBit(ends);
    const int32_t end = base + bit;
    const int32_t length = lengthAfterFirst(bytes, at.start, end);
    if (__builtin_expect(length >= pieceLength, 0)) {
      return false;
    }
    copyLine<Lanes>(text + at.offset, bytes + at.start, length);
    if constexpr (withMarkers) {
      markerLines[at.markers] = at.lines;
      at.markers += static_cast<int32_t>((markerEnds >> bit) & 1);
    }
    lineStart[at.lines++] = at.offset;
    at.offset += length;
    at.start = end + 1;
  }
  return true;
}

// Takes the common lines of `bytes` from the pass's start on, a word at a time up to the word at
// `lastWord`, until a byte that needs the careful read, a line of a whole piece or more, or a line
// that would pass a room. Gives whether it went through every word.
template <typename Lanes>
bool passWords(const uint8_t* bytes, int32_t lastWord, const CommonPieceTarget& target,
               PassState* pass) {
  // All in locals: the copies write through char pointers, which could alias any field.
  char* const text = target.text;
  int32_t* const lineStart = target.lineStart;
  int32_t* const markerLines = target.markerLines;
  const int32_t lineRoom = target.lineRoom;
  const int32_t markerRoom = target.markerRoom;
  PassState at = *pass;
  // An underscore's carry: added to the bytes that are not line feeds, it runs up to the next line
  // feed and sets that bit, so a word's line feeds that end a line with an underscore are found
  // with one addition, across words too.
  MaskWord carry = 0;
  // The lines ending in a word hold fewer characters than lie from the line's start to the word's
  // end, and each copy writes at most firstCopyBytes past its line; every line taken makes the
  // store's offset gain on the line's start, so what holds for the pass's first line holds for
  // every later one: the text store has room for the lines of each word up to this one.
  const int32_t lastRoomyWord =
      target.textRoom - firstCopyBytes - wordBits - (at.offset - at.start);
  bool allWords = true;
  for (int32_t base = at.start; base <= lastWord; base += wordBits) {
    WordScan word;
    Lanes::scan(bytes + base, &word);
    MaskWord ends = word.lineFeeds;
    bool roomy = base <= lastRoomyWord && at.lines + Lanes::lineEndsAtMost(ends) <= lineRoom;
    if (__builtin_expect(!word.noteworthy && carry == 0 && roomy, 1)) {
      if (!takeLines<Lanes, false>(bytes, base, ends, 0, text, lineStart, markerLines, at)) {
        allWords = false;
        break;
      }
      continue;
    }
    WordDetail detail;
    Lanes::detail(bytes + base, &detail);
    if (detail.rare != 0) {
      // The line feeds before the first rare byte; the run ends in the line that holds it.
      ends &= (detail.rare & (0 - detail.rare)) - 1;
    }
    const MaskWord others = ~word.lineFeeds;
    const MaskWord partial = others + detail.underscores;
    const MaskWord sum = partial + carry;
    const MaskWord markerEnds = sum & ends;
    carry = carryOf(others, detail.underscores, partial) | carryOf(partial, carry, sum);
    roomy = roomy && at.markers + Lanes::bitCount(markerEnds) <= markerRoom;
    const bool allTaken = roomy
                              ? takeLines<Lanes, true>(bytes, base, ends, markerEnds, text,
                                                       lineStart, markerLines, at)
                              : takeLinesChecked<Lanes>(bytes, base, ends, markerEnds, target, &at);
    if (!allTaken || detail.rare != 0) {
      allWords = false;
      break;
    }
  }
  *pass = at;
  return allWords;
}

// The last bytes of the block, too few for a whole word and the reach past it: copied to a buffer
// of their own with spaces after them, which end no line and hide no byte, so that the same pass
// takes the block's last common lines.
constexpr int32_t tailBytes = 384;

template <typename Lanes>
void passTail(const uint8_t* bytes, int32_t count, const CommonPieceTarget& target,
              PassState* pass) {
  // The byte before the bytes comes too, as the byte before a line's line feed is looked at.
  uint8_t tail[1 + tailBytes + wordBits + readReach];
  const uint8_t* const from = bytes - 1;
  const int32_t copied = count + 1;
  int32_t k = 0;
  for (; k + Lanes::bytes <= copied; k += Lanes::bytes) {
    Lanes::copy(reinterpret_cast<char*>(tail + k), from + k);
  }
  for (; k < copied; ++k) {
    tail[k] = from[k];
  }
  for (; k < static_cast<int32_t>(sizeof tail); ++k) {
    tail[k] = ' ';
  }
  PassState local = {1, pass->lines, pass->markers, pass->offset};
  passWords<Lanes>(tail, count, target, &local);
  *pass = PassState{pass->start + local.start - 1, local.lines, local.markers, local.offset};
}

// Takes common lines from the stream's position on, until a byte that needs the careful read, a
// line of a whole piece or more, a line that would pass a room, or the block's last line, which
// has no line feed in the block and which the careful read takes.
template <typename Lanes>
int32_t takeCommonPieces(InputStream* stream, CommonPieceTarget* target) {
  // The pass looks at the byte before each line, so it starts after the block's first byte: the
  // heading block has always been read by then.
  if (stream->position == 0) {
    return 0;
  }
  PassState pass = {stream->position, target->lines, target->markers, target->offset};
  const int32_t firstLine = pass.lines;
  const bool allWords =
      passWords<Lanes>(stream->buffer, stream->filled - readReach - wordBits, *target, &pass);
  const int32_t left = stream->filled - pass.start;
  if (allWords && left > 0 && left <= tailBytes) {
    passTail<Lanes>(stream->buffer + pass.start, left, *target, &pass);
  }
  stream->position = pass.start;
  target->lines = pass.lines;
  target->markers = pass.markers;
  target->offset = pass.offset;
  return pass.lines - firstLine;
}

// Passes over up to `pieces` lines shorter than a piece from the stream's position on, as the
// careful read would take and drop them, stopping before a rare byte or a longer line.
template <typename Lanes>
int32_t skipCommonPieces(InputStream* stream, int32_t pieces) {
  const uint8_t* const bytes = stream->buffer;
  const int32_t lastWord = stream->filled - readReach - wordBits;
  int32_t start = stream->position;
  int32_t skipped = 0;
  bool stopped = false;
  for (int32_t base = start; base <= lastWord && !stopped; base += wordBits) {
    WordScan word;
    Lanes::scan(bytes + base, &word);
    MaskWord ends = word.lineFeeds;
    if (word.noteworthy) {
      WordDetail detail;
      Lanes::detail(bytes + base, &detail);
      if (detail.rare != 0) {
        ends &= (detail.rare & (0 - detail.rare)) - 1;
        stopped = true;
      }
    }
    for (; ends != 0; ends &= ends - 1) {
      const int32_t end = base + lowestBit(ends);
      if (skipped == pieces || lengthBefore(bytes, start, end) >= pieceLength) {
        stopped = true;
        break;
      }
      ++skipped;
      start = end + 1;
    }
  }
  stream->position = start;
  return skipped;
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

__attribute__((flatten)) int32_t skipCommonPiecesSse2(InputStream* stream, int32_t pieces) {
  return skipCommonPieces<Sse2Lanes>(stream, pieces);
}

#if defined(TARNWICK_HAS_AVX2_LANES)
TARNWICK_AVX2_CODE __attribute__((flatten)) int32_t skipCommonPiecesAvx2(InputStream* stream,
                                                                         int32_t pieces) {
  return skipCommonPieces<Avx2Lanes>(stream, pieces);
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

int32_t skipCommonPieces(InputStream* stream, int32_t pieces) {
  if (stream->ended) {
    return 0;
  }
#if defined(TARNWICK_HAS_AVX2_LANES)
  if (lineScanInUse() == LineScan::avx2) {
    return skipCommonPiecesAvx2(stream, pieces);
  }
#endif
  return skipCommonPiecesSse2(stream, pieces);
}
