// The pieces of a checklist file as the module's input stream gives them, each tied to the line of
// the file it came from. The loader stops at the first capacity it exceeds; this walk goes on to
// the end of the bytes it is given, so that the checking tool can give the whole file's figures,
// and keeps the details of only so many pieces, so that its memory has a bound too.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "document/input_stream.h"

struct WalkedPiece {
  int32_t fileLine;  // counted from 1
  int32_t length;    // characters up to the first NUL: what the module stores
  int32_t taken;     // characters taken from the line, a NUL and what follows it included
  PieceEnd end;
  bool hasUnderscore;
  bool hasLoneCr;
};

// Stored pieces past the module's line table whose details are kept: enough to tell every
// capacity that a file exceeds at its line.
constexpr int32_t walkedPieceDetails = 1000;

// Where a capacity was first exceeded, or -1.
struct CapacityCrossings {
  int32_t lineOverLine = -1;  // stored line number
  int32_t textOverLine = -1;
  int32_t sectionOverLine = -1;
};

struct FileWalk {
  std::vector<WalkedPiece> heading;  // the pieces of the heading block, always six
  std::vector<WalkedPiece> stored;   // the first walkedPieceDetails stored lines
  int64_t storedLines = 0;           // all of them
  int64_t storedCharacters = 0;
  int64_t markerLines = 0;
  CapacityCrossings crossings;
  bool endMarkMet = false;  // the input ended at a 0x1A byte
  int64_t bytesAfterEndMark = 0;
};

FileWalk walkBytes(const std::string& bytes);
