// The pieces of a checklist file as the module's input stream gives them, each tied to the line of
// the file it came from. The loader stops at the first capacity it exceeds; this walk goes on to
// the end of the input, so that the checking tool can give the whole file's figures.
#pragma once

#include <stdint.h>

#include <optional>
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

struct FileWalk {
  std::vector<WalkedPiece> heading;  // the pieces of the heading block, always six
  std::vector<WalkedPiece> stored;   // one per stored line, past every capacity too
  bool endMarkMet = false;           // the input ended at a 0x1A byte
  bool readFailed = false;
};

// Gives nothing when the module's input stream cannot open the file.
std::optional<FileWalk> walkFile(const std::string& path);
