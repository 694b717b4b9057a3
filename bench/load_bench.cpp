// The loader against the cost of merely reading the file, and against the parse a C++ programmer
// would write first, all on one checklist at the capacity limits with CR LF line ends.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/line_floor.h"
#include "document/checklist_document.h"
#include "document/input_stream.h"
#include "document/limits.h"
#include "platform/file.h"

namespace {

// The file in a temporary folder for the run of the program.
class CapacityFile {
 public:
  CapacityFile() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnwick-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder");
    }
    folder_ = pattern;
    path_ = (folder_ / capacityChecklistName).string();
    const std::string bytes = checklistAtTheLimits();
    size_ = bytes.size();
    std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size_));
  }
  ~CapacityFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const char* path() const { return path_.c_str(); }
  int64_t size() const { return static_cast<int64_t>(size_); }

 private:
  std::filesystem::path folder_;
  std::string path_;
  size_t size_ = 0;
};

const CapacityFile& capacityFile() {
  static const CapacityFile file;
  return file;
}

// Whether the shown document is the whole capacity checklist, so that a figure is that of a load
// in full and not of a refusal.
bool holdsTheCapacityChecklist() {
  return storedLineCount(checklistDocument) == maxStoredLines &&
         checklistDocument.lastSection == sectionCapacity - 1;
}

