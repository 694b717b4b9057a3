// How `tarnwick render` fails: at once, before allocating a picture it refuses, and always with the
// system's reason for a file it cannot open or write.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_snapshot.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;  // after `render --dir BUILD`
  int exitCode;
  std::string message;  // a part of what standard error says
};

TEST(RenderFailure, SaysWhyAndEndsAtOnce) {
  const fs::path folder = scratchFolder();
  const fs::path fifo = folder / "font-fifo";
  fs::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << strerror(errno);
  const std::string picture = (folder / "picture.png").string();
  // A folder of this test's own that is never made: no case may create it.
  const fs::path missing = folder / "missing";
  const std::string noSuchFile = strerror(ENOENT);
  const FailureCase cases[] = {
      {"a picture of 4.4 billion pixels",
       {"--size", "4096x4096", "--scale", "16", "-o", picture},
       2,
       "the most is 64000000"},
      {"a display of 65535 x 65535",
       {"-o", picture, "open:65535:65535"},
       2,
       "(65535 x 65535, --scale 1, in its bezel) would hold"},
      {"a second display over the bound",
       {"-o", picture, "open", "open:8000:8000"},
       2,
       "the picture of display 1"},
      {"a missing font",
       {"--font", (missing / "font.pcf").string(), "-o", picture},
       1,
       "cannot open font " + (missing / "font.pcf").string() + ": " + noSuchFile},
      {"a FIFO as the font",
       {"--font", fifo.string(), "-o", picture},
       1,
       "cannot read font " + fifo.string() + ": it is a FIFO (named pipe), not a regular file"},
      {"a picture in a missing folder",
       {"-o", (missing / "picture.png").string()},
       1,
       "cannot create " + (missing / "picture.png").string() + ": " + noSuchFile},
      {"frames in a folder that cannot be made",
       {"-o", picture, "--frames", "/proc/tarnwick/x"},
       1,
       "cannot create the folder /proc/tarnwick/x: " + noSuchFile},
      // The messages of the actions' runner carry the command's name, as render's own do.
      {"an unknown display",
       {"-o", picture, "open", "close:0", "label:0:1"},
       2,
       "tarnwick render: unknown display 0 in 'label:0:1'"},
      {"a FIFO as the module: never waited on",
       {"-o", picture, "--module", fifo.string()},
       2,
       "cannot load the module: " + fifo.string() +
           ": it is a FIFO (named pipe), not a regular file"},
      {"a device as the module",
       {"-o", picture, "--module", "/dev/zero"},
       2,
       "cannot load the module: /dev/zero: it is a character device, not a regular file"},
      {"a FIFO as the checklist",
       {"-o", picture, "--checklist", fifo.string()},
       2,
       "the checklist '" + fifo.string() + "' is not a regular file"},
      {"the picture onto the current folder",
       {"-o", "."},
       1,
       "cannot create .: it is a folder, not a regular file"},
      {"the picture named by an empty name",
       {"-o", ""},
       1,
       "cannot create '': an empty name names no file"},
      {"the picture onto a device",
       {"-o", "/dev/null"},
       1,
       "cannot create /dev/null: it is a character device, not a regular file"},
      {"the picture onto a FIFO",
       {"-o", fifo.string()},
       1,
       "cannot create " + fifo.string() + ": it is a FIFO (named pipe), not a regular file"},
      {"a module that cannot be loaded",
       {"-o", picture, "--module", (missing / "Tarnwick.so").string()},
       2,
       "tarnwick render: cannot load the module: "},
      // Only the last folder is made: a mistyped path makes no folders on the way.
      {"frames in a folder whose parent is missing",
       {"-o", picture, "--frames", (missing / "frames").string()},
       1,
       "cannot create the folder " + (missing / "frames").string() + ": " + noSuchFile},
      {"frames into a FIFO",
       {"-o", picture, "--frames", fifo.string()},
       1,
       "cannot use " + fifo.string() + " as the folder of pictures: it is there, and no folder"},
  };
  for (const FailureCase& failure : cases) {
    fs::remove(picture);
    const auto before = snapshotAll(folder, {"/dev/null", "/dev/zero"});
    // A hang shows as timeout's 124 instead of the exit code.
    std::vector<std::string> command = {"/usr/bin/timeout", "20",    TARNWICK_PROGRAM,
                                        "render",           "--dir", TARNWICK_BUILD_FOLDER};
    command.insert(command.end(), failure.arguments.begin(), failure.arguments.end());
    const ProgramRun run = runProgram(command);
    EXPECT_EQ(run.exitCode, failure.exitCode) << failure.name << ": " << run.err;
    EXPECT_NE(run.err.find(failure.message), std::string::npos) << failure.name << ": " << run.err;
    EXPECT_FALSE(fs::exists(picture)) << failure.name;
    EXPECT_FALSE(fs::exists(missing)) << failure.name;
    // Nothing is damaged and nothing left behind: the FIFO, the devices and the folder as they
    // were.
    EXPECT_EQ(snapshotDifferences(before, snapshotAll(folder, {"/dev/null", "/dev/zero"})), "")
        << failure.name;
  }
}

}  // namespace

namespace {

// A picture written over a symbolic link replaces the link's target and keeps the link, and the
// file it replaces keeps its mode; nothing else in the folder changes and nothing is left behind.
TEST(RenderOutput, ReplacesTheLinksTargetKeepingItsMode) {
  const fs::path folder = scratchFolder();
  fs::create_directory(folder / "pictures");
  { std::ofstream(folder / "pictures" / "old.png") << "an older picture"; }
  fs::permissions(folder / "pictures" / "old.png",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("pictures/old.png", folder / "latest.png");
  auto expected = snapshotAll(folder, {(folder / "pictures" / "old.png").string()});
  const ProgramRun run = runProgram({TARNWICK_PROGRAM, "render", "--dir", TARNWICK_BUILD_FOLDER,
                                     "-o", (folder / "latest.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto after = snapshotAll(folder, {(folder / "pictures" / "old.png").string()});
  const FileSnapshot& picture = after.at((folder / "pictures" / "old.png").string());
  EXPECT_EQ(picture.bytes.substr(1, 3), "PNG");
  expected[(folder / "pictures" / "old.png").string()].bytes = picture.bytes;
  expected["pictures/old.png"].bytes = picture.bytes;  // the same file, as the folder's entry
  EXPECT_EQ(snapshotDifferences(expected, after), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "pictures"), fs::directory_iterator()),
            1);  // no temporary file left beside the picture
}

}  // namespace
