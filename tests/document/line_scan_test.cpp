// The loader on each width of vector registers it classifies lines with, against the reading
// rules written out plainly and against the loader as it was before (reference_loader.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "checklist_files.h"
#include "document/input_stream.h"
#include "document_fixture.h"
#include "reference_loader.h"

namespace tarnwick_test {
namespace {

using Lines = std::vector<std::string>;

const std::string underscores40(40, '_');

const char* nameOf(LineScan scan) {
  return scan == LineScan::avx2 ? "AVX2" : "SSE2";
}

// The test on one width; skipped where the processor cannot run it. The processor's own choice is
// put back afterwards.
class EachLineScan : public DocumentTest, public ::testing::WithParamInterface<LineScan> {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    if (!useLineScan(GetParam())) {
      GTEST_SKIP() << "this processor does not run " << nameOf(GetParam());
    }
  }
  void TearDown() override {
    useLineScan(processorsLineScan);
    DocumentTest::TearDown();
  }

  const LineScan processorsLineScan = lineScanInUse();
};

// The stored lines of a file without a 0x1A by the reading rules, written out plainly: CR LF to
// LF, lines at each LF, each line cut into pieces of 199, each piece's text up to its first NUL,
// the first six pieces left out.
Lines plainReading(const std::string& file) {
  std::string joined;
  for (size_t k = 0; k < file.size(); ++k) {
    if (!(file[k] == '\r' && k + 1 < file.size() && file[k + 1] == '\n')) {
      joined += file[k];
    }
  }
  Lines pieces;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(joined.find('\n', start), joined.size());
    for (size_t at = start;; at += 199) {
      const std::string piece = joined.substr(at, std::min<size_t>(199, end - at));
      pieces.push_back(piece.substr(0, piece.find('\0')));
      if (end - at < 199) {
        break;
      }
    }
    if (end == joined.size()) {
      break;
    }
    start = end + 1;
  }
  return Lines(pieces.begin() + std::min<size_t>(6, pieces.size()), pieces.end());
}

// Lines of every length from 0 to 198 and beyond, so that every line end meets every place in the
// loader's vectors and mask words, with each kind of line end and with the bytes that interrupt a
// run of ordinary characters put in among them.
TEST_P(EachLineScan, LinesOfEveryLengthReadAsThePlainRulesSay) {
  const struct {
    const char* name;
    const char* lineEnd;
    std::string sprinkled;  // put into every seventh line, at a place that moves with the line
  } cases[] = {
      {"CR LF", "\r\n", ""},
      {"LF", "\n", ""},
      {"CR LF, underscores", "\r\n", "_"},
      {"LF, tabs", "\n", "\t"},
      {"CR LF, lone CRs", "\r\n", "\r"},
      {"LF, NULs before underscores", "\n", std::string("\0_", 2)},
      {"CR LF, a CR before the CR LF", "\r\n", "\r"},
  };
  for (const auto& c : cases) {
    std::string file = headingBlock() + underscores40 + c.lineEnd;
    int32_t characters = 0;
    for (int32_t line = 1; line < 480 && characters < 16000; ++line) {
      const int32_t length = (line * 37) % 230;
      std::string text(static_cast<size_t>(length), static_cast<char>('a' + line % 26));
      if (line % 7 == 0 && !c.sprinkled.empty()) {
        const bool atEnd = std::string(c.name).find("before the CR LF") != std::string::npos;
        text.insert(atEnd ? text.size() : static_cast<size_t>(line % (length + 1)), c.sprinkled);
      }
      file += text + c.lineEnd;
      characters += length;
    }
    ASSERT_EQ(loadBytes(file), 0) << c.name;
    const Lines expected = plainReading(file);
    const DocumentContent content = shownContent();
    EXPECT_EQ(content.lines, expected) << c.name;
    std::vector<int32_t> markers;
    for (size_t k = 0; k < expected.size(); ++k) {
      if (expected[k].find('_') != std::string::npos) {
        markers.push_back(static_cast<int32_t>(k));
      }
    }
    EXPECT_EQ(content.sectionFirstLine, markers) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, EachLineScan, ::testing::Values(LineScan::sse2, LineScan::avx2),
                         [](const ::testing::TestParamInfo<LineScan>& width) {
                           return std::string(nameOf(width.param));
                         });

// What a load gives: its outcome, and the document when it loaded.
struct LoadResult {
  LoadOutcome outcome;
  DocumentContent content;

  bool operator==(const LoadResult& other) const {
    return outcome == other.outcome && content == other.content;
  }
};

void PrintTo(const LoadResult& result, std::ostream* out) {
  *out << "outcome " << static_cast<int>(result.outcome) << ", " << result.content.lines.size()
       << " stored lines";
}

class LineScanAgreement : public DocumentTest {
 protected:
  void TearDown() override {
    useLineScan(processorsLineScan);
    DocumentTest::TearDown();
  }

  // Loads `bytes` with each width this processor runs and with the reference, and expects the
  // same outcome and document from all.
  void expectAgreement(const std::string& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    const std::string path = folder_.write("checklist.txt", bytes);
    const ReferenceLoad reference = referenceLoad(path);
    const LoadResult expected = {reference.outcome, reference.content};
    for (const LineScan scan : {LineScan::sse2, LineScan::avx2}) {
      if (!useLineScan(scan)) {
        continue;
      }
      const LoadOutcome outcome = loadChecklistWithOutcome(path.c_str());
      const LoadResult result = {
          outcome, outcome == LoadOutcome::loaded ? shownContent() : DocumentContent{}};
      EXPECT_EQ(result, expected) << nameOf(scan);
    }
  }

  const LineScan processorsLineScan = lineScanInUse();
};

TEST_F(LineScanAgreement, OnEveryFileOfTheFuzzCorpus) {
  int32_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TARNWICK_LOADER_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    expectAgreement(bytes, entry.path().filename().string());
    expectAgreement(withCrLf(bytes), entry.path().filename().string() + " with CR LF");
    ++files;
  }
  EXPECT_GT(files, 10);
}

