// The smaller hostile inputs of the tools: a file name reaches the terminal with its control
// characters escaped, in every message of every command (a name cannot set the window's title or
// clear the screen); `render -o -` writes to standard output but not onto a terminal; and memory
// exhausted at any point gives a clear message and leaves no temporary file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::string program = TARNWICK_PROGRAM;
const std::string checklistLf = "h1\nh2\nh3\nh4\nh5\nh6\n____\nHeading\nx\nitem\n";
// A title set, a bell, a screen cleared, and a C1 control (CSI) as UTF-8 and as a lone byte.
const std::string hostile = "a\x1B]0;owned\x07\x1B[2J\xC2\x9B\x9B";
const std::string escaped = "a\\x1B]0;owned\\x07\\x1B[2J\\u009B\\x9B";

// The first byte a terminal would act on, or npos.
size_t firstControl(const std::string& text) {
  for (size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<uint8_t>(text[at]);
    const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                    static_cast<uint8_t>(text[at + 1]) >= 0x80 &&
                    static_cast<uint8_t>(text[at + 1]) <= 0x9F;
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1 ||
        (byte >= 0x80 && byte <= 0x9F && (at == 0 || static_cast<uint8_t>(text[at - 1]) < 0xC2))) {
      return at;
    }
  }
  return std::string::npos;
}

TEST(EscapedNames, NoMessageWritesAControlCharacterOfAName) {
  const std::string name = hostile + ".txt";
  const std::vector<std::vector<std::string>> commands = {
      {"check", name},                             // the report, on standard output
      {"check", "--json", name},                   // JSON escapes its own way
      {"check", "missing" + name},                 // cannot open, on standard error
      {"fix", "--dry-run", name},                  // would fix
      {"fix", name},                               // fixed
      {"fix", "missing" + name},                   // cannot read
      {"fix", hostile},                            // not named .txt
      {"trace", "--checklist", "missing" + name},  // the stand-in's own messages
      {"render", "-o", "no-folder/" + name},       // a picture that cannot be written
  };
  for (const std::vector<std::string>& arguments : commands) {
    const fs::path folder = freshScratchFolder("names");
    std::ofstream(folder / name, std::ios::binary) << checklistLf;
    std::ofstream(folder / hostile, std::ios::binary) << checklistLf;
    std::vector<std::string> command = {program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ProgramRun run = runProgram(command, folder);
    const std::string shown = arguments.front() + " " + arguments[1];
    EXPECT_EQ(firstControl(run.out), std::string::npos) << shown << ": " << run.out;
    EXPECT_EQ(firstControl(run.err), std::string::npos) << shown << ": " << run.err;
    if (arguments[1] != "--json") {
      EXPECT_NE((run.out + run.err).find(escaped), std::string::npos)
          << shown << ": " << run.out << run.err;
    }
  }
}

// A character beyond ASCII is no control: a name in UTF-8 is written as it is.
TEST(EscapedNames, CharactersBeyondAsciiStayAsTheyAre) {
  const fs::path folder = freshScratchFolder("names");
  const std::string name = "caf\xC3\xA9 \xC2\xA0\xE2\x82\xAC.txt";
  std::ofstream(folder / name, std::ios::binary) << checklistLf;
  const ProgramRun run = runProgram({program, "check", name}, folder);
  EXPECT_NE(run.out.find(name + ": 5 lines"), std::string::npos) << run.out;
}

// render -o - writes the picture to standard output (and nothing named "-"), and refuses a
// terminal, where a picture is noise.
TEST(RenderToStandardOutput, WritesThePictureThereButNotOnATerminal) {
  const fs::path folder = freshScratchFolder("stdout");
  const ProgramRun run =
      runProgram({"/bin/sh", "-c", "exec \"$0\" render --dir \"$1\" -o - > picture.png", program,
                  TARNWICK_BUILD_FOLDER},
                 folder);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(readWholeFile(folder / "picture.png").substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_FALSE(fs::exists(folder / "-"));
  if (access("/usr/bin/script", X_OK) != 0) {
    GTEST_SKIP() << "no script(1) (bsdutils) to give the program a terminal";
  }
  const ProgramRun terminal =
      runProgram({"/usr/bin/script", "-qec", program + " render -o -", "/dev/null"}, folder);
  EXPECT_EQ(terminal.exitCode, 1) << terminal.out;
  EXPECT_NE(terminal.out.find("standard output is a terminal"), std::string::npos) << terminal.out;
  EXPECT_EQ(terminal.out.find("PNG"), std::string::npos);
}

}  // namespace

namespace {

// Under any limit of memory a command either works or says it ran out, and leaves no temporary
// file: it never aborts on an exception nobody caught. (Below some limit the system's loader
// cannot start the program at all, with status 127.)
TEST(MemoryExhaustion, EveryLimitGivesAClearMessageAndLeavesNoTemporaryFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here allows";
#else
  const std::vector<std::string> commands = {"render --size 600x600 -o big.png", "fix a.txt",
                                             "check --json a.txt"};
  int outOfMemory = 0;
  for (const std::string& command : commands) {
    // Where the program starts at all depends on the libraries it loads: the limits tried begin
    // a little below the first that starts it, then rise in small steps through its own needs.
    int start = 0;
    int tries = 0;
    for (int kibibytes = 4000; kibibytes <= 200000 && tries < 64; ++tries) {
      const fs::path folder = freshScratchFolder("memory");
      std::ofstream(folder / "a.txt", std::ios::binary) << checklistLf;
      const std::string line =
          "ulimit -v " + std::to_string(kibibytes) + "; exec \"$0\" " + command;
      const ProgramRun run = runProgram({"/bin/sh", "-c", line, program}, folder);
      const std::string shown = line + ": " + std::to_string(run.exitCode) + ": " + run.err;
      EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 127 ||
                  (run.exitCode == 1 && run.err.find("out of memory") != std::string::npos))
          << shown;
      outOfMemory += run.err.find("out of memory") != std::string::npos ? 1 : 0;
      for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_NE(entry.path().filename().string().substr(0, 3), ".tw") << shown;
      }
      if (start == 0 && run.exitCode != 127) {
        start = kibibytes;
        kibibytes -= 2000;  // back to the last that did not start, then up in small steps
      }
      if (run.exitCode == 0 && start != 0 && kibibytes > start + 2000) {
        break;  // well past its needs
      }
      kibibytes += start == 0 ? 2000 : 250;
    }
  }
  EXPECT_GT(outOfMemory, 0) << "no limit ran a command out of memory: the test shows nothing";
#endif
}

}  // namespace
