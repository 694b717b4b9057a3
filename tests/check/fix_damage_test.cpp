// `tarnwick fix` given what is no checklist, or no plain file: every file involved, compared
// byte for byte with its owner, mode and kind before and after, is left as it was, except the one
// checklist fix may rewrite.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/file_snapshot.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::string program = TARNWICK_PROGRAM;
const std::string checklistLf = "h1\nh2\nh3\nh4\nh5\nh6\n____\nHeading\nx\nitem\n";
const std::string checklistFixed =
    "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n____\r\nHeading\r\nx\r\nitem";

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes as random as any binary, the same every run.
std::string randomBytes(size_t count) {
  std::string bytes;
  uint32_t state = 2463534242u;
  for (size_t k = 0; k < count; ++k) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    bytes += static_cast<char>(state & 0xFF);
  }
  return bytes;
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> prepare;  // lays the files out in the folder
  std::vector<std::string> arguments;            // after `fix`, run in the folder
  std::string standardInput;                     // a file in the folder, or /dev/null
  int exitCode;
  std::string message;                       // a part of what standard error says
  std::map<std::string, std::string> fixed;  // files rewritten, by name: their new bytes
  std::vector<std::string> outside;          // paths outside the folder that must not change
};

TEST(FixDamage, WritesOnlyAChecklistAndOnlyInPlaceOfARegularFile) {
  const bool root = geteuid() == 0;
  const DamageCase cases[] = {
      {"an executable",
       [](const fs::path& f) { fs::copy_file("/bin/true", f / "program"); },
       {"program"},
       "/dev/null",
       1,
       "this is no text file, so no checklist",
       {},
       {}},
      {"random bytes",
       [](const fs::path& f) { writeFile(f / "noise", randomBytes(4096)); },
       {"noise"},
       "/dev/null",
       1,
       "this is no text file, so no checklist",
       {},
       {}},
      {"a NUL byte in a checklist",
       [](const fs::path& f) { writeFile(f / "nul.txt", checklistLf + std::string(1, '\0')); },
       {"nul.txt"},
       "/dev/null",
       1,
       "nul.txt:11:1: error: a NUL byte",
       {},
       {}},
      {"text without a marker line",
       [](const fs::path& f) { writeFile(f / "README", "A note\nwith lines\nand more\n"); },
       {"README"},
       "/dev/null",
       1,
       "README:4: error: no marker line (a line with an underscore) after the heading block: this "
       "is no checklist",
       {},
       {}},
      {"a folder of a checklist and an executable: only the checklist is rewritten",
       [](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         fs::copy_file("/bin/true", f / "program");
       },
       {"a.txt", "program"},
       "/dev/null",
       1,
       "program left as it is",
       {{"a.txt", checklistFixed}},
       {}},
      {"a symbolic link: its target is rewritten, the link kept",
       [](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         fs::create_symlink("a.txt", f / "link.txt");
       },
       {"link.txt"},
       "/dev/null",
       0,
       "",
       {{"a.txt", checklistFixed}},
       {}},
      {"a chain of links into a subfolder",
       [](const fs::path& f) {
         fs::create_directory(f / "sub");
         writeFile(f / "sub" / "a.txt", checklistLf);
         fs::create_symlink("sub/a.txt", f / "one.txt");
         fs::create_symlink("one.txt", f / "two.txt");
       },
       {"two.txt"},
       "/dev/null",
       0,
       "",
       {{"sub", ""}},
       {}},
      {"-o onto a device",
       [](const fs::path& f) { writeFile(f / "a.txt", checklistLf); },
       {"-o", "/dev/null", "a.txt"},
       "/dev/null",
       2,
       "/dev/null is a character device, not a regular file",
       {},
       {"/dev/null"}},
      {"-o onto a link to a device",
       [](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         fs::create_symlink("/dev/null", f / "out.txt");
       },
       {"-o", "out.txt", "a.txt"},
       "/dev/null",
       2,
       "/dev/null is a character device, not a regular file",
       {},
       {"/dev/null"}},
      {"-o onto a FIFO",
       [](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         mkfifo((f / "pipe").c_str(), 0600);
       },
       {"-o", "pipe", "a.txt"},
       "/dev/null",
       2,
       "pipe is a FIFO (named pipe), not a regular file",
       {},
       {}},
      {"-o onto a folder",
       [](const fs::path& f) { writeFile(f / "a.txt", checklistLf); },
       {"-o", ".", "a.txt"},
       "/dev/null",
       2,
       ". is a folder, not a regular file",
       {},
       {}},
      {"/dev/stdin given a checklist",
       [](const fs::path& f) { writeFile(f / "a.txt", checklistLf); },
       {"/dev/stdin"},
       "a.txt",
       2,
       "",
       {},
       {"/dev/stdin"}},
      {"-o onto an open file of the process, by /proc",
       [](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         writeFile(f / "out.txt", "kept");
       },
       {"-o", "/proc/self/fd/0", "a.txt"},
       "out.txt",
       2,
       "among the open files of a process, not a file to replace",
       {},
       {}},
      {"-o onto an open file of the process, by /dev/fd",
       [](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         writeFile(f / "out.txt", "kept");
       },
       {"-o", "/dev/fd/0", "a.txt"},
       "out.txt",
       2,
       "among the open files of a process, not a file to replace",
       {},
       {}},
      {"a FIFO is not advised onto standard input, which fix refuses",
       [](const fs::path& f) { mkfifo((f / "pipe").c_str(), 0600); },
       {"pipe"},
       "/dev/null",
       2,
       "cannot read pipe: it is a FIFO (named pipe), not a regular file\n",
       {},
       {}},
      {"a read-only file keeps its mode",
       [](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         fs::permissions(f / "a.txt", fs::perms::owner_read | fs::perms::group_read);
       },
       {"a.txt"},
       "/dev/null",
       0,
       "",
       {{"a.txt", checklistFixed}},
       {}},
      {"a hard link's other name keeps the old text",
       [](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         fs::create_hard_link(f / "a.txt", f / "b.txt");
       },
       {"a.txt"},
       "/dev/null",
       0,
       "",
       {{"a.txt", checklistFixed}},
       {}},
  };
  for (const DamageCase& test : cases) {
    const fs::path folder = freshScratchFolder("damage");
    test.prepare(folder);
    const auto before = snapshotAll(folder, test.outside);
    const fs::path input =
        test.standardInput == "/dev/null" ? fs::path("/dev/null") : folder / test.standardInput;
    std::vector<std::string> command = {"/usr/bin/timeout", "20", program, "fix"};
    command.insert(command.end(), test.arguments.begin(), test.arguments.end());
    const ProgramRun run = runProgram(command, folder, input);
    EXPECT_EQ(run.exitCode, test.exitCode) << test.name << ": " << run.err;
    EXPECT_NE(run.err.find(test.message), std::string::npos) << test.name << ": " << run.err;
    auto expected = before;
    for (const auto& [name, bytes] : test.fixed) {
      if (expected[name].kind == S_IFREG) {
        expected[name].bytes = bytes;  // the same kind, owner, group and mode, new bytes
      }
    }
    EXPECT_EQ(snapshotDifferences(expected, snapshotAll(folder, test.outside)), "") << test.name;
    if (std::string(test.name).find("chain") != std::string::npos) {
      EXPECT_EQ(readWholeFile(folder / "sub" / "a.txt"), checklistFixed);
    }
  }
  // Root can replace another user's file: the new one is still that user's, in its group.
  if (root) {
    const fs::path folder = freshScratchFolder("owner");
    writeFile(folder / "a.txt", checklistLf);
    ASSERT_EQ(chown((folder / "a.txt").c_str(), 4321, 8765), 0);
    ASSERT_EQ(chmod((folder / "a.txt").c_str(), 02640), 0);
    auto expected = snapshotAll(folder);
    expected["a.txt"].bytes = checklistFixed;
    const ProgramRun run = runProgram({program, "fix", "a.txt"}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(snapshotDifferences(expected, snapshotAll(folder)), "");
  }
}

// A write beyond the file size limit ends the program with SIGXFSZ, a signal it can catch: the
// temporary file is removed, the checklist left as it was.
TEST(FixDamage, ASignalMidWriteLeavesNoTemporaryFile) {
  const fs::path folder = freshScratchFolder("signal");
  writeFile(folder / "a.txt", checklistLf);
  const auto before = snapshotAll(folder);
  const ProgramRun run =
      runProgram({"/bin/sh", "-c", "ulimit -f 0; exec \"$0\" fix a.txt", program}, folder);
  EXPECT_EQ(run.exitCode, 128 + SIGXFSZ) << run.err;
  EXPECT_EQ(snapshotDifferences(before, snapshotAll(folder)), "");
}

}  // namespace
