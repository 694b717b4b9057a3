// `tarnwick fix` given what is no checklist, or no plain file: every file involved, compared
// byte for byte with its owner, mode and kind before and after, is left as it was, except the one
// checklist fix may rewrite.
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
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

// Comes from a macro the build has to define. The tests run this program as a separate process and
// judge it by exit code, standard error and the files it leaves.
const std::string program = TARNWICK_PROGRAM;
const std::string checklistLf = "h1\nh2\nh3\nh4\nh5\nh6\n____\nHeading\nx\nitem\n";
// The same ten lines with nine CR LF between them. The tenth line end is gone, as it would make an
// empty last item, so a run that only turned LF into CR LF would not match.
const std::string checklistFixed =
    "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n____\r\nHeading\r\nx\r\nitem";

void writeFile(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are out before a
  // snapshot is taken or the program started.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes as random as any binary, the same every run.
std::string randomBytes(size_t count) {
  std::string bytes;
  // The seed must not be zero: shifts and exclusive ors of zero give zero, and the result would be
  // nothing but NUL bytes.
  uint32_t state = 2463534242u;
  for (size_t k = 0; k < count; ++k) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    bytes += static_cast<char>(state & 0xFF);
  }
  return bytes;
}

// A socket bound at `path`, left there when its descriptor is closed.
void makeSocket(const fs::path& path) {
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Bound by its name in its folder: a socket's path has room for 107 bytes only.
  snprintf(address.sun_path, sizeof address.sun_path, "%s", path.filename().c_str());
  const fs::path here = fs::current_path();
  fs::current_path(path.parent_path());
  const int bound = bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
  fs::current_path(here);
  close(descriptor);
  ASSERT_EQ(bound, 0) << path;
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> prepare;  // lays the files out in the folder
  std::vector<std::string> arguments;            // after `fix`, run in the folder
  std::string standardInput;                     // a file in the folder, or /dev/null
  int exitCode;
  std::string message;  // a part of what standard error (or, after it, standard output) says
  std::map<std::string, std::string> fixed;  // files rewritten, by name: their new bytes
  std::vector<std::string> outside;          // paths outside the folder that must not change
};

// Runs `fix` on each case in a folder of its own and compares every file involved, before and
// after, with only the case's rewritten files changed.
template <size_t count>
void runDamageCases(const DamageCase (&cases)[count]) {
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
    EXPECT_NE((run.err + run.out).find(test.message), std::string::npos)
        << test.name << ": " << run.err << run.out;
    auto expected = before;
    for (const auto& [name, bytes] : test.fixed) {
      if (expected[name].kind == S_IFREG) {
        expected[name].bytes = bytes;  // the same kind, owner, group and mode, new bytes
      }
    }
    EXPECT_EQ(snapshotDifferences(expected, snapshotAll(folder, test.outside)), "") << test.name;
  }
}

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
       {{"sub/a.txt", checklistFixed}},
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
      {"a socket is named as a socket",
       [](const fs::path& f) { makeSocket(f / "socket.txt"); },
       {"socket.txt"},
       "/dev/null",
       2,
       "cannot read socket.txt: it is a socket, not a regular file",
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
       "a.txt: now a file of its own; its 1 other name (a hard link) keeps the old text",
       {{"a.txt", checklistFixed}},
       {}},
      {"-o through /proc/self/cwd, judged by the folder it leads to",
       [](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         writeFile(f / "out.txt", "old");
       },
       {"-o", "/proc/self/cwd/out.txt", "a.txt"},
       "/dev/null",
       0,
       "",
       {{"out.txt", checklistFixed}},
       {}},
      {"a link through /proc/self/cwd",
       [](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         fs::create_symlink("/proc/self/cwd/a.txt", f / "link.txt");
       },
       {"link.txt"},
       "/dev/null",
       0,
       "",
       {{"a.txt", checklistFixed}},
       {}},
  };
  runDamageCases(cases);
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

// The owner a planted link is given in the tests: a user that is neither the caller nor root.
constexpr uid_t otherUser = 4321;

void plantLink(const fs::path& target, const fs::path& link) {
  fs::create_symlink(target, link);
  ASSERT_EQ(lchown(link.c_str(), otherUser, otherUser), 0) << link;
}

