// `tarnwick fix` on small files: the bytes it writes, what it refuses, and that the file on disk is
// always either the old one or the whole new one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/program_run.h"
#include "tools/fix/fix_command.h"

namespace {

const std::string program = TARNWICK_PROGRAM;
const std::string heading = "h1\nh2\nh3\nh4\nh5\nh6\n";
const std::string headingCrLf = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n";
const std::string marker(36, '_');

std::string readFile(const std::string& path) {
  return readWholeFile(path);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

struct FixRun {
  int status;
  std::string out;
  std::string err;
};

// Each test works in a folder of its own: ctest runs the tests side by side.
class FixTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = scratchFolder().string(); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  FixRun fix(const std::vector<std::string>& files, bool dryRun = false,
             const std::string& output = "", bool transliterate = false) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runFix(FixRequest{files, output, dryRun, transliterate}, out, err);
    return {status, out.str(), err.str()};
  }

  size_t filesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                             std::filesystem::directory_iterator()));
  }

  std::string folder_;
};

struct BytesCase {
  const char* name;
  std::string before;
  std::string after;
  std::vector<std::string> changes;  // the lines printed, without the file name
};

std::ostream& operator<<(std::ostream& out, const BytesCase& bytesCase) {
  return out << bytesCase.name;
}

const BytesCase bytesCases[] = {
    {"utf8_lf",
     heading + marker + "\nD\xC3\x89PART\n\nCap 270\xC2\xB0\n*NGBW\xE2\x82\xAC 12\n",
     headingCrLf + marker + "\r\nD\xC9PART\r\n\r\nCap 270\xB0\r\n*NGBW\x80 12",
     {"1: fixed: 11 line ends LF to CR LF (lines 1, 2, 3, 4, 5 and 6 more)",
      "8: fixed: the file is UTF-8, and the cockpit draws Windows-1252: converted it (lines 8, 10 "
      "and 11)",
      "11: fixed: the file's final line end makes an empty last item of section 1: removed it"}},
    {"byte_order_mark_and_cr_line_ends",
     "\xEF\xBB\xBFh1\rh2\rh3\rh4\rh5\rh6\r" + marker + "\rHEAD\r\rItem",
     headingCrLf + marker + "\r\nHEAD\r\n\r\nItem",
     {"1: fixed: the file begins with a UTF-8 byte order mark, which no row shows, since line 1 "
      "is in the heading block: removed it",
      // The module, and check, read a file of CR line ends as its line 1.
      "1: fixed: carriage return without a line feed after it stays in the line as a character: "
      "made 9 line ends CR LF"}},
    // One of each: the change's own line is the only one, so no list of lines follows it.
    {"one_lf_and_one_utf8_line",
     headingCrLf + marker + "\r\nHEAD\r\n\r\nCap 270\xC2\xB0\nItem",
     headingCrLf + marker + "\r\nHEAD\r\n\r\nCap 270\xB0\r\nItem",
     {"10: fixed: the file is UTF-8, and the cockpit draws Windows-1252: converted it",
      "10: fixed: 1 line end LF to CR LF"}},
    // A final line end after the third line makes no item: it stays.
    {"final_line_end_without_item",
     headingCrLf + marker + "\r\nHEAD\r\n",
     headingCrLf + marker + "\r\nHEAD\r\n",
     {}},
    // UTF-16 as Notepad saves it, little-endian with a byte order mark, and big-endian without
    // one: read as text and converted as UTF-8 is, the euro sign to 0x80.
    {"utf16_little_endian",
     std::string("\xFF\xFEh\0\x31\0\r\0\n\0h\0\x32\0\r\0\n\0h\0\x33\0\r\0\n\0h\0\x34\0\r\0\n\0h\0"
                 "\x35\0\r\0\n\0h\0\x36\0\r\0\n\0_\0_\0_\0_\0\n\0H\0\xC9\0\n\0\n\0\xAC\x20",
                 70),
     headingCrLf + "____\r\nH\xC9\r\n\r\n\x80",
     {"1: fixed: the file is UTF-16 little-endian with a byte order mark (Notepad's \"Unicode\"): "
      "converted it to Windows-1252",
      "7: fixed: 3 line ends LF to CR LF (lines 7, 8 and 9)"}},
    {"utf16_big_endian_without_mark",
     std::string("\0h\0\x31\0\n\0h\0\x32\0\n\0h\0\x33\0\n\0h\0\x34\0\n\0h\0\x35\0\n\0h\0\x36\0\n\0_"
                 "\0_\0\n\0H\0\n\0\n\0I",
                 50),
     headingCrLf + "__\r\nH\r\n\r\nI",
     {"1: fixed: the file is UTF-16 big-endian without a byte order mark (Notepad's \"Unicode big "
      "endian\"): converted it to Windows-1252",
      "1: fixed: 9 line ends LF to CR LF (lines 1, 2, 3, 4, 5 and 4 more)"}},
    // Windows-1252 already: 8-bit text that is no UTF-8 is left as it is.
    {"windows_1252",
     headingCrLf + marker + "\r\nCAF\xC9\r\n\r\nItem",
     headingCrLf + marker + "\r\nCAF\xC9\r\n\r\nItem",
     {}},
};

