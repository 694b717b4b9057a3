// The reading rules of the loader, each pinned on a small file.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "checklist_files.h"
#include "document/input_stream.h"
#include "document_fixture.h"

namespace tarnwick_test {
namespace {

using Lines = std::vector<std::string>;
using Numbers = std::vector<int32_t>;

// Loads small checklists, from fixtures or built in place, and compares the stored lines, line
// starts, section tables and progress with values worked out by hand. Several tests load two
// spellings of the same content and expect equal documents. The refusal tests first load a good
// checklist and move through it, so that a refused load would show if it touched the shared
// document or progress. The tests with special files guard themselves against a load that never
// returns.
const std::string underscores40(40, '_');

// The stored lines of the worked example, without the empty line a final line feed adds.
const Lines workedExampleLines = {
    underscores40, "Before start", "", "Main bus: check", "*GNBKFuel valves: ON",
    underscores40, "Separation",   "", "Thrusters"};

// The text store keeps lines back to back without separators, so the expected text is the plain
// concatenation; where a line begins is known only from lineStart.
std::string joined(const Lines& lines) {
  std::string all;
  for (const std::string& line : lines) {
    all += line;
  }
  return all;
}

bool anyLineHolds(const Lines& lines, char c) {
  for (const std::string& line : lines) {
    if (line.find(c) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Compared field by field, so a failure names the field that is off.
void expectProgressAt(const ChecklistProgress& expected) {
  EXPECT_EQ(checklistProgress.section, expected.section);
  EXPECT_EQ(checklistProgress.currentLine, expected.currentLine);
  EXPECT_EQ(checklistProgress.page, expected.page);
  EXPECT_EQ(checklistProgress.pageTurnPending, expected.pageTurnPending);
}

// Heading block, then a marker, heading and third line, then `rest`.
std::string oneSectionThen(const std::string& rest) {
  return headingBlock() + "____ Engines\nStart\nThird\n" + rest;
}

using LoaderTest = DocumentTest;

// A section as the pilot meets it: its heading, then its items' texts.
struct ShownSection {
  std::string heading;
  Lines items;

  bool operator==(const ShownSection& other) const {
    return heading == other.heading && items == other.items;
  }
};

std::ostream& operator<<(std::ostream& out, const ShownSection& section) {
  out << '"' << section.heading << "\":";
  for (const std::string& item : section.items) {
    out << " \"" << item << '"';
  }
  return out;
}

// The loaded document's sections, read through its section tables: the heading is the line after
// the marker, the items begin after the third line.
std::vector<ShownSection> shownSections(const DocumentContent& shown) {
  std::vector<ShownSection> sections;
  for (size_t k = 0; k < shown.sectionFirstLine.size(); ++k) {
    const size_t marker = static_cast<size_t>(shown.sectionFirstLine[k]);
    ShownSection section{shown.lines.at(marker + 1), {}};
    for (int32_t item = 0; item < shown.sectionItemCount[k]; ++item) {
      section.items.push_back(shown.lines.at(marker + 3 + static_cast<size_t>(item)));
    }
    sections.push_back(section);
  }
  return sections;
}

// The worked example with and without a final line feed: the line feed adds one empty stored line,
// which is an item of the last section.
struct WorkedExampleCase {
  const char* fixture;
  Lines lines;
  std::vector<ShownSection> sections;
};

void PrintTo(const WorkedExampleCase& row, std::ostream* out) {
  *out << row.fixture;
}

const WorkedExampleCase workedExampleCases[] = {
    {"worked_example.txt",
     [] {
       Lines lines = workedExampleLines;
       lines.push_back("");
       return lines;
     }(),
     {{"Before start", {"Main bus: check", "*GNBKFuel valves: ON"}},
      {"Separation", {"Thrusters", ""}}}},
    {"worked_example_no_final_lf.txt",
     workedExampleLines,
     {{"Before start", {"Main bus: check", "*GNBKFuel valves: ON"}},
      {"Separation", {"Thrusters"}}}},
};

class WorkedExampleTest : public DocumentTest,
                          public testing::WithParamInterface<WorkedExampleCase> {};

TEST_P(WorkedExampleTest, LoadsItsSectionsAndItemsAndStartsAtTheFirstItem) {
  const WorkedExampleCase& row = GetParam();
  checklistProgress = {0, 7, 2, true};
  ASSERT_EQ(loadFixture(row.fixture), 0);
  const DocumentContent shown = shownContent();
  EXPECT_EQ(shown.lines, row.lines);
  EXPECT_EQ(shown.lastSection, 1);
  EXPECT_EQ(shownSections(shown), row.sections);
  EXPECT_EQ(shown.text, joined(workedExampleLines));
  EXPECT_TRUE(shown.endsWithNul);
  expectProgressAt({0, 3, 0, false});
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WorkedExampleTest, testing::ValuesIn(workedExampleCases),
                         [](const testing::TestParamInfo<WorkedExampleCase>& param) {
                           return param.index == 0 ? std::string("EndingWithALineFeed")
                                                   : std::string("WithoutTheFinalLineFeed");
                         });

TEST_F(LoaderTest, CrLfAndLfGiveIdenticalDocuments) {
  ASSERT_EQ(loadFixture("worked_example.txt"), 0);
  DocumentContent fromLf = shownContent();
  ASSERT_EQ(loadFixture("worked_example_crlf.txt"), 0);
  EXPECT_EQ(shownContent(), fromLf);

  for (const char* fixture : {"worked_example_no_final_lf.txt", "short_sections.txt",
                              "nul_hides_underscore.txt", "eof_mark.txt"}) {
    SCOPED_TRACE(fixture);
    const std::string lf = readFixture(fixture);
    ASSERT_EQ(loadBytes(lf), 0);
    DocumentContent expected = shownContent();
    ASSERT_EQ(loadBytes(withCrLf(lf)), 0);
    EXPECT_EQ(shownContent(), expected);
    // Equal documents alone would not show a CR kept in both, so its absence is checked as well.
    EXPECT_FALSE(anyLineHolds(shownContent().lines, '\r'));
  }
}

TEST_F(LoaderTest, ALoneCarriageReturnIsAnOrdinaryCharacter) {
  ASSERT_EQ(loadFixture("lone_cr.txt"), 0);
  EXPECT_EQ(shownContent().lines,
            (Lines{"____ Engines", "Start", "", "Ignition A\rB", "Pump\r", "Vent\r"}));
  // Six stored lines less three: the CRs inside and at the end of lines split nothing.
  EXPECT_EQ(shownContent().sectionItemCount, (Numbers{3}));
}

TEST_F(LoaderTest, LoneCarriageReturnsAsLineEndsMakeOneLine) {
  ASSERT_EQ(loadFixture("lone_cr_line_ends.txt"), 0);
  EXPECT_EQ(shownContent().lines, (Lines{"____ Engines\rStart\r\rIgnition\r"}));
  // The whole file after the heading is one marker line, and 1 less 3 gives -2. Counts below zero
  // are kept as they are, not raised to zero.
  EXPECT_EQ(shownContent().sectionItemCount, (Numbers{-2}));
}

TEST_F(LoaderTest, AnEndOfFileMarkLoadsLikeTheFileCutBeforeIt) {
  ASSERT_EQ(loadFixture("eof_mark_cut.txt"), 0);
  DocumentContent cut = shownContent();
  ASSERT_EQ(loadFixture("eof_mark.txt"), 0);
  EXPECT_EQ(shownContent(), cut);
  // The mark stands in the middle of a line, and the part of the line before it is still stored.
  EXPECT_EQ(cut.lines.back(), "Pu");

  const std::string full(199, 'x');
  const std::vector<std::pair<std::string, std::string>> markedAndCut = {
      {"Pump\r\x1a\n", "Pump\r"},      // the CR before the mark is not before an LF
      {"Pump\n\x1a", "Pump\n"},        // the empty last line stays
      {full + "\x1a" + "yyy", full},   // a full piece, then the empty one
      {"\x1a____ Never\nseen\n", ""},  // no marker after the mark counts
  };
  for (const auto& [marked, cutOff] : markedAndCut) {
    SCOPED_TRACE(testing::PrintToString(marked));
    // The expected document comes from loading the text cut by hand before the mark, so this
    // checks that both agree, whatever the other rules make of that text.
    ASSERT_EQ(loadBytes(oneSectionThen(cutOff)), 0);
    DocumentContent expected = shownContent();
    ASSERT_EQ(loadBytes(oneSectionThen(marked)), 0);
    EXPECT_EQ(shownContent(), expected);
  }
}

TEST_F(LoaderTest, AnEndOfFileMarkInTheHeadingLeavesNothingToLoad) {
  // A good checklist is loaded first so that there is a document the refused load could damage.
  ASSERT_EQ(loadFixture("worked_example.txt"), 0);
  const ShownState before = shownState();
  EXPECT_EQ(loadFixture("eof_mark_in_heading.txt"), 1);
  EXPECT_EQ(shownState(), before);

  // Without the mark the same file is a good checklist.
  std::string unmarked = readFixture("eof_mark_in_heading.txt");
  unmarked.erase(unmarked.find('\x1a'), 1);
  EXPECT_EQ(loadBytes(unmarked), 0);
}

// A line length and the pieces it must give. A line is cut after each 199 characters and the
// remainder is always stored, even when empty: 398 is twice 199 and gives 199, 199 and 0, while
// 400 gives 199, 199 and 2.
struct LongLine {
  size_t length;
  std::vector<size_t> pieceLengths;
};

TEST_F(LoaderTest, LongLinesAreCutInto199CharacterPieces) {
  const std::vector<LongLine> cases = {
      {198, {198}}, {199, {199, 0}}, {250, {199, 51}}, {398, {199, 199, 0}}, {400, {199, 199, 2}}};
  for (const LongLine& c : cases) {
    SCOPED_TRACE(c.length);
    std::string line;
    for (size_t k = 0; k < c.length; ++k) {
      // The letters repeat every 26 and 199 is not a multiple of 26, so a piece cut at a wrong
      // place differs in its text and not only in its length.
      line += static_cast<char>('a' + k % 26);
    }
    Lines expected = {"____ Engines", "Start", "Third"};
    // For an empty last piece, from equals the line's length, which substr accepts and answers
    // with an empty string; one step further would throw.
    for (size_t from = 0, piece = 0; piece < c.pieceLengths.size(); from += 199, ++piece) {
      expected.push_back(line.substr(from, c.pieceLengths[piece]));
    }
    expected.push_back("Last");
    const std::string lf = oneSectionThen(line + "\nLast");
    ASSERT_EQ(loadBytes(lf), 0);
    EXPECT_EQ(shownContent().lines, expected);
    // Marker, heading and third line come first, so each piece counts as an item and "Last" adds
    // one: the line of 400 gives three pieces and a count of 4.
    EXPECT_EQ(shownContent().sectionItemCount,
              (Numbers{static_cast<int32_t>(c.pieceLengths.size()) + 1}));
    // A CR LF after a full piece is still one line end, not a CR of a new piece.
    ASSERT_EQ(loadBytes(withCrLf(lf)), 0);
    EXPECT_EQ(shownContent().lines, expected);
  }
}

TEST_F(LoaderTest, ALongLineMovesTheRolesOfTheLinesAfterIt) {
  const std::string longHeading(250, 'h');
  ASSERT_EQ(loadBytes(headingBlock() + "____ Engines\n" + longHeading + "\nThird\nItem"), 0);
  // The heading's remainder takes the third line's place, and the third line becomes an item.
  EXPECT_EQ(shownContent().lines, (Lines{"____ Engines", longHeading.substr(0, 199),
                                         longHeading.substr(199), "Third", "Item"}));
  EXPECT_EQ(shownContent().sectionItemCount, (Numbers{2}));
}

TEST_F(LoaderTest, ALongHeadingLineCountsAsSeveralHeadingPieces) {
  const std::vector<std::pair<size_t, size_t>> lengthAndPieces = {
      {198, 1}, {199, 2}, {250, 2}, {398, 3}, {597, 4}};
  const Lines laterHeadings = {"Heading 2", "Heading 3", "Heading 4", "Heading 5", "Heading 6"};
  const Lines section = {"____ Engines", "Start", "Third", "Item"};
  for (const auto& [length, pieces] : lengthAndPieces) {
    SCOPED_TRACE(length);
    std::string file = std::string(length, 'h') + "\n";
    for (const std::string& heading : laterHeadings) {
      file += heading + "\n";
    }
    ASSERT_EQ(loadBytes(file + "____ Engines\nStart\nThird\nItem"), 0);
    // Six pieces are skipped: the long line's and then as many heading lines as are left.
    Lines expected(laterHeadings.begin() + static_cast<ptrdiff_t>(6 - pieces), laterHeadings.end());
    expected.insert(expected.end(), section.begin(), section.end());
    EXPECT_EQ(shownContent().lines, expected);
    EXPECT_EQ(shownContent().sectionFirstLine, (Numbers{static_cast<int32_t>(pieces) - 1}));
  }
}

TEST_F(LoaderTest, ANulEndsTheTextAndHidesAnUnderscoreAfterIt) {
  ASSERT_EQ(loadFixture("nul_hides_underscore.txt"), 0);
  EXPECT_EQ(shownContent().lines, (Lines{"____ Engines", "Start", "", "Valve", "Check", ""}));
  EXPECT_EQ(shownContent().sectionFirstLine, (Numbers{0}));
  EXPECT_EQ(shownContent().sectionItemCount, (Numbers{3}));

  // The NUL and the characters after it still fill the piece.
  const std::string line = std::string("abc") + '\0' + std::string(195, '_') + "xyz";
  ASSERT_EQ(loadBytes(oneSectionThen(line + "\n" + std::string(1, '\0') + "____")), 0);
  EXPECT_EQ(shownContent().lines, (Lines{"____ Engines", "Start", "Third", "abc", "xyz", ""}));
  // Neither the underscores behind the NUL in the long line nor those in the last line may open a
  // second section.
  EXPECT_EQ(shownContent().lastSection, 0);
}

TEST_F(LoaderTest, ShortSectionsCountMinusTwoMinusOneAndZeroItems) {
  ASSERT_EQ(loadFixture("short_sections.txt"), 0);
  EXPECT_EQ(shownContent().sectionFirstLine, (Numbers{0, 1, 3, 6}));
  // The sections have 1, 2, 3 and 4 stored lines, and each count is that number less three.
  EXPECT_EQ(shownContent().sectionItemCount, (Numbers{-2, -1, 0, 1}));
  EXPECT_EQ(shownContent().lastSection, 3);
}

TEST_F(LoaderTest, LinesBeforeTheFirstMarkerBelongToNoSection) {
  ASSERT_EQ(loadBytes(headingBlock() + "Loose\nlines\n____ Engines\nStart\nThird\nItem"), 0);
  EXPECT_EQ(shownContent().sectionFirstLine, (Numbers{2}));
  EXPECT_EQ(shownContent().sectionItemCount, (Numbers{1}));
  expectProgressAt({0, 5, 0, false});
}

struct Refusal {
  const char* name;
  std::string file;
  LoadOutcome outcome;
};

// Each limit is passed by one: 500 lines where 499 fit, 17,500 characters where 17,499 fit, 51
// sections where 50 fit. The files of six lines or fewer end within the skipped heading, so even
// underscores on the sixth line make no marker.
TEST_F(LoaderTest, ARefusedFileLeavesTheDocumentAndProgressAsTheyWere) {
  const std::vector<Refusal> refusals = {
      {"500 stored lines", checklistOfShape(500, 1000, 5), LoadOutcome::tooManyLines},
      {"499 lines and a final line feed", checklistOfShape(499, 1000, 5) + "\n",
       LoadOutcome::tooManyLines},
      {"17,500 characters", checklistOfShape(100, 17500, 5), LoadOutcome::tooMuchText},
      {"51 marker lines", checklistOfShape(499, 2000, 51), LoadOutcome::tooManySections},
      {"no marker line", headingBlock() + "Plain\nlines\nonly\n", LoadOutcome::noMarkerLine},
      {"an empty file", "", LoadOutcome::noMarkerLine},
      {"six lines", "1\n2\n3\n4\n5\n6", LoadOutcome::noMarkerLine},
      {"five lines and a final line feed", "1\n2\n3\n4\n5\n", LoadOutcome::noMarkerLine},
      {"six lines, the last with underscores", "1\n2\n3\n4\n5\n____", LoadOutcome::noMarkerLine},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    ASSERT_EQ(loadFixture("worked_example.txt"), 0);
    // Moves the progress into the second section with an item checked, so that both a reset and a
    // partly replaced document would differ from the state taken below.
    checkItem();
    nextSection();
    checkItem();
    const ShownState before = shownState();
    EXPECT_EQ(loadBytes(refusal.file), 1);
    EXPECT_EQ(shownState(), before);
    // The first load gives only pass or fail; the second tells why the file was refused, so a file
    // turned away for another reason does not pass.
    EXPECT_EQ(loadBytesWithOutcome(refusal.file), refusal.outcome);
    EXPECT_EQ(shownState(), before);
  }
}

TEST_F(LoaderTest, AFileAtEveryCapacityLimitLoads) {
  ASSERT_EQ(loadBytes(checklistOfShape(maxStoredLines, maxStoredCharacters, sectionCapacity)), 0);
  EXPECT_EQ(storedLineCount(checklistDocument), 499);
  // The entry after the last line's is the end of the text. All 17,499 characters are used, and
  // the NUL behind them takes the place at index 17499.
  EXPECT_EQ(checklistDocument.lineStart[499], 17499);
  EXPECT_EQ(checklistDocument.text[17499], '\0');
  EXPECT_EQ(checklistDocument.lastSection, 49);

  // The empty line after a final line feed is the 499th here.
  ASSERT_EQ(loadBytes(checklistOfShape(498, maxStoredCharacters, sectionCapacity) + "\n"), 0);
  EXPECT_EQ(storedLineCount(checklistDocument), 499);
  EXPECT_EQ(lineLength(checklistDocument, 498), 0);
}

TEST_F(LoaderTest, AMissingFileIsNeitherLoadedNorCreated) {
  ASSERT_EQ(loadFixture("worked_example.txt"), 0);
  checkItem();
  const ShownState before = shownState();
  const std::filesystem::path missing = folder_.path() / "missing.txt";
  EXPECT_EQ(loadChecklist(missing.c_str()), 1);
  // A load must open the file without creating it; a path that existed afterwards would mean it
  // had been opened for writing.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(shownState(), before);
}

// Ends the test program with a message, rather than letting it hang, when a load waits: an open of
// a FIFO without O_NONBLOCK waits for a writer, and a read of one whose writer is silent waits for
// ever.
class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) {
    struct sigaction action = {};
    action.sa_handler = [](int) {
      // A signal handler may call only async-signal-safe functions, which write and _exit are;
      // printf or exit could deadlock on a lock held by the interrupted code.
      const char message[] = "a load waited on a file that is not a regular file\n";
      if (write(STDERR_FILENO, message, sizeof message - 1) < 0) {
        _exit(1);
      }
      _exit(1);
    };
    // The handler goes in before the alarm is set, since the default action of SIGALRM ends the
    // program without the message.
    sigaction(SIGALRM, &action, &previous_);
    alarm(seconds);
  }
  ~Watchdog() {
    // The alarm is cancelled before the old handler returns; in the other order a late signal
    // would reach the old action.
    alarm(0);
    sigaction(SIGALRM, &previous_, nullptr);
  }

 private:
  struct sigaction previous_ = {};
};

TEST_F(LoaderTest, OnlyARegularFileIsOpenedAndNothingWaits) {
  ASSERT_EQ(loadFixture("worked_example.txt"), 0);
  checkItem();
  const ShownState before = shownState();
  const std::filesystem::path folder = folder_.path() / "Checklist";
  std::filesystem::create_directory(folder);
  const std::filesystem::path fifo = folder_.path() / "fifo.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << strerror(errno);
  const std::filesystem::path silentFifo = folder_.path() / "silent_fifo.txt";
  ASSERT_EQ(mkfifo(silentFifo.c_str(), 0600), 0) << strerror(errno);
  // A writer that holds the FIFO open and never writes.
  const int writer = open(silentFifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0) << strerror(errno);

  // It needs a name: an unnamed temporary would be destroyed at the end of this statement and
  // cancel its alarm before the first load.
  const Watchdog watchdog(10);
  for (const std::filesystem::path& path :
       {folder, fifo, silentFifo, std::filesystem::path("/dev/null")}) {
    SCOPED_TRACE(path.string());
    // The four paths cover a directory, a FIFO nobody writes to, a FIFO whose writer stays silent,
    // and a character device.
    EXPECT_EQ(loadChecklistWithOutcome(path.c_str()), LoadOutcome::cannotOpen);
    EXPECT_EQ(shownState(), before);
  }
  close(writer);
}

// Runs in the folder for as long as it lives, so that relative paths are taken from there.
class WorkingFolder {
 public:
  // The old folder is saved in the initializer, before the body changes it. The working folder
  // belongs to the whole process, so later tests depend on the destructor putting it back.
  explicit WorkingFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST_F(LoaderTest, BackslashPathsAreReadWithTheFolderSeparator) {
  folder_.write("Checklist/x.txt", readFixture("worked_example.txt"));
  WorkingFolder inFolder(folder_.path());
  // On POSIX a backslash is an ordinary character of a file name, so this path finds the file in
  // the folder only if the loader turns it into a slash.
  EXPECT_EQ(loadChecklist("Checklist\\x.txt"), 0);
  EXPECT_EQ(shownContent().lastSection, 1);
  EXPECT_EQ(loadChecklist("Checklist\\y.txt"), 1);
}

// The stream reads the file in blocks; a CR as the last byte of a block must still meet the LF
// at the start of the next. Text after a NUL is not stored, so lines that hide most of their bytes
// behind one fill a block without filling the text store.
TEST_F(LoaderTest, ACarriageReturnAtTheEndOfAReadBlock) {
  const size_t block = static_cast<size_t>(inputStreamBufferSize);
  std::string start = oneSectionThen("");
  while (start.size() + 199 < block) {
    // Each line is 199 bytes with its LF, the x, the NUL and 196 y, yet stores a single character.
    start += std::string("x") + '\0' + std::string(196, 'y') + "\n";
  }
  // The loop stops with at most 198 bytes to fill, so the z line stays short of a full piece. The
  // CR appended next is then the last byte of the block, and what follows it opens the next one.
  start += std::string(block - 1 - start.size(), 'z');
  ASSERT_EQ(start.size() + 1, block);

  ASSERT_EQ(loadBytes(start + "\r\nAfter"), 0);
  Lines lines = shownContent().lines;
  EXPECT_EQ(lines[lines.size() - 2].back(), 'z');
  EXPECT_EQ(lines.back(), "After");
  EXPECT_FALSE(anyLineHolds(lines, '\r'));

  ASSERT_EQ(loadBytes(start + "\rAfter"), 0);
  lines = shownContent().lines;
  // With 198 z the lone CR fills the piece to 199 and "After" falls into a piece of its own, so
  // the last two stored lines are joined before their end is compared.
  const std::string end = lines[lines.size() - 2] + lines.back();
  EXPECT_EQ(end.substr(end.size() - 7), "z\rAfter");
}

}  // namespace
}  // namespace tarnwick_test
