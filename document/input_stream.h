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
void closeInputStream(InputStream* stream);

// Takes the next piece into `buffer` (workingBufferSize bytes) and NUL-terminates it. Once the
// input has ended every read gives an empty piece at once.
void readPieceInto(InputStream* stream, char* buffer, Piece* piece);
inline Piece readPiece(InputStream* stream, char* buffer) {
  Piece piece;
  readPieceInto(stream, buffer, &piece);
  return piece;
}