class FixBytesTest : public FixTest, public testing::WithParamInterface<BytesCase> {};

TEST_P(FixBytesTest, WritesTheCockpitsFormAndTellsEachChange) {
  const BytesCase& bytesCase = GetParam();
  const std::string file = path("checklist.txt");
  writeFile(file, bytesCase.before);
  const FixRun result = fix({file});
  EXPECT_EQ(result.status, exitSuccess) << result.err;
  EXPECT_EQ(readFile(file), bytesCase.after);
  std::string expected;
  for (const std::string& change : bytesCase.changes) {
    expected += file + ":" + change + "\n";
  }
  if (bytesCase.changes.empty()) {
    expected = file + ": nothing to fix\n";
  }
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(filesInFolder(), 1u);  // no temporary file left beside it
}

INSTANTIATE_TEST_SUITE_P(Files, FixBytesTest, testing::ValuesIn(bytesCases),
                         [](const auto& named) { return std::string(named.param.name); });

// Every refused character is named with its place, and every other change is still told, so that
// one run shows all there is to do; nothing is written.
TEST_F(FixTest, ACharacterWindows1252LacksIsRefusedAndEveryChangeIsStillTold) {
  const std::string file = path("arrow.txt");
  const std::string before =
      heading + marker + "\nHEAD\n\nGo \xE2\x86\x92 left\nCap 270\xC2\xB0\nBack \xE2\x86\x90\n";
  writeFile(file, before);
  const FixRun result = fix({file});
  EXPECT_EQ(result.status, exitFailure);
  const std::string lacks =
      "Windows-1252, which the cockpit draws, has no such character; write it otherwise, or let "
      "tarnwick fix --translit write ";
  EXPECT_EQ(result.err, file + ":10:4: error: \"\xE2\x86\x92\" (U+2192): " + lacks + "\"->\"\n" +
                            file + ":12:6: error: \"\xE2\x86\x90\" (U+2190): " + lacks +
                            "\"<-\"\n" + "tarnwick fix: " + file + " left as it is\n");
  EXPECT_EQ(result.out, file +
                            ":1: would fix: 12 line ends LF to CR LF (lines 1, 2, 3, 4, 5 and 7 "
                            "more)\n" +
                            file +
                            ":10: would fix: the file is UTF-8, and the cockpit draws "
                            "Windows-1252: converted it (lines 10, 11 and 12)\n" +
                            file +
                            ":12: would fix: the file's final line end makes an empty last item "
                            "of section 1: removed it\n");
  EXPECT_EQ(readFile(file), before);
  EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(FixTest, TranslitWritesALikenessInstead) {
  const std::string file = path("arrow.txt");
  writeFile(file, heading + marker + "\nHEAD\n\nGo \xE2\x86\x92 left");
  const FixRun result = fix({file}, false, "", true);
  EXPECT_EQ(result.status, exitSuccess) << result.err;
  EXPECT_EQ(readFile(file), headingCrLf + marker + "\r\nHEAD\r\n\r\nGo -> left");
}

TEST_F(FixTest, DryRunListsTheChangesAndWritesNothing) {
  const std::string file = path("dry.txt");
  const std::string before = heading + marker + "\nHEAD\n\nItem\n";
  writeFile(file, before);
  const FixRun result = fix({file}, true);
  EXPECT_EQ(result.status, exitSuccess);
  EXPECT_NE(result.out.find(file + ":1: would fix: 10 line ends LF to CR LF"), std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("fixed"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(file + ": nothing written (--dry-run)\n"), std::string::npos);
  EXPECT_EQ(readFile(file), before);
  EXPECT_EQ(filesInFolder(), 1u);
}

// The settings file is the pilot's to write: fix leaves it as it is and says where to look.
TEST_F(FixTest, ASettingsFileIsLeftAsItIs) {
  const std::string file = path("Tarnwick.cfg");
  const std::string before = "Undo = on\nKeepPlace = yes\n";
  writeFile(file, before);
  const FixRun result = fix({file});
  EXPECT_EQ(result.status, exitFailure);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(file + " is a settings file, which fix leaves as it is"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(readFile(file), before);
  EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(FixTest, OutputGoesToTheNamedFileAndTheOriginalStays) {
  const std::string file = path("in.txt");
  const std::string before = heading + marker + "\nHEAD\n\nItem";
  writeFile(file, before);
  const FixRun result = fix({file}, false, path("out.txt"));
  EXPECT_EQ(result.status, exitSuccess);
  EXPECT_EQ(readFile(file), before);
  EXPECT_EQ(readFile(path("out.txt")), headingCrLf + marker + "\r\nHEAD\r\n\r\nItem");
}

TEST_F(FixTest, AnOutputInAMissingFolderFailsAndCreatesNothing) {
  const std::string file = path("in.txt");
  writeFile(file, heading + marker + "\nHEAD\n\nItem");
  const FixRun result = fix({file}, false, path("missing/out.txt"));
  EXPECT_EQ(result.status, exitUsage);
  EXPECT_NE(result.err.find("cannot make a temporary file in " + path("missing") +
                            ": No such file or directory"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(filesInFolder(), 1u);
}

// The write itself fails half-way (a file size limit of 512 bytes, below the checklist's and above
// the message's): the checklist on disk is the old one, whole, and no temporary file is left.
// Run as a program, so that the limit is its own.
TEST_F(FixTest, AWriteThatFailsLeavesTheOriginalIntact) {
  const std::string file = path("full_disk.txt");
  std::string before = heading + marker + "\nHEAD\n\n";
  for (int item = 0; item < 200; ++item) {
    before += "Item " + std::to_string(item) + "\n";
  }
  writeFile(file, before);
  const ProgramRun run = runProgram(
      {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" fix \"$1\"", program, file});
  EXPECT_EQ(run.exitCode, exitUsage);
  EXPECT_NE(run.err.find("tarnwick fix: cannot write "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(file + " left as it was"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");  // nothing was fixed, so no change is told
  EXPECT_EQ(readFile(file), before);
  EXPECT_EQ(filesInFolder(), 1u);
}

// FILE is required, and the usage line says so; its absence is the command's own usage error.
TEST(FixProgram, UsageShowsFileRequiredAndNoFileIsAUsageError) {
  const ProgramRun help = runProgram({program, "fix", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: tarnwick fix [OPTIONS] FILE...\n"), std::string::npos)
      << help.out;
  const ProgramRun none = runProgram({program, "fix"});
  EXPECT_EQ(none.exitCode, exitUsage);
  EXPECT_EQ(none.err, "tarnwick fix: no FILE given (see tarnwick fix --help)\n");
}

TEST_F(FixTest, StandardInputAndDevicesAreNoFileToRewrite) {
  EXPECT_EQ(fix({"-"}).status, exitUsage);
  const FixRun device = fix({"/dev/zero"});
  EXPECT_EQ(device.status, exitUsage);
  EXPECT_NE(device.err.find("it is a character device"), std::string::npos) << device.err;
}

}  // namespace