// Lines one byte longer than half a vector of the wide path, so that the line ends of a run move
// one place a line and fall on every offset of a 32-byte block and of a mask word; each run starts
// one byte further on, with every kind of byte that leaves the common path put in somewhere, and
// some files long enough to cross the windows and the read block.
TEST_F(LineScanAgreement, WithLineEndsOnEveryOffsetOfABlock) {
  const struct {
    const char* name;
    std::string sprinkled;
  } kinds[] = {
      {"plain", ""},
      {"underscores", "_"},
      {"tabs", "\t"},
      {"lone CRs", "\r"},
      {"NULs", std::string(1, '\0')},
      {"NULs before underscores", std::string("\0_", 2)},
      {"CRs before the end", "\r"},
      {"an end-of-file mark", "\x1a"},
      // Bytes that share their low four bits with a NUL, a 0x1A or an underscore, or their high
      // four bits, which the wide path's look-up must tell from them.
      {"near relations of the rare bytes",
       "\x10\x20\x8a\x9a\xda\x0f\x4f\x6f\xdf\x80\xff\x01\x1f\x7f\x5e\x60"},
      {"other control bytes", "\x01\x08\x0b\x0c\x1b\x1f"},
  };
  for (const char* lineEnd : {"\n", "\r\n"}) {
    for (const auto& kind : kinds) {
      for (int32_t shift = 0; shift < 64; ++shift) {
        std::string file = headingBlock() + std::string(static_cast<size_t>(shift), 'h') + lineEnd +
                           underscores40 + lineEnd;
        const int32_t lineCount = shift % 8 == 0 ? 480 : 120;
        for (int32_t line = 0; line < lineCount; ++line) {
          const size_t length = static_cast<size_t>(line % 67 == 66 ? 199 + line % 3 : 32);
          std::string text(length, static_cast<char>('a' + line % 26));
          if (!kind.sprinkled.empty() && (line * 7 + shift) % 23 == 0 &&
              (kind.sprinkled != "\x1a" || line > 100)) {
            const bool atEnd = std::string(kind.name) == "CRs before the end";
            text.insert(atEnd ? text.size() : static_cast<size_t>((line + shift) % 33),
                        kind.sprinkled);
          }
          if (line % 10 == 9) {
            text = line % 20 == 19 ? "" : underscores40.substr(0, static_cast<size_t>(line % 40));
          }
          file += text + lineEnd;
        }
        expectAgreement(file, std::string(kind.name) + ", line end " +
                                  (std::string(lineEnd) == "\n" ? "LF" : "CR LF") +
                                  ", shifted by " + std::to_string(shift));
      }
    }
  }
}

// Lines of 60 to 198 characters with an underscore in one place only, so that a marker line's
// underscore and its line end lie one, two or three mask words apart, with line feeds before and
// after it in the same words; and the same with the underscore at the line's end.
TEST_F(LineScanAgreement, MarkerLinesThatSpanMaskWords) {
  for (const char* lineEnd : {"\n", "\r\n"}) {
    for (int32_t shift = 0; shift < 64; shift += 7) {
      for (const bool atEnd : {false, true}) {
        std::string file = headingBlock() + std::string(static_cast<size_t>(shift), 'h') + lineEnd +
                           underscores40 + lineEnd;
        for (int32_t line = 0; line < 90; ++line) {
          const size_t length = static_cast<size_t>(60 + (line * 29) % 139);
          std::string text(length, static_cast<char>('a' + line % 26));
          if (line % 3 == 0) {
            text[atEnd ? length - 1 : static_cast<size_t>(line % 5)] = '_';
          }
          file += text + (line % 4 == 3 ? std::string(lineEnd) + lineEnd : lineEnd);
        }
        expectAgreement(file, std::string(atEnd ? "underscore last" : "underscore first") +
                                  ", line end " + (std::string(lineEnd) == "\n" ? "LF" : "CR LF") +
                                  ", shifted by " + std::to_string(shift));
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick_test