void loadRepeatedly(benchmark::State& state) {
  const CapacityFile& file = capacityFile();
  if (!createDocumentStorage()) {
    state.SkipWithError("no document storage");
    return;
  }
  if (loadChecklist(file.path()) != 0 || !holdsTheCapacityChecklist()) {
    state.SkipWithError("the capacity checklist did not load in full");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(loadChecklist(file.path()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}

// The load as the module makes it, with the line scan the processor runs best.
void BM_LoadChecklist(benchmark::State& state) {
  loadRepeatedly(state);
}
BENCHMARK(BM_LoadChecklist);

// The same load with each line scan forced, so that both can be seen on any processor that runs
// them.
void loadWithLineScan(benchmark::State& state, LineScan scan) {
  const LineScan processors = lineScanInUse();
  if (!useLineScan(scan)) {
    state.SkipWithError("this processor does not run the line scan");
    return;
  }
  loadRepeatedly(state);
  useLineScan(processors);
}

void BM_LoadChecklistAvx2(benchmark::State& state) {
  loadWithLineScan(state, LineScan::avx2);
}
BENCHMARK(BM_LoadChecklistAvx2);

void BM_LoadChecklistSse2(benchmark::State& state) {
  loadWithLineScan(state, LineScan::sse2);
}
BENCHMARK(BM_LoadChecklistSse2);

// Where the load's time goes, in two parts that add up to it: the file work alone, and the parse
// alone. BM_LineFloor is a parse into this layout that does less than any loader must; with
// BM_LoadFileLayer it gives about the least ratio to BM_ReadFloor that a loader of these files can
// reach on this machine.

// The load's own file calls, as it makes them: the open with its check that the file is a plain
// one, the reads up to the size that check gave, and the close.
void BM_LoadFileLayer(benchmark::State& state) {
  const CapacityFile& file = capacityFile();
  static uint8_t buffer[inputStreamBufferSize];
  for (auto _ : state) {
    PlatformFile opened;
    if (!platformOpenFile(file.path(), &opened)) {
      state.SkipWithError("cannot open the capacity checklist");
      return;
    }
    int64_t total = 0;
    for (int32_t count; (count = platformReadFile(&opened, buffer, sizeof buffer)) > 0;) {
      total += count;
    }
    platformCloseFile(&opened);
    benchmark::DoNotOptimize(total);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_LoadFileLayer);

// The load without the file: the same bytes handed over from memory.
void BM_ParseChecklist(benchmark::State& state) {
  const std::string bytes = checklistAtTheLimits();
  if (!createDocumentStorage()) {
    state.SkipWithError("no document storage");
    return;
  }
  const auto parse = [&bytes] {
    InputStream stream;
    openInputStreamOnBytes(&stream, reinterpret_cast<const uint8_t*>(bytes.data()),
                           static_cast<int32_t>(bytes.size()));
    return loadChecklistFromStream(&stream);
  };
  if (parse() != LoadOutcome::loaded || !holdsTheCapacityChecklist()) {
    state.SkipWithError("the capacity checklist did not load in full");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(parse());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseChecklist);

// The same parse with each line scan forced.
void parseWithLineScan(benchmark::State& state, LineScan scan) {
  const LineScan processors = lineScanInUse();
  if (!useLineScan(scan)) {
    state.SkipWithError("this processor does not run the line scan");
    return;
  }
  BM_ParseChecklist(state);
  useLineScan(processors);
}

void BM_ParseChecklistAvx2(benchmark::State& state) {
  parseWithLineScan(state, LineScan::avx2);
}
BENCHMARK(BM_ParseChecklistAvx2);

void BM_ParseChecklistSse2(benchmark::State& state) {
  parseWithLineScan(state, LineScan::sse2);
}
BENCHMARK(BM_ParseChecklistSse2);

void BM_LineFloor(benchmark::State& state) {
  // The bytes at the start of a cache line, the floor's best case.
  alignas(64) static uint8_t bytes[lineFloorCapacity];
  const std::string file = checklistAtTheLimits();
  if (file.size() > sizeof bytes) {
    state.SkipWithError("the capacity checklist does not fit the floor's buffers");
    return;
  }
  std::copy(file.begin(), file.end(), bytes);
  const int count = static_cast<int>(file.size());
  int lines = 0;
  // All but the few lines in the unwalked last bytes, the heading lines among them.
  storeLinesAtTheFloor(bytes, count, &lines);
  if (lines < maxStoredLines + headingPieces - lineFloorSlack() / 16) {
    state.SkipWithError("the floor walk missed lines of the capacity checklist");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(storeLinesAtTheFloor(bytes, count, &lines));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * count);
}
BENCHMARK(BM_LineFloor);

// Open, read to the end, close: what any load of the file costs at least. With `withStat` the open
// is followed by the one fstat that the file layer makes to refuse what is not a regular file.
void readWholeFile(benchmark::State& state, bool withStat) {
  const CapacityFile& file = capacityFile();
  static char buffer[1 << 16];
  for (auto _ : state) {
    int descriptor = open(file.path(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (descriptor < 0 ||
        (withStat && (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)))) {
      state.SkipWithError("cannot open the capacity checklist");
      return;
    }
    ssize_t total = 0;
    for (ssize_t count; (count = read(descriptor, buffer, sizeof buffer)) > 0;) {
      total += count;
    }
    close(descriptor);
    benchmark::DoNotOptimize(total);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_ReadFloor(benchmark::State& state) {
  readWholeFile(state, false);
}
BENCHMARK(BM_ReadFloor);

// The difference to BM_ReadFloor is the price of the regular-file check.
void BM_ReadFloorWithStat(benchmark::State& state) {
  readWholeFile(state, true);
}
BENCHMARK(BM_ReadFloorWithStat);

struct ParsedChecklist {
  std::vector<std::string> lines;
  std::vector<int32_t> sectionFirstLine;
};

void BM_IfstreamGetline(benchmark::State& state) {
  const CapacityFile& file = capacityFile();
  for (auto _ : state) {
    ParsedChecklist parsed;
    std::ifstream in(file.path(), std::ios::binary);
    std::string line;
    for (int heading = 0; heading < headingPieces && std::getline(in, line); ++heading) {
    }
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      if (line.find('_') != std::string::npos) {
        parsed.sectionFirstLine.push_back(static_cast<int32_t>(parsed.lines.size()));
      }
      parsed.lines.push_back(std::move(line));
    }
    benchmark::DoNotOptimize(parsed);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_IfstreamGetline);

}  // namespace
