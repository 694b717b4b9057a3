// A checklist file as the loader sees it: a forward-only run of bytes that ends at the end of the
// file or at the first 0x1A, with every CR that directly precedes an LF dropped, cut into pieces.
#pragma once

#include <stdint.h>

#include "document/limits.h"
#include "platform/file.h"

struct InputStream {
  PlatformFile file;
  uint8_t* buffer;   // inputStreamBufferSize bytes, the caller's
  int32_t position;  // next unread byte in buffer
  int32_t filled;    // bytes of buffer that hold file content
  bool sourceDone;   // the file gave its last byte, a 0x1A was met, or a read failed
  bool ended;        // a read tried to take a byte and found none
  bool failed;       // a read of the file failed
  bool endMarkMet;   // the input ended at a 0x1A byte rather than at the end of the file
};

// How a piece read came to its end.
enum class PieceEnd : uint8_t {
  lineFeed,   // a line feed was taken and dropped
  fullPiece,  // pieceLength characters were taken; the next byte stays for the next piece
  inputEnd,   // the input ended
};

struct Piece {
  int32_t length;  // characters of text, up to the first NUL
  int32_t taken;   // characters taken into the buffer, a NUL and what follows it included
  PieceEnd end;
  bool hasUnderscore;  // in the text, before any NUL
  bool hasLoneCr;      // a CR kept as a character, because no LF followed it directly
};

// Opens the file as a stream read through `buffer`, inputStreamBufferSize bytes that the caller
// owns and keeps until the stream is closed; the stream obtains nothing of its own, so opening
// fails only for a reason of the file.
bool openInputStream(InputStream* stream, const char* path, uint8_t* buffer);
// A stream over bytes already in memory, as if the file had given them all in one read. Nothing is
// obtained and nothing needs closing; the bytes must outlive the stream and are never written.
void openInputStreamOnBytes(InputStream* stream, const uint8_t* bytes, int32_t count);
void closeInputStream(InputStream* stream);

// Takes the next piece into `buffer` (workingBufferSize bytes) and NUL-terminates it. Once the
// input has ended every read gives an empty piece at once.
void readPieceInto(InputStream* stream, char* buffer, Piece* piece);
inline Piece readPiece(InputStream* stream, char* buffer) {
  Piece piece;
  readPieceInto(stream, buffer, &piece);
  return piece;
}

// Where readCommonPieces stores pieces: straight into a text store, each piece's start into a
// line table, and the numbers of the marker lines among them into a list.
struct CommonPieceTarget {
  char* text;
  int32_t offset;        // where the next piece goes; advanced past each piece taken
  int32_t textRoom;      // bytes of the store from `text` on
  int32_t* lineStart;    // entry `lines` receives the next piece's offset
  int32_t lines;         // advanced with each piece taken
  int32_t lineRoom;      // stop once `lines` reaches this
  int32_t* markerLines;  // markerRoom + 1 entries: the one after the last marker may be written
  int32_t markers;       // advanced with each piece taken that holds an underscore
  int32_t markerRoom;    // stop before a marker line once `markers` reaches this
};

// Takes the pieces that follow as long as each is a common one: a line shorter than a piece,
// ended by an LF or a CR LF, with no other control byte (but a tab or the like directly before
// the line end), lying whole in the read block. Stores them back to back without their NULs and
// stops before any other piece, which readPiece then takes, before a piece that would pass a
// room, and near the end of the read block. Writes past the last piece taken (but never past
// `textRoom`): what lies there belongs to no piece. Gives how many it took. The reading rules are
// readPiece's: the two give the same pieces, and a run of them costs no call and no record per
// piece.
int32_t readCommonPieces(InputStream* stream, CommonPieceTarget* target);

// Passes over up to `pieces` of the pieces that follow as long as each is a line shorter than a
// piece, ended by an LF or a CR LF, with no NUL or 0x1A, lying whole in the read block: the
// pieces of the heading block, which are never stored. Gives how many it passed over; readPiece
// takes the rest as it would have taken these.
int32_t skipCommonPieces(InputStream* stream, int32_t pieces);

// The width of vector registers that readCommonPieces classifies bytes with: AVX2 where the
// processor and the system have it, SSE2 otherwise; both give the same pieces. The processor is
// asked at the first use.
enum class LineScan : uint8_t { sse2, avx2 };
LineScan lineScanInUse();
// For tests and benchmarks, which measure and compare both: every later read uses `scan`. Gives
// false, changing nothing, when this processor cannot run it.
bool useLineScan(LineScan scan);
