// Walking a checklist's bytes piece by piece with the module's own input stream.
#include "tools/check/file_walk.h"

#include "document/limits.h"

namespace {

// Replays a checklist's bytes through the input stream and tallies what comes out. Each piece gets
// its file line from PieceReader; the first pieces fill the heading, and the later ones go through
// count(), which adds them to the totals and notes where a capacity is passed. Reads must stay in
// sequence, since the reader's line number depends on every piece before.
class PieceReader {
 public:
  explicit PieceReader(InputStream* stream) : stream_(stream) {}

  WalkedPiece next() {
    const Piece piece = readPiece(stream_, buffer_);
    const WalkedPiece walked = {fileLine_, piece.length,        piece.taken,
                                piece.end, piece.hasUnderscore, piece.hasLoneCr};
    // Other ends leave the number alone, so the pieces of one overlong line share its number.
    if (piece.end == PieceEnd::lineFeed) {
      ++fileLine_;
    }
    return walked;
  }

 private:
  InputStream* stream_;
  char buffer_[workingBufferSize] = {};
  int32_t fileLine_ = 1;
};

void count(const WalkedPiece& piece, FileWalk* walk) {
  // Taken before the increment, so stored lines are numbered from 0; the tests for below 0 keep
  // the first crossing.
  const int32_t line = static_cast<int32_t>(walk->storedLines);
  ++walk->storedLines;
  walk->storedCharacters += piece.length;
  CapacityCrossings& crossings = walk->crossings;
  if (walk->storedLines > maxStoredLines && crossings.lineOverLine < 0) {
    crossings.lineOverLine = line;
  }
  if (walk->storedCharacters > maxStoredCharacters && crossings.textOverLine < 0) {
    crossings.textOverLine = line;
  }
  if (piece.hasUnderscore && ++walk->markerLines > sectionCapacity &&
      crossings.sectionOverLine < 0) {
    crossings.sectionOverLine = line;
  }
}

}  // namespace

FileWalk walkBytes(const std::string& bytes) {
  InputStream stream;
  openInputStreamOnBytes(&stream, reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<int32_t>(bytes.size()));
  FileWalk walk;
  PieceReader reader(&stream);
  // The same order of reads as the loader: the heading block, then pieces until the input ends.
  for (int32_t piece = 0; piece < headingPieces; ++piece) {
    walk.heading.push_back(reader.next());
  }
  while (!stream.ended) {
    const WalkedPiece piece = reader.next();
    count(piece, &walk);
    if (walk.stored.size() < walkedPieceDetails) {
      walk.stored.push_back(piece);
    }
  }
  walk.endMarkMet = stream.endMarkMet;
  if (walk.endMarkMet) {
    // For "ab", 0x1A, "cd" this is 5 - 2 - 1 = 2.
    walk.bytesAfterEndMark =
        static_cast<int64_t>(bytes.size() - bytes.find(static_cast<char>(endOfFileMark)) - 1);
  }
  return walk;
}
