// The reference loader: one line after the other, a common line taken whole where the read block
// holds it, every other piece through the careful read that the loader shares.
#include "reference_loader.h"

#include <stdint.h>

#include <vector>

#include "document/input_stream.h"
#include "document/limits.h"

namespace tarnwick_test {
namespace {

// The longest stretch the old scan looked through for a line's end: twelve blocks of sixteen.
constexpr int32_t scannedBytes = 192;

// A line shorter than a piece, ended by an LF or a CR LF, with no other control byte before its
// end, found by looking from the stream's position on. Takes it when it lies in the read block
// with more than a piece's bytes left, as the old loader did.
bool takeCommonLine(InputStream* stream, std::string* line, bool* hasUnderscore) {
  if (stream->ended || stream->filled - stream->position <= pieceLength) {
    return false;
  }
  const uint8_t* from = stream->buffer + stream->position;
  int32_t length = 0;
  while (length < scannedBytes && from[length] >= 0x20) {
    ++length;
  }
  if (length == scannedBytes) {
    return false;
  }
  int32_t ending = 0;
  if (from[length] == '\n') {
    ending = 1;
  } else if (from[length] == '\r' && from[length + 1] == '\n') {
    ending = 2;
  } else {
    return false;
  }
  line->assign(reinterpret_cast<const char*>(from), static_cast<size_t>(length));
  *hasUnderscore = line->find('_') != std::string::npos;
  stream->position += length + ending;
  return true;
}

DocumentContent contentOf(const std::vector<std::string>& lines,
                          const std::vector<int32_t>& markers) {
  DocumentContent content{};
  content.lines = lines;
  content.lineStart.push_back(0);
  for (const std::string& line : lines) {
    content.text += line;
    content.lineStart.push_back(static_cast<int32_t>(content.text.size()));
  }
  content.sectionFirstLine = markers;
  for (size_t k = 0; k < markers.size(); ++k) {
    const int32_t end =
        k + 1 < markers.size() ? markers[k + 1] : static_cast<int32_t>(lines.size());
    content.sectionItemCount.push_back(end - markers[k] - firstItemOffset);
  }
  content.lastSection = static_cast<int32_t>(markers.size()) - 1;
  content.endsWithNul = true;
  return content;
}

LoadOutcome readLines(InputStream* stream, std::vector<std::string>* lines,
                      std::vector<int32_t>* markers) {
  char piece[workingBufferSize];
  for (int32_t heading = 0; heading < headingPieces; ++heading) {
    readPiece(stream, piece);
  }
  size_t characters = 0;
  while (!stream->ended) {
    std::string line;
    bool hasUnderscore = false;
    if (!takeCommonLine(stream, &line, &hasUnderscore)) {
      const Piece read = readPiece(stream, piece);
      line.assign(piece, static_cast<size_t>(read.length));
      hasUnderscore = read.hasUnderscore;
    }
    if (lines->size() == static_cast<size_t>(maxStoredLines)) {
      return LoadOutcome::tooManyLines;
    }
    characters += line.size();
    if (characters > static_cast<size_t>(maxStoredCharacters)) {
      return LoadOutcome::tooMuchText;
    }
    if (hasUnderscore) {
      if (markers->size() == static_cast<size_t>(sectionCapacity)) {
        return LoadOutcome::tooManySections;
      }
      markers->push_back(static_cast<int32_t>(lines->size()));
    }
    lines->push_back(line);
  }
  if (stream->failed) {
    return LoadOutcome::readError;
  }
  return markers->empty() ? LoadOutcome::noMarkerLine : LoadOutcome::loaded;
}

}  // namespace

ReferenceLoad referenceLoad(const std::string& path) {
  std::vector<uint8_t> block(static_cast<size_t>(inputStreamBufferSize));
  InputStream stream;
  if (!openInputStream(&stream, path.c_str(), block.data())) {
    return {LoadOutcome::cannotOpen, {}};
  }
  std::vector<std::string> lines;
  std::vector<int32_t> markers;
  const LoadOutcome outcome = readLines(&stream, &lines, &markers);
  closeInputStream(&stream);
  if (outcome != LoadOutcome::loaded) {
    return {outcome, {}};
  }
  return {outcome, contentOf(lines, markers)};
}

}  // namespace tarnwick_test
