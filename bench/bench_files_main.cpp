// tarnwick_bench_files: writes the benchmark checklists into a host folder, for the Windows
// module's benchmark under Wine, so that it reads the very bytes the Linux benchmarks read.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "bench/bench_files.h"
#include "document/limits.h"
#include "standin/kernel/exit_codes.h"

namespace {

// Puts two checklists built in memory on disk as files. main checks the arguments, makes the
// Checklist folder and hands each text to writeFile. That function prints its own errors and
// returns only success or failure, which main turns into the exit status.
std::string usage() {
  return "Usage: tarnwick_bench_files DIR\n"
         "\n"
         "Writes the benchmark checklists into DIR/Checklist/ (made if missing): capacity.txt, " +
         std::to_string(maxStoredLines) +
         "\n"
         "stored lines at the module's limits, and page.txt, one page of colour-coded items.\n"
         "Exit status: " +
         std::to_string(exitSuccess) + " written, " + std::to_string(exitFailure) +
         " a file could not be written, " + std::to_string(exitUsage) + " a usage error.\n";
}

// Written beside the final name, then renamed over it: a failed write leaves the old file.
bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  // The suffix goes on the whole name, so page.txt is first page.txt.partial in the same folder,
  // and the rename never has to cross file systems.
  const std::filesystem::path partial = path.string() + ".partial";
  {
    // Binary mode keeps the CR LF line ends byte for byte on every platform.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when they are pushed out, so flush before testing the stream;
    // the destructor would drop such an error silently.
    out.flush();
    if (!out) {
      std::fprintf(stderr, "tarnwick_bench_files: cannot write '%s': %s\n",
                   partial.string().c_str(), std::strerror(errno));
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (error) {
    std::fprintf(stderr, "tarnwick_bench_files: cannot rename '%s' to '%s': %s\n",
                 partial.string().c_str(), path.string().c_str(), error.message().c_str());
    std::filesystem::remove(partial, error);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage().c_str(), stdout);
    return exitSuccess;
  }
  // The count is tested first, so argv[1] is read only when it exists. A leading dash is taken as
  // an unknown option, not as a folder name.
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(usage().c_str(), stderr);
    return exitUsage;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Checklist";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Test the error code, not the return value, which is also false when the folder already exists.
  if (error) {
    std::fprintf(stderr, "tarnwick_bench_files: cannot make the folder '%s': %s\n",
                 folder.string().c_str(), error.message().c_str());
    return exitFailure;
  }
  // If the first file fails, the second is not tried; if only the second fails, the first stays in
  // place.
  const bool written = writeFile(folder / capacityChecklistName, checklistAtTheLimits()) &&
                       writeFile(folder / fullPageChecklistName, fullPageChecklist());
  return written ? exitSuccess : exitFailure;
}
