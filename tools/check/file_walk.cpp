// The walk of a checklist file's pieces as the module's input stream gives them.
#include "tools/check/file_walk.h"

#include "document/limits.h"

namespace {

class PieceReader {
 public:
  explicit PieceReader(InputStream* stream) : stream_(stream) {}

  WalkedPiece next() {
    const Piece piece = readPiece(stream_, buffer_);
    const WalkedPiece walked = {fileLine_, piece.length,        piece.taken,
                                piece.end, piece.hasUnderscore, piece.hasLoneCr};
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

}  // namespace

std::optional<FileWalk> walkFile(const std::string& path) {
  std::vector<uint8_t> streamBuffer(static_cast<size_t>(inputStreamBufferSize));
  InputStream stream;
  if (!openInputStream(&stream, path.c_str(), streamBuffer.data())) {
    return std::nullopt;
  }
  FileWalk walk;
  PieceReader reader(&stream);
  // The same order of reads as the loader: the heading block, then pieces until the input ends.
  for (int32_t piece = 0; piece < headingPieces; ++piece) {
    walk.heading.push_back(reader.next());
  }
  while (!stream.ended) {
    walk.stored.push_back(reader.next());
  }
  walk.endMarkMet = stream.endMarkMet;
  walk.readFailed = stream.failed;
  closeInputStream(&stream);
  return walk;
}
