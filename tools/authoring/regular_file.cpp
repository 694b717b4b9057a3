// Reading a whole given file within a limit, on either platform's opening and reading.
#include "tools/authoring/regular_file.h"

bool readBounded(RegularFile* file, size_t limit, std::string* bytes, bool* cut,
                 std::string* reason) {
  char block[16384];
  *cut = false;
  for (;;) {
    // One byte past the limit is asked for, which tells that the file goes on.
    const size_t room = limit + 1 - bytes->size();
    const int64_t count = readSome(file, block, room < sizeof block ? room : sizeof block, reason);
    if (count < 0) {
      return false;
    }
    if (count == 0) {
      return true;
    }
    bytes->append(block, static_cast<size_t>(count));
    if (bytes->size() > limit) {
      bytes->resize(limit);
      *cut = true;
      return true;
    }
  }
}

FileBytes readRegularFile(const std::string& path, size_t limit, bool refuseLonger) {
  FileBytes result;
  RegularFile file = openRegularFile(path);
  if (file.fault != FileFault::none) {
    result.fault = file.fault;
    result.reason = file.reason;
    return result;
  }
  if (!readBounded(&file, limit, &result.bytes, &result.cut, &result.reason)) {
    result.fault = FileFault::readFailed;
  } else if (result.cut && refuseLonger) {
    result.fault = FileFault::tooLarge;
    result.reason = "it is larger than " + std::to_string(limit) + " bytes";
    result.bytes.clear();
  } else {
    result.fault = FileFault::none;
  }
  closeRegularFile(&file);
  return result;
}
