// The Wine bench host: stands where the real host's executable stands, loads Tarnwick.dll and
// times the module's own load and frame against floors made of the same system calls.
//
//   orbiter [--dir DIR] [--module PATH] [--repetitions N]
//
// Each benchmark is timed with QueryPerformanceCounter over as many iterations as fill a
// repetition of at least 50 ms, and its line gives the median of the repetitions, in nanoseconds
// per iteration.
#define TARNWICK_HOST_SIDE  // this program is the host: MFD's members are its own
#include "bench/wine/bench_host.h"
#include "bench/wine/bench_system.h"
#include "bench/wine/frame_calls.h"
#include "display/layout.h"
#include "standin/kernel/exit_codes.h"
#include "standin/kernel/host_constants.h"
#include "standin/wine/command_line.h"
#include "standin/wine/frame.h"
#include "standin/wine/output.h"

// What the compiler needs of a runtime: the base class's pure Redraw slot, and the marker that
// floating-point code is present (the timing's arithmetic).
extern "C" int __cdecl _purecall() {
  // A pure virtual call has no result to give back, so the process ends here with its own exit
  // code instead of returning to the caller.
  ExitProcess(exitBrokenHost);
}
extern "C" int _fltused = 0;

namespace {

// The lower bound of --repetitions; parseOptions refuses anything outside fewestRepetitions to
// repetitionCapacity.
constexpr int fewestRepetitions = 5;
// Sizes the samples array in medianNanoseconds, which does no bounds check of its own and relies
// on parseOptions for it.
constexpr int repetitionCapacity = 99;
// Odd, so the median is one measured sample, samples[4] of nine, not a mean of two.
constexpr int defaultRepetitions = 9;

// Ends in the middle of a sentence: writeUsage appends the repetition limits from the constants,
// so the text cannot drift from what parseOptions accepts.
const char usageHead[] =
    "Usage: orbiter [--dir DIR] [--module PATH] [--repetitions N]\n"
    "\n"
    "The Wine bench host of Tarnwick.dll. It loads the module as the real host does and prints\n"
    "one line per benchmark, NAME MEDIAN_NS, the median over the repetitions of the time of one\n"
    "iteration:\n"
    "  BM_DllLoadChecklist      the load prompt's callback loading Checklist\\capacity.txt\n"
    "  BM_DllReadFloor          CreateFileA, ReadFile to the end and CloseHandle of that file\n"
    "  BM_DllReadFloorWithInfo  the read floor with GetFileInformationByHandle after the open\n"
    "  BM_DllReadFloorWithType  the read floor with GetFileType after the open\n"
    "  BM_DllReadFloorWithBasicInfo  the read floor with GetFileInformationByHandleEx's\n"
    "                           FileBasicInfo (the attributes) after the open\n"
    "  BM_DllRedraw             one frame of Checklist\\page.txt, half checked, into a memory DC\n"
    "  BM_DllRedrawFloor        the same frame's drawing calls made straight from a list\n"
    "\n"
    "--dir DIR          the host's working folder, holding Checklist\\capacity.txt and page.txt\n"
    "                   as tarnwick_bench_files writes them (default: current)\n"
    "--module PATH      the module (default: Tarnwick.dll in the folder above this program)\n"
    "--repetitions N    repetitions per benchmark, ";

void writeUsage(TextWriter& out) {
  out.text(usageHead)
      .number(fewestRepetitions)
      .text(" to ")
      .number(repetitionCapacity)
      .text(" (default ")
      .number(defaultRepetitions)
      .text(")\n")
      .text("A path that begins with \"/\" is a POSIX path, taken on Wine's Z: drive.\n")
      .text("Exit status: ")
      .number(exitSuccess)
      .text(" measured, ")
      .number(exitFailure)
      .text(" the module or a checklist could not be loaded, ")
      .number(exitUsage)
      .text(" a usage error.\n");
}

constexpr int argumentCapacity = 16;
// Filled once by run. Options keeps pointers taken from this array, so its entries must stay valid
// until the paths are resolved.
const char* arguments[argumentCapacity];
char modulePath[pathCapacity];
char folderPath[pathCapacity];

// The bench host is built into a folder of its own below the module's, because it must carry the
// host executable's file name and so cannot lie beside the Wine test host.
bool defaultModulePath(char* path) {
  char own[pathCapacity];
  const DWORD length = GetModuleFileNameA(nullptr, own, pathCapacity);
  // A path that does not fit is cut and reported with a length equal to the buffer size, so that
  // case is refused together with plain failure.
  if (length == 0 || length >= pathCapacity) {
    return false;
  }
  char relative[pathCapacity];
  const char tail[] = "\\..\\Tarnwick.dll";
  // Walks back to just past the last separator. For "C:\b\w\orbiter.exe" folder becomes 7, the
  // first 6 characters "C:\b\w" are copied without their separator, and the tail supplies its own,
  // giving "C:\b\w\..\Tarnwick.dll", which resolves to "C:\b\Tarnwick.dll".
  size_t folder = length;
  while (folder > 0 && own[folder - 1] != '\\' && own[folder - 1] != '/') {
    --folder;
  }
  // Zero means the path has no separator and so no folder to start from. The tail's size counts
  // its terminating zero, so the joined path is terminated by the second copy loop.
  if (folder == 0 || folder + sizeof tail > pathCapacity) {
    return false;
  }
  for (size_t k = 0; k < folder - 1; ++k) {
    relative[k] = own[k];
  }
  for (size_t k = 0; k < sizeof tail; ++k) {
    relative[folder - 1 + k] = tail[k];
  }
  // "<own folder>\..\Tarnwick.dll", made absolute.
  const DWORD written = GetFullPathNameA(relative, pathCapacity, path, nullptr);
  // When the buffer is too small, the call returns the size it needs, not 0, so a result at or
  // above the capacity is a failure too.
  return written > 0 && written < pathCapacity;
}

// Accepts decimal digits only: an empty text, a sign or a blank gives false and leaves *value
// untouched. The caller checks the range.
bool parseCount(const char* text, int* value) {
  int result = 0;
  if (text[0] == '\0') {
    return false;
  }
  for (size_t k = 0; text[k] != '\0'; ++k) {
    // The limit is tested before the next digit is added, so the largest possible result is 1000 *
    // 10 + 9 = 10009 and the multiplication cannot overflow.
    if (text[k] < '0' || text[k] > '9' || result > 1000) {
      return false;
    }
    result = result * 10 + (text[k] - '0');
  }
  *value = result;
  return true;
}

// The choices from the command line. A null folder means stay in the current one, and a null
// module means use defaultModulePath.
struct Options {
  const char* folder;
  const char* module;
  int repetitions;
  bool help;
};

// Gives false, with a message on standard error, for anything it does not know.
bool parseOptions(int count, Options* options) {
  for (int k = 1; k < count; ++k) {
    const char* argument = arguments[k];
    if (textEqual(argument, "--help") || textEqual(argument, "-h")) {
      // Parsing goes on after a help request, so a bad argument later on the line still ends in a
      // usage error.
      options->help = true;
      continue;
    }
    const bool takesValue = textEqual(argument, "--dir") || textEqual(argument, "--module") ||
                            textEqual(argument, "--repetitions");
    if (!takesValue) {
      errorOut.text("orbiter: unknown argument '").text(argument).text("' (see --help)").line();
      return false;
    }
    // Must come before the ++k below, which would otherwise step past the last argument.
    if (k + 1 == count) {
      errorOut.text("orbiter: ").text(argument).text(" needs a value").line();
      return false;
    }
    // Consumes the value so that the loop does not read it as an option. When an option is
    // repeated, the last value wins.
    const char* value = arguments[++k];
    if (textEqual(argument, "--dir")) {
      options->folder = value;
    } else if (textEqual(argument, "--module")) {
      options->module = value;
    } else if (!parseCount(value, &options->repetitions) ||
               options->repetitions < fewestRepetitions ||
               options->repetitions > repetitionCapacity) {
      errorOut.text("orbiter: --repetitions must be a number from ")
          .number(fewestRepetitions)
          .text(" to ")
          .number(repetitionCapacity)
          .line();
      return false;
    }
  }
  return true;
}

// ---- Timing --------------------------------------------------------------------------------

typedef void (*Body)(int iterations);

// Set by run before the first measurement; the timing divides by it. A counter of 10,000,000 ticks
// per second gives 0.01.
double ticksPerNanosecond = 0.0;

// Reads the counter once around the whole batch, so its cost is spread over the iterations. At
// 0.01 ticks per nanosecond, 600,000 ticks over 1,000 iterations are 60,000 ns each.
double nanosecondsPerIteration(Body body, int iterations) {
  int64_t start = 0;
  int64_t end = 0;
  QueryPerformanceCounter(&start);
  body(iterations);
  QueryPerformanceCounter(&end);
  return static_cast<double>(end - start) / ticksPerNanosecond / iterations;
}

constexpr double repetitionNanoseconds = 50e6;

// Doubles the iterations until one repetition lasts long enough for the counter's resolution and
// the scheduler's noise, then gives the median of the repetitions.
double medianNanoseconds(Body body, int repetitions) {
  body(1);  // the first call pays for cold caches and page faults
  int iterations = 1;
  // Multiplying by the iterations turns the figure back into the batch's total time. A body of
  // 1,000 ns stops at 65,536 iterations (65.5 ms), since 32,768 take only 32.8 ms. The cap of 2^24
  // ends the doubling for very short bodies, and these trial runs are not counted as samples.
  while (iterations < (1 << 24) &&
         nanosecondsPerIteration(body, iterations) * iterations < repetitionNanoseconds) {
    iterations *= 2;
  }
  double samples[repetitionCapacity];
  for (int r = 0; r < repetitions; ++r) {
    const double sample = nanosecondsPerIteration(body, iterations);
    // Inserts each sample in its place, so samples[0] to samples[r] are in ascending order after
    // every round and the median can be read by index.
    int k = r;
    for (; k > 0 && samples[k - 1] > sample; --k) {
      samples[k] = samples[k - 1];
    }
    samples[k] = sample;
  }
  // Nine samples give samples[4]; ten give the mean of samples[4] and samples[5].
  return repetitions % 2 == 1 ? samples[repetitions / 2]
                              : (samples[repetitions / 2 - 1] + samples[repetitions / 2]) / 2.0;
}

// Adding a half before the cast rounds to the nearest whole nanosecond: 1234.6 prints as 1235. The
// figure must fit 32 bits, which allows about 2.1 seconds per iteration.
void printFigure(const char* name, double nanoseconds) {
  traceOut.text(name).character(' ').number(static_cast<int32_t>(nanoseconds + 0.5)).line();
}

// ---- The benchmarks --------------------------------------------------------------------------

// The display the layout is drawn for, as the Linux redraw benchmark opens it.
constexpr DWORD displaySize = layoutDisplayWidth;
// As many items of the page as the Linux redraw benchmark checks (bench/bench_files.h).
constexpr int checkedItems = 7;

// What the benchmark bodies work on. A Body receives only its iteration count, so everything else
// reaches it through this one object: startModule fills module and display, then runBenchmarks
// fills the frame and its recorded calls.
struct Session {
  HINSTANCE module;
  MFD* display;
  Frame frame;
  FrameCalls frameCalls;
  const char* lastTitle;
};

Session session;

// The load prompt's entries; the callback takes a writable text.
char capacityEntry[] = "capacity.txt";
char pageEntry[] = "page.txt";
// Relative to the current folder, which run sets from --dir before anything opens the file.
const char capacityPath[] = "Checklist\\capacity.txt";

constexpr DWORD readBufferSize = 1 << 16;
uint8_t readBuffer[readBufferSize];

// Calls the callback that the module handed to oapiOpenInputBox, as a host does when the pilot
// confirms the box. The box stays recorded, so one opening serves every later load; startModule
// must have succeeded first.
bool answerLoadPrompt(char* entry) {
  return benchHost::inputBox.callback(&benchHost::inputBox, entry, benchHost::inputBox.userData);
}

// Ignores the result, because runBenchmarks has already made the same load once and stopped if it
// failed.
void loadChecklistBody(int iterations) {
  for (int k = 0; k < iterations; ++k) {
    answerLoadPrompt(capacityEntry);
  }
}

HANDLE openCapacityFile() {
  return CreateFileA(capacityPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A successful read of zero bytes marks the end of the file, so a file that is not empty takes at
// least two calls. A failed read ends the loop as well.
void readToEnd(HANDLE file) {
  DWORD read = 0;
  while (ReadFile(file, readBuffer, readBufferSize, &read, nullptr) != 0 && read > 0) {
  }
}

void readFloorBody(int iterations) {
  for (int k = 0; k < iterations; ++k) {
    HANDLE file = openCapacityFile();
    readToEnd(file);
    CloseHandle(file);
  }
}

// Differs from readFloorBody by one call, so the difference between their figures is what that
// call costs. The two bodies below follow the same pattern.
void readFloorWithInfoBody(int iterations) {
  for (int k = 0; k < iterations; ++k) {
    HANDLE file = openCapacityFile();
    BY_HANDLE_FILE_INFORMATION information;
    GetFileInformationByHandle(file, &information);
    readToEnd(file);
    CloseHandle(file);
  }
}

void readFloorWithTypeBody(int iterations) {
  for (int k = 0; k < iterations; ++k) {
    HANDLE file = openCapacityFile();
    GetFileType(file);
    readToEnd(file);
    CloseHandle(file);
  }
}

void readFloorWithBasicInfoBody(int iterations) {
  for (int k = 0; k < iterations; ++k) {
    HANDLE file = openCapacityFile();
    FILE_BASIC_INFO information;
    GetFileInformationByHandleEx(file, FileBasicInfo, &information, sizeof information);
    readToEnd(file);
    CloseHandle(file);
  }
}

void redrawBody(int iterations) {
  for (int k = 0; k < iterations; ++k) {
    session.display->Redraw(session.frame.dc);
  }
}

void redrawFloorBody(int iterations) {
  for (int k = 0; k < iterations; ++k) {
    // Title is this program's own code and draws through its own imports, so the recorders in the
    // module's import table do not see its calls. It is made here separately from the list.
    session.display->Title(session.frame.dc, frameTitle);
    replayFrameCalls(session.frame.dc, session.frameCalls);
  }
}

// Brings the module up in the order a host does: load, initialise, open a display, then press the
// load key. Each step depends on what the one before left in benchHost or session.
bool startModule(const char* path) {
  typedef void (*InitEntry)(HINSTANCE);
  session.module = loadLibrarySayingWhy(path, "orbiter: cannot load the module");
  if (session.module == nullptr) {
    return false;
  }
  const InitEntry init = reinterpret_cast<InitEntry>(GetProcAddress(session.module, "opcDLLInit"));
  if (init == nullptr) {
    errorOut.text("orbiter: ").text(path).text(" has no opcDLLInit").line();
    return false;
  }
  init(session.module);
  if (!benchHost::mode.registered) {
    errorOut.text("orbiter: the module registered no display mode").line();
    return false;
  }
  // Width and height travel in the two 16-bit halves of one parameter. They are equal here, so it
  // does not matter which half is which. The result carries the new object's address.
  const MODE_RESULT display = benchHost::mode.procedure(
      modeMessageOpened, 0, displaySize << 16 | displaySize, static_cast<LPARAM>(vesselStandIn));
  session.display = reinterpret_cast<MFD*>(display);
  // The order of the tests matters: the display must exist before it gets the key, and the input
  // box is open only once the module has handled that key.
  if (session.display == nullptr ||
      !session.display->ConsumeKeyBuffered(controlFor(PilotAction::loadChecklist).keyCode) ||
      !benchHost::inputBox.open) {
    errorOut.text("orbiter: the module opened no display or no load prompt").line();
    return false;
  }
  return true;
}

bool loadEntry(char* entry) {
  if (!answerLoadPrompt(entry)) {
    errorOut.text("orbiter: the module cannot load Checklist\\")
        .text(entry)
        .text(" (run tarnwick_bench_files DIR first)")
        .line();
    return false;
  }
  return true;
}

int runBenchmarks(int repetitions) {
  if (!loadEntry(capacityEntry)) {
    return exitFailure;
  }
  // The read floors do not check their handle, so a file that cannot be opened has to be caught
  // here, before a meaningless time is printed.
  HANDLE probe = openCapacityFile();
  if (probe == INVALID_HANDLE_VALUE) {
    errorOut.text("orbiter: cannot open ").text(capacityPath).line();
    return exitFailure;
  }
  CloseHandle(probe);
  printFigure("BM_DllLoadChecklist", medianNanoseconds(&loadChecklistBody, repetitions));
  printFigure("BM_DllReadFloor", medianNanoseconds(&readFloorBody, repetitions));
  // What the check that a name is a plain file costs per load, by the call that makes it.
  printFigure("BM_DllReadFloorWithInfo", medianNanoseconds(&readFloorWithInfoBody, repetitions));
  printFigure("BM_DllReadFloorWithType", medianNanoseconds(&readFloorWithTypeBody, repetitions));
  printFigure("BM_DllReadFloorWithBasicInfo",
              medianNanoseconds(&readFloorWithBasicInfoBody, repetitions));
  // Replaces the capacity checklist only after the load and read figures are done; the frames
  // below are drawn from this page.
  if (!loadEntry(pageEntry)) {
    return exitFailure;
  }
  // The items are checked before the recording, so the recorded list and the timed redraws draw
  // the same state.
  for (int k = 0; k < checkedItems; ++k) {
    session.display->ConsumeKeyBuffered(controlFor(PilotAction::checkItem).keyCode);
  }
  if (!createFrame(&session.frame)) {
    return exitFailure;
  }
  // The module's imports point at gdi32 again when this returns, so the redraw timed below makes
  // the real calls and not the recorders'.
  if (!recordFrameCalls(session.module, session.display, session.frame.dc, &session.frameCalls)) {
    return exitFailure;
  }
  printFigure("BM_DllRedraw", medianNanoseconds(&redrawBody, repetitions));
  printFigure("BM_DllRedrawFloor", medianNanoseconds(&redrawFloorBody, repetitions));
  // The number of calls in the list; those made by Title are not among them.
  traceOut.text("# frame calls ").number(session.frameCalls.count).line();
  destroyFrame(&session.frame);
  return exitSuccess;
}

int run() {
  const int count = splitCommandLine(GetCommandLineA(), arguments, argumentCapacity);
  Options options = {nullptr, nullptr, defaultRepetitions, false};
  if (!parseOptions(count, &options)) {
    return exitUsage;
  }
  if (options.help) {
    writeUsage(traceOut);
    return exitSuccess;
  }
  // Resolved before the change of folder below, so that --dir cannot alter what a relative
  // --module path means.
  if (options.module != nullptr ? !absolutePath(options.module, modulePath)
                                : !defaultModulePath(modulePath)) {
    errorOut.text("orbiter: cannot resolve the module path").line();
    return exitUsage;
  }
  if (options.folder != nullptr &&
      (!absolutePath(options.folder, folderPath) || SetCurrentDirectoryA(folderPath) == 0)) {
    errorOut.text("orbiter: cannot enter the folder '").text(options.folder).text("'").line();
    return exitUsage;
  }
  int64_t frequency = 0;
  if (QueryPerformanceFrequency(&frequency) == 0 || frequency <= 0) {
    errorOut.text("orbiter: the system has no performance counter").line();
    return exitFailure;
  }
  ticksPerNanosecond = static_cast<double>(frequency) / 1e9;
  if (!startModule(modulePath)) {
    return exitFailure;
  }
  return runBenchmarks(options.repetitions);
}

}  // namespace

// The program's entry point, with no runtime start-up code around run. ExitProcess does not
// return, so the output has to be flushed before it.
extern "C" void SYSTEM_CALL benchEntry() {
  const int exitCode = run();
  flushOutput();
  ExitProcess(static_cast<UINT>(exitCode));
}
