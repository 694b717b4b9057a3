// Standard input on POSIX systems, read like a pipe whatever it is.
#include "tools/authoring/source_file.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/authoring/regular_file.h"

// A path such as /dev/stdin opens the same file as standard input.
bool namesStandardInput(const std::string& path) {
  struct stat named;
  struct stat input;
  return stat(path.c_str(), &named) == 0 && fstat(STDIN_FILENO, &input) == 0 &&
         !S_ISREG(named.st_mode) && input.st_dev == named.st_dev && input.st_ino == named.st_ino;
}

void readStandardInput(size_t limit, SourceFile* source) {
  RegularFile input;
  input.fault = FileFault::none;
  input.handle = STDIN_FILENO;
  source->status = readBounded(&input, limit, &source->bytes, &source->cut, &source->reason)
                       ? SourceStatus::read
                       : SourceStatus::readFailed;
}