// Root runs fix over files where another user made links: none of them is followed, so nobody
// aims root's fix at a file of their choosing. Only root can give a link another owner.
TEST(FixDamage, FollowsOnlyTheLinksOfTheCallerOrRoot) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root can make a link that belongs to another user";
  }
  const auto withSecret = [](const fs::path& f) {
    writeFile(f / "secret", checklistLf);
    fs::permissions(f / "secret", fs::perms::owner_read | fs::perms::owner_write);
    writeFile(f / "a.txt", checklistLf);
  };
  const std::string refused = "belongs to uid 4321, who could aim it at any file";
  const DamageCase cases[] = {
      {"another's link to a file only root may write",
       [&](const fs::path& f) {
         withSecret(f);
         plantLink("secret", f / "list.txt");
       },
       {"list.txt"},
       "/dev/null",
       2,
       "the symbolic link list.txt " + refused,
       {},
       {}},
      {"another's link in the middle of a chain of root's",
       [&](const fs::path& f) {
         withSecret(f);
         plantLink("secret", f / "theirs.txt");
         fs::create_symlink("theirs.txt", f / "mine.txt");
       },
       {"mine.txt"},
       "/dev/null",
       2,
       refused,
       {},
       {}},
      {"another's link to a folder on the way",
       [&](const fs::path& f) {
         withSecret(f);
         fs::create_directory(f / "real");
         writeFile(f / "real" / "a.txt", checklistLf);
         plantLink("real", f / "sub");
       },
       {"sub/a.txt"},
       "/dev/null",
       2,
       "the symbolic link sub " + refused,
       {},
       {}},
      {"another's folder link inside the text of root's own link",
       [&](const fs::path& f) {
         withSecret(f);
         fs::create_directory(f / "real");
         writeFile(f / "real" / "a.txt", checklistLf);
         plantLink("real", f / "sub");
         fs::create_symlink("sub/a.txt", f / "mine.txt");
       },
       {"mine.txt"},
       "/dev/null",
       2,
       refused,
       {},
       {}},
      {"-o onto another's link",
       [&](const fs::path& f) {
         withSecret(f);
         plantLink("secret", f / "out.txt");
       },
       {"-o", "out.txt", "a.txt"},
       "/dev/null",
       2,
       "the symbolic link out.txt " + refused,
       {},
       {}},
      {"a folder's files, one of them another's link: the others are fixed",
       [&](const fs::path& f) {
         withSecret(f);
         plantLink("secret", f / "list.txt");
       },
       {"a.txt", "list.txt"},
       "/dev/null",
       2,
       "list.txt left as it is",
       {{"a.txt", checklistFixed}},
       {}},
  };
  runDamageCases(cases);
  // The same for a picture: render -o does not write through another's link.
  const fs::path folder = freshScratchFolder("picture");
  writeFile(folder / "secret.png", "not to be touched");
  plantLink("secret.png", folder / "out.png");
  const auto before = snapshotAll(folder);
  const ProgramRun run = runProgram({program, "render", "-o", "out.png"}, folder);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("out.png " + refused), std::string::npos) << run.err;
  EXPECT_EQ(snapshotDifferences(before, snapshotAll(folder)), "");
}

// What is plainly no checklist, by its first line or its name, is left as it is, named directly
// or among a folder's files.
TEST(FixDamage, LeavesWhatIsPlainlyNoChecklist) {
  const std::string script = "#!/bin/sh\n# convert\nset -e\n\nx=1\n\nmv a_b c\necho done\n";
  const DamageCase cases[] = {
      {"a shell script whose seventh line holds an underscore",
       [&](const fs::path& f) { writeFile(f / "convert.sh", script); },
       {"convert.sh"},
       "/dev/null",
       1,
       "convert.sh:1: error: the first line begins with #!, so this is a script",
       {},
       {}},
      {"a script named .txt, even with --any-name",
       [&](const fs::path& f) { writeFile(f / "run.txt", script); },
       {"--any-name", "run.txt"},
       "/dev/null",
       1,
       "this is a script, not a checklist",
       {},
       {}},
      {"a file that looks like a checklist but is not named .txt",
       [](const fs::path& f) { writeFile(f / "passwd", checklistLf); },
       {"passwd"},
       "/dev/null",
       1,
       "passwd: the name does not end in .txt",
       {},
       {}},
      {"the same, asked for with --any-name",
       [](const fs::path& f) { writeFile(f / "notes", checklistLf); },
       {"--any-name", "notes"},
       "/dev/null",
       0,
       "",
       {{"notes", checklistFixed}},
       {}},
      {".TXT in another case",
       [](const fs::path& f) { writeFile(f / "LIST.TXT", checklistLf); },
       {"LIST.TXT"},
       "/dev/null",
       0,
       "",
       {{"LIST.TXT", checklistFixed}},
       {}},
      {"a folder's files: the checklist is fixed, the script and the other name left",
       [&](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         writeFile(f / "convert.sh", script);
         writeFile(f / "Makefile", checklistLf);
       },
       {"Makefile", "a.txt", "convert.sh"},
       "/dev/null",
       1,
       "convert.sh left as it is",
       {{"a.txt", checklistFixed}},
       {}},
  };
  runDamageCases(cases);
}

