// Reading a whole given file within a limit, on either platform's opening and reading.
#include "tools/authoring/regular_file.h"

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
