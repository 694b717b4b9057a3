// The tools' one way to open and read a given file: what it refuses, what it reads, and the faults
// injected through the module's table of file calls, which reach it as they reach the module.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/file_calls.h"
#include "tests/support/program_run.h"
#include "tools/authoring/regular_file.h"

namespace {

namespace fs = std::filesystem;

// Rows fill this by position: {0, EIO, false} lets the open through and fails every read. An empty
// pair of braces takes the defaults, and both calls then pass straight on.
struct Faults {
  int openError = 0;  // the errno an open fails with; 0 for none
  int readError = 0;  // the errno every read fails with; 0 for none
  bool oneByteReads = false;
};
// Global because the table holds plain function pointers, which cannot carry a row's settings.
Faults faults;

int faultyOpen(const char* path, int flags) {
  if (faults.openError != 0) {
    errno = faults.openError;
    return -1;
  }
  // Goes to the system table, not to posixFileCalls, whose entry is this very function during the
  // test and would call itself without end.
  return posixSystemFileCalls.openFile(path, flags);
}

ssize_t faultyRead(int descriptor, void* buffer, size_t capacity) {
  if (faults.readError != 0) {
    errno = faults.readError;
    return -1;
  }
  // Asking for one byte forces short reads, so the ten-byte file arrives whole only if the reader
  // goes on until the end of the file.
  return posixSystemFileCalls.readFile(descriptor, buffer, faults.oneByteReads ? 1 : capacity);
}

// `bytes` and `cut` are compared only in rows that expect no fault; in the others their values
// have no effect.
struct ReadCase {
  const char* name;
  std::string path;
  Faults faults;
  size_t limit;
  // Decides what happens past the limit. For ten bytes and a limit of 4, true gives tooLarge,
  // false gives "0123" with `cut` set. A limit of exactly 10 is not past it.
  bool refuseLonger;
  FileFault fault;
  std::string reason;  // a part of it
  std::string bytes;
  bool cut;
};

TEST(RegularFile, OpensOnlyARegularFileAtOnceAndReadsWithinTheLimit) {
  const fs::path folder = scratchFolder();
  const std::string file = (folder / "file.txt").string();
  std::ofstream(file, std::ios::binary) << "0123456789";
  const std::string fifo = (folder / "fifo").string();
  // No writer ever opens this FIFO, so a blocking open for reading would hang the test here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const ReadCase cases[] = {
      {"a regular file", file, {}, 100, true, FileFault::none, "", "0123456789", false},
      {"read one byte at a time",
       file,
       {0, 0, true},
       100,
       true,
       FileFault::none,
       "",
       "0123456789",
       false},
      {"cut at the limit", file, {}, 4, false, FileFault::none, "", "0123", true},
      {"refused past the limit",
       file,
       {},
       4,
       true,
       FileFault::tooLarge,
       "larger than 4 bytes",
       "",
       true},
      {"exactly the limit", file, {}, 10, true, FileFault::none, "", "0123456789", false},
      {"missing",
       (folder / "missing").string(),
       {},
       100,
       true,
       FileFault::missing,
       strerror(ENOENT),
       "",
       false},
      {"a folder", folder.string(), {}, 100, true, FileFault::folder, "it is a folder", "", false},
      {"a FIFO without a writer",
       fifo,
       {},
       100,
       true,
       FileFault::notRegular,
       "it is a FIFO (named pipe), not a regular file",
       "",
       false},
      {"an endless device",
       "/dev/zero",
       {},
       100,
       true,
       FileFault::notRegular,
       "it is a character device, not a regular file",
       "",
       false},
      {"an open refused",
       file,
       {EACCES, 0, false},
       100,
       true,
       FileFault::cannotOpen,
       strerror(EACCES),
       "",
       false},
      {"a read that fails",
       file,
       {0, EIO, false},
       100,
       true,
       FileFault::readFailed,
       strerror(EIO),
       "",
       false},
  };
  // Only two entries are replaced below; the rest of the table stays as it was.
  const PosixFileCalls saved = posixFileCalls;
  posixFileCalls.openFile = faultyOpen;
  posixFileCalls.readFile = faultyRead;
  for (const ReadCase& test : cases) {
    // Must be set before the read, as the replaced calls look at it each time they run.
    faults = test.faults;
    const FileBytes read = readRegularFile(test.path, test.limit, test.refuseLonger);
    EXPECT_EQ(read.fault, test.fault) << test.name;
    EXPECT_NE(read.reason.find(test.reason), std::string::npos) << test.name << ": " << read.reason;
    if (test.fault == FileFault::none) {
      EXPECT_EQ(read.bytes, test.bytes) << test.name;
      EXPECT_EQ(read.cut, test.cut) << test.name;
    }
  }
  // Later tests in this process need the former table. The loop uses EXPECT, as a failed ASSERT
  // would return before this line.
  posixFileCalls = saved;
}

}  // namespace
