// Reading an author's file: a named file through the tools' one bounded opening, standard input
// through the platform's own reading.
#include "tools/authoring/source_file.h"

#include "tools/authoring/regular_file.h"

namespace {

SourceStatus statusOf(FileFault fault) {
  switch (fault) {
    case FileFault::none:
      return SourceStatus::read;
    case FileFault::notRegular:
      return SourceStatus::notRegular;
    case FileFault::readFailed:
      return SourceStatus::readFailed;
    default:
      return SourceStatus::cannotOpen;
  }
}

}  // namespace

SourceFile readSourceFile(const std::string& path, size_t limit) {
  SourceFile source;
  if (path == standardInputName || namesStandardInput(path)) {
    readStandardInput(limit, &source);
    return source;
  }
  FileBytes file = readRegularFile(path, limit, false);
  source.status = statusOf(file.fault);
  source.reason = std::move(file.reason);
  source.bytes = std::move(file.bytes);
  source.cut = file.cut;
  return source;
}