// A POSIX access control list as the system stores it (system.posix_acl_access): the owner may
// read and write, user 4321 and the group read, others nothing; the mode this gives is 0640.
std::string accessControlList() {
  const uint16_t userObject = 1, user = 2, groupObject = 4, mask = 0x10, other = 0x20;
  const uint32_t none = 0xFFFFFFFF;
  std::string list;
  const auto put = [&list](uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) {
      list += static_cast<char>((value >> (8 * k)) & 0xFF);
    }
  };
  put(2, 4);  // the format's version
  const uint32_t entries[][3] = {{userObject, 6, none},
                                 {user, 4, otherUser},
                                 {groupObject, 4, none},
                                 {mask, 4, none},
                                 {other, 0, none}};
  for (const auto& entry : entries) {
    put(entry[0], 2);
    put(entry[1], 2);
    put(entry[2], 4);
  }
  return list;
}

// What a file carries besides its bytes reaches the fixed file: its access control list (without
// which another user loses access) and its extended attributes.
TEST(FixDamage, KeepsTheAccessControlListAndTheExtendedAttributes) {
  {
    const fs::path probe = freshScratchFolder("probe");
    writeFile(probe / "a", "");
    const std::string acl = accessControlList();
    if (setxattr((probe / "a").c_str(), "user.probe", "1", 1, 0) != 0 ||
        setxattr((probe / "a").c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) !=
            0) {
      GTEST_SKIP() << "the file system of $TMPDIR keeps no extended attributes or ACLs: "
                   << strerror(errno);
    }
  }
  const auto carrying = [](const fs::path& file) {
    const std::string acl = accessControlList();
    ASSERT_EQ(setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
    ASSERT_EQ(setxattr(file.c_str(), "user.origin", "author's", 8, 0), 0);
    ASSERT_EQ(setxattr(file.c_str(), "user.empty", "", 0, 0), 0);
  };
  const DamageCase cases[] = {
      {"an ACL and two extended attributes",
       [&](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         carrying(f / "a.txt");
       },
       {"a.txt"},
       "/dev/null",
       0,
       "",
       {{"a.txt", checklistFixed}},
       {}},
      {"the same through a link",
       [&](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         carrying(f / "a.txt");
         fs::create_symlink("a.txt", f / "link.txt");
       },
       {"link.txt"},
       "/dev/null",
       0,
       "",
       {{"a.txt", checklistFixed}},
       {}},
      {"-o onto a file that carries them",
       [&](const fs::path& f) {
         writeFile(f / "a.txt", checklistLf);
         writeFile(f / "out.txt", "old");
         carrying(f / "out.txt");
       },
       {"-o", "out.txt", "a.txt"},
       "/dev/null",
       0,
       "",
       {{"out.txt", checklistFixed}},
       {}},
  };
  runDamageCases(cases);
}

// A checklist whose path is just short enough for the system: the temporary file beside it is
// made by its name in its folder, so it fits wherever the checklist fits.
TEST(FixDamage, ATargetWhosePathNearsTheLimitIsFixed) {
  const fs::path folder = freshScratchFolder("long");
  // Made from inside the folder: the whole path is longer than the system takes.
  struct InFolder {
    fs::path before = fs::current_path();
    explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(before); }
  } inFolder(folder);
  // Folders of 200 characters, then one that leaves the checklist's path PATH_MAX - 1 long.
  std::string relative;
  while (relative.size() + 201 + 6 < PATH_MAX - 1) {
    relative += std::string(200, 'd') + "/";
    fs::create_directory(relative);
  }
  relative += std::string(PATH_MAX - 1 - relative.size() - 6, 'e') + "/";
  fs::create_directory(relative);
  const std::string file = relative + "a.txt";
  ASSERT_EQ(file.size(), static_cast<size_t>(PATH_MAX - 1));
  { std::ofstream(file, std::ios::binary) << checklistLf; }
  const ProgramRun run = runProgram({program, "fix", file});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(readWholeFile(file), checklistFixed);
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(relative)), fs::directory_iterator()), 1);
}

// A write beyond the file size limit ends the program with SIGXFSZ, a signal it can catch: the
// temporary file is removed, the checklist left as it was.
TEST(FixDamage, ASignalMidWriteLeavesNoTemporaryFile) {
  const fs::path folder = freshScratchFolder("signal");
  writeFile(folder / "a.txt", checklistLf);
  const auto before = snapshotAll(folder);
  // With a limit of zero the first byte written to a regular file is already too much. The shell
  // takes the argument after the script as $0, and `exec` puts the program in the shell's place
  // with the limit still in force.
  const ProgramRun run =
      runProgram({"/bin/sh", "-c", "ulimit -f 0; exec \"$0\" fix a.txt", program}, folder);
  EXPECT_EQ(run.exitCode, 128 + SIGXFSZ) << run.err;
  EXPECT_EQ(snapshotDifferences(before, snapshotAll(folder)), "");
}

}  // namespace
