// The Wine test host: a console program that stands where the real host's executable stands. It
// exports the host interface (the module finds it in whatever executable loaded it), loads
// Tarnwick.dll with LoadLibraryA and drives it through a real memory device context.
//
//   orbiter trace [--dir DIR] [--module PATH] [--host legacy|current] [--frames DIR] ACTION...
//   orbiter cycles [--dir DIR] [--module PATH] N
//   orbiter probe PATH
//
// `trace` speaks the contract of the Linux stand-in's `tarnwick trace` line for line; `cycles`
// loads and frees the module N times and reports the process's memory; `probe` loads and frees
// the runtime probe DLL and prints the steps it noted.
#include "standin/kernel/exit_codes.h"
#include "standin/wine/actions.h"
#include "standin/wine/command_line.h"
#include "standin/wine/frame.h"
#include "standin/wine/output.h"
#include "standin/wine/system.h"
#include "standin/wine/wine_host.h"

// What the compiler needs of a runtime: the base class's pure Redraw slot and the deleting
// destructors of the host's own objects.
extern "C" int __cdecl _purecall() {
  // Ends the process, since a pure virtual call has no function body to go on to.
  ExitProcess(exitBrokenHost);
}
// Both forms of delete below free to this same process heap, so a block can go through whichever
// one the compiler picks.
void* operator new(size_t bytes) {
  return HeapAlloc(GetProcessHeap(), 0, bytes);
}
void operator delete(void* block) noexcept {
  HeapFree(GetProcessHeap(), 0, block);
}
// The size is not needed: HeapFree finds the block by its address.
void operator delete(void* block, size_t) noexcept {
  HeapFree(GetProcessHeap(), 0, block);
}

namespace {

const char usageHead[] =
    "Usage: orbiter trace [--dir DIR] [--module PATH] [--host legacy|current] [--frames DIR]\n"
    "                     ACTION...\n"
    "       orbiter cycles [--dir DIR] [--module PATH] N\n"
    "       orbiter probe PATH\n"
    "\n"
    "The Wine test host of Tarnwick.dll. It exports the host interface, loads the module\n"
    "with LoadLibraryA and draws its frames into a memory device context.\n"
    "\n"
    "trace    Load the module, perform the actions and print every call it makes into the host,\n"
    "         as `tarnwick trace` does. --frames writes each redraw as DIR\\frame-K.bmp.\n"
    "cycles   Load and free the module N times, each time opening, drawing and closing a display,\n"
    "         then print the process's heap count and committed private bytes after the first\n"
    "         ten cycles and after the last, and the most blocks a counting test build of the\n"
    "         module noted as left allocated at its exit (TARNWICK_BLOCKS_LEFT).\n"
    "probe    Load and free the runtime probe DLL at PATH and print the steps it noted in the\n"
    "         environment variable TARNWICK_RUNTIME_PROBE.\n"
    "\n"
    "--dir DIR      the host's working folder, under which Checklist\\ lies (default: current)\n"
    "--module PATH  the module (default: Tarnwick.dll beside this program)\n"
    "--host legacy|current  how the host drives the module (trace only): legacy, opcDLLInit\n"
    "               after loading, message 1 and Redraw with a device context (the default);\n"
    "               or current, as today's host does: the module started from inside InitLib,\n"
    "               messages 4 then 1, dynamic_cast<MFD2*> through msvcrt.dll, and Update with\n"
    "               a Sketchpad for an MFD2, nothing drawn for any other display\n"
    "A path that begins with \"/\" is a POSIX path, taken on Wine's Z: drive.\n"
    "\n";
// The actions' lines (standin/kernel/actions.h) stand between the two.
void writeUsageTail(TextWriter& out) {
  out.text("Exit status: ")
      .number(exitSuccess)
      .text(" done; ")
      .number(exitUsage)
      .text(
          " a malformed command line or action, an unknown display, input: with\n"
          "no input box open, or a module that cannot be loaded; ")
      .number(exitBrokenHost)
      .text(
          " a module that broke the host's base\n"
          "(a display object not 8-byte aligned, or guard bytes of a variant's base "
          "overwritten).\n");
}

// The most load-and-free cycles one `cycles` run makes.
constexpr int64_t mostCycles = 100000000;

// The command line's words.
constexpr int argumentCapacity = 4096;
// Points into splitCommandLine's static buffer. The options and positional arguments are taken
// from here, so the line must not be split a second time while they are in use.
const char* arguments[argumentCapacity];

// Replaces this program's file name with the module's: "C:\x\orbiter.exe" gives folder = 5 and
// "C:\x\Tarnwick.dll".
bool defaultModulePath(char* path) {
  const DWORD length = GetModuleFileNameA(nullptr, path, pathCapacity);
  // 0 is a failure; a length equal to the capacity means the path was cut short.
  if (length == 0 || length >= pathCapacity) {
    return false;
  }
  size_t folder = length;
  while (folder > 0 && path[folder - 1] != '\\' && path[folder - 1] != '/') {
    --folder;
  }
  const char name[] = "Tarnwick.dll";
  // sizeof counts the terminator, which the loop below copies along with the name.
  if (folder + sizeof name > pathCapacity) {
    return false;
  }
  for (size_t k = 0; k < sizeof name; ++k) {
    path[folder + k] = name[k];
  }
  return true;
}

// A null pointer means that the option was not given. `positional` is as long as `arguments`, so
// it has room for every word.
struct Options {
  const char* folder;
  const char* module;
  const char* host;
  const char* frames;
  const char* positional[argumentCapacity];
  int positionalCount;
  bool help;
};

// Static storage starts zeroed, and parseOptions relies on that for the null pointers and the
// count of 0.
Options options;
// hostEntry goes straight to run() without running any constructors, so this array must be
// complete when the program is loaded. The attribute makes the compiler reject an initialiser that
// would need code at start-up.
[[clang::require_constant_initialization]] Action actions[argumentCapacity];
char modulePath[pathCapacity];
char folderPath[pathCapacity];
char framesPath[pathCapacity];

bool startsWith(const char* text, const char* prefix) {
  for (size_t k = 0; prefix[k] != '\0'; ++k) {
    if (text[k] != prefix[k]) {
      return false;
    }
  }
  return true;
}

// Options may stand anywhere among the positional arguments, until "--". --host and --frames only
// for `trace`.
bool parseOptions(int count, bool traceOptions) {
  // Runs parallel to `targets`, and the order matters: the loop below offers only the first two
  // names unless traceOptions is set.
  const char* const named[] = {"--dir", "--module", "--host", "--frames"};
  const char** targets[] = {&options.folder, &options.module, &options.host, &options.frames};
  bool optionsEnded = false;
  // Words 0 and 1 are the program and the command.
  for (int k = 2; k < count; ++k) {
    const char* argument = arguments[k];
    // A lone "-" counts as a positional argument.
    if (optionsEnded || argument[0] != '-' || argument[1] == '\0') {
      options.positional[options.positionalCount++] = argument;
      continue;
    }
    if (textEqual(argument, "--")) {
      optionsEnded = true;
      continue;
    }
    if (textEqual(argument, "--help") || textEqual(argument, "-h")) {
      // Parsing goes on, so a later unknown option still makes the command fail instead of showing
      // the help.
      options.help = true;
      continue;
    }
    bool known = false;
    for (int n = 0; n < (traceOptions ? 4 : 2) && !known; ++n) {
      // With "--dir=X" the '=' stands at index 5 and the value is "X"; "--directory" has another
      // character there and stays unknown.
      const size_t length = textLength(named[n]);
      if (textEqual(argument, named[n])) {
        // The next word is taken as the value whatever it looks like, even if it begins with '-'.
        // An option given twice keeps its last value.
        if (k + 1 == count) {
          errorOut.text("orbiter: ").text(named[n]).text(" needs a value").line();
          return false;
        }
        *targets[n] = arguments[++k];
        known = true;
      } else if (startsWith(argument, named[n]) && argument[length] == '=') {
        *targets[n] = argument + length + 1;
        known = true;
      }
    }
    if (!known) {
      errorOut.text("orbiter: unknown option '").text(argument).text("' (see --help)").line();
      return false;
    }
  }
  return true;
}

// Resolves the module and frame paths, then enters the working folder.
bool prepareSession() {
  if (options.module != nullptr ? !absolutePath(options.module, modulePath)
                                : !defaultModulePath(modulePath)) {
    errorOut.text("orbiter: cannot resolve the module path").line();
    return false;
  }
  if (options.frames != nullptr && !absolutePath(options.frames, framesPath)) {
    errorOut.text("orbiter: cannot resolve the frame folder '")
        .text(options.frames)
        .text("'")
        .line();
    return false;
  }
  // Comes last because the steps above resolve relative paths against the folder the program was
  // started in.
  if (options.folder != nullptr &&
      (!absolutePath(options.folder, folderPath) || SetCurrentDirectoryA(folderPath) == 0)) {
    errorOut.text("orbiter: cannot enter the folder '").text(options.folder).text("'").line();
    return false;
  }
  return true;
}

// The session, then the frame the module draws into, and whether its calls are traced.
bool startSession(Frame* frame, bool recording) {
  // After false the callers return without destroyFrame, so a frame needs destroying only once
  // this function has succeeded.
  if (!prepareSession() || !createFrame(frame)) {
    return false;
  }
  wineHost::setRecording(recording);
  return true;
}

void writeUsage(TextWriter& out) {
  out.text(usageHead);
  writeActionHelp(out);
  writeUsageTail(out);
}

int runTrace() {
  // Every action is parsed before the module is loaded, so a malformed one ends the run before any
  // other has been performed.
  for (int k = 0; k < options.positionalCount; ++k) {
    ActionError error;
    if (!parseAction(options.positional[k], &actions[k], &error)) {
      errorOut.text("orbiter trace: ");
      writeActionError(errorOut, options.positional[k], error);
      errorOut.line();
      return exitUsage;
    }
  }
  // Stays legacy when --host is not given.
  HostStyle style = HostStyle::legacy;
  if (options.host != nullptr && !parseHostStyle(options.host, &style)) {
    errorOut.text("orbiter trace: --host is legacy or current, not '")
        .text(options.host)
        .text("'")
        .line();
    return exitUsage;
  }
  // Set before loadModule because the style also covers how the module is started, not just how it
  // is drawn.
  wineHost::setStyle(style);
  Frame frame;
  if (!startSession(&frame, true)) {
    return exitUsage;
  }
  // The result if the module cannot be loaded; otherwise runWineActions replaces it.
  int exitCode = exitUsage;
  if (wineHost::loadModule(modulePath)) {
    exitCode = runWineActions(actions, options.positionalCount, &frame,
                              options.frames != nullptr ? framesPath : nullptr);
    // Reached whatever exit code the actions gave, so a stopped run still unloads the module
    // before the frame is destroyed.
    wineHost::unloadModule();
  }
  destroyFrame(&frame);
  return exitCode;
}

struct MemorySample {
  uint32_t heaps;
  uint64_t committedPrivate;
};

// Walks the address space region by region from address 0 and adds up the committed private ones.
// Mapped files and loaded images have other region types and are left out.
MemorySample sampleMemory() {
  // With no array to fill, GetProcessHeaps just returns the number of heaps.
  MemorySample sample{GetProcessHeaps(0, nullptr), 0};
  const uint8_t* address = nullptr;
  MEMORY_BASIC_INFORMATION region;
  // VirtualQuery returns 0 for an address above the range a process can use, which ends the walk.
  while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
      sample.committedPrivate += region.RegionSize;
    }
    const uint8_t* next = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize;
    // Ends the walk if the address would wrap round instead of growing.
    if (next <= address) {
      break;
    }
    address = next;
  }
  return sample;
}

// A counting test build of the module notes in the environment how many of its blocks were still
// allocated when its exit had run; -1 when the module noted nothing.
constexpr char blocksLeftVariable[] = "TARNWICK_BLOCKS_LEFT";

// Accepts digits only: "128" is built up as 1, 12, 128, while "-3" or an unset variable gives -1.
int64_t blocksLeftNoted() {
  char digits[16];
  const DWORD length = GetEnvironmentVariableA(blocksLeftVariable, digits, sizeof digits);
  // When the value does not fit, the returned length is the size needed, so it is refused too. At
  // most 15 digits get through, which int64_t holds.
  if (length == 0 || length >= sizeof digits) {
    return -1;
  }
  int64_t blocks = 0;
  for (DWORD k = 0; k < length; ++k) {
    if (digits[k] < '0' || digits[k] > '9') {
      return -1;
    }
    blocks = blocks * 10 + (digits[k] - '0');
  }
  return blocks;
}

// One attach/detach cycle: load, open a display, draw it, close it, free the module.
bool cycleOnce(Frame* frame) {
  // Clears the previous cycle's note; otherwise a module that notes nothing would seem to repeat
  // the old count.
  SetEnvironmentVariableA(blocksLeftVariable, nullptr);
  if (!wineHost::loadModule(modulePath)) {
    return false;
  }
  // Without a mode or a display the cycle still counts as done: the module has been loaded and is
  // unloaded below. Only a failed load gives false.
  if (wineHost::hasMode()) {
    const int display = wineHost::openDisplay(frameSize, frameSize);
    if (display >= 0) {
      clearFrame(frame);
      wineHost::redraw(display, frame->dc);
      wineHost::closeDisplay(display);
    }
  }
  wineHost::unloadModule();
  return true;
}

int runCycles() {
  int64_t cycles = 0;
  if (options.positionalCount != 1) {
    errorOut.text("orbiter cycles: give the number of cycles, N").line();
    return exitUsage;
  }
  const char* written = options.positional[0];
  for (size_t k = 0; written[k] != '\0'; ++k) {
    // The size test comes before the multiplication, so however many digits are given, `cycles`
    // stays near 1000000009 at most and cannot overflow.
    if (written[k] < '0' || written[k] > '9' || cycles > mostCycles) {
      cycles = -1;
      break;
    }
    cycles = cycles * 10 + (written[k] - '0');
  }
  // Also catches an empty argument, which leaves 0, and the -1 set above.
  if (cycles < 1 || cycles > mostCycles) {
    errorOut.text("orbiter cycles: N must be a number from 1 to ").number(mostCycles).line();
    return exitUsage;
  }
  Frame frame;
  if (!startSession(&frame, false)) {
    return exitUsage;
  }
  // The first sample waits for ten cycles, so that memory taken once in the early ones does not
  // look like growth.
  constexpr int64_t warmUp = 10;
  MemorySample before{};
  int64_t mostBlocksLeft = -1;
  for (int64_t k = 0; k < cycles; ++k) {
    if (!cycleOnce(&frame)) {
      // startSession made the frame, so this early way out has to release it as well.
      destroyFrame(&frame);
      return exitUsage;
    }
    const int64_t blocksLeft = blocksLeftNoted();
    // Keeps the worst cycle, not the last. It stays -1 only if no cycle gave a readable count.
    mostBlocksLeft = blocksLeft > mostBlocksLeft ? blocksLeft : mostBlocksLeft;
    // With N = 3 the first sample is taken after the third cycle; with N = 50, after the tenth.
    if (k + 1 == (cycles < warmUp ? cycles : warmUp)) {
      before = sampleMemory();
    }
  }
  // Taken before destroyFrame, so the frame's own memory is in both samples and cancels out.
  const MemorySample after = sampleMemory();
  destroyFrame(&frame);
  traceOut.text("cycles ").number(cycles).line();
  traceOut.text("heaps ")
      .unsignedNumber(before.heaps)
      .character(' ')
      .unsignedNumber(after.heaps)
      .line();
  traceOut.text("committed ")
      .unsignedNumber(before.committedPrivate)
      .character(' ')
      .unsignedNumber(after.committedPrivate)
      .line();
  traceOut.text("blocks left ");
  if (mostBlocksLeft < 0) {
    traceOut.text("unreported").line();
  } else {
    traceOut.number(mostBlocksLeft).line();
  }
  return exitSuccess;
}

// The probe notes its steps in the environment, which outlives it.
int runProbe() {
  // The count is tested first, so positional[0] is read only when it exists. The probe's path
  // borrows the modulePath buffer, which no other step of this command uses.
  if (options.positionalCount != 1 || !absolutePath(options.positional[0], modulePath)) {
    errorOut.text("orbiter probe: give the path of the probe DLL").line();
    return exitUsage;
  }
  HINSTANCE probe = loadLibrarySayingWhy(modulePath, "orbiter probe: cannot load");
  if (probe == nullptr) {
    return exitUsage;
  }
  // Unloading comes before the variable is read, so steps noted while the DLL is being freed are
  // printed too.
  FreeLibrary(probe);
  char steps[256];
  const DWORD length = GetEnvironmentVariableA("TARNWICK_RUNTIME_PROBE", steps, sizeof steps);
  // An unset variable or one too long for the buffer prints "steps " with nothing after it; in the
  // second case the contents of `steps` are not to be relied on.
  traceOut.text("steps ").bytes(steps, length < sizeof steps ? length : 0).line();
  return exitSuccess;
}

// Picks the command first, because which options are allowed depends on it, and gives the
// process's exit code.
int run() {
  const int count = splitCommandLine(GetCommandLineA(), arguments, argumentCapacity);
  if (count < 2 || textEqual(arguments[1], "--help") || textEqual(arguments[1], "-h")) {
    // Help that was asked for goes to the trace output with success; a missing command sends the
    // same text to the error output with exitUsage.
    writeUsage(count < 2 ? errorOut : traceOut);
    return count < 2 ? exitUsage : exitSuccess;
  }
  const bool trace = textEqual(arguments[1], "trace");
  const bool probe = textEqual(arguments[1], "probe");
  if (!trace && !probe && !textEqual(arguments[1], "cycles")) {
    errorOut.text("orbiter: unknown command '").text(arguments[1]).text("' (see --help)").line();
    return exitUsage;
  }
  // Only trace passes true, so cycles and probe report --host and --frames as unknown options.
  if (!parseOptions(count, trace)) {
    return exitUsage;
  }
  // Checked before any command runs, so help works without the arguments a command would insist
  // on.
  if (options.help) {
    writeUsage(traceOut);
    return exitSuccess;
  }
  if (probe) {
    return runProbe();
  }
  return trace ? runTrace() : runCycles();
}

}  // namespace

extern "C" void SYSTEM_CALL hostEntry() {
  const int exitCode = run();
  // Has to come first, as ExitProcess does not return.
  flushOutput();
  ExitProcess(static_cast<UINT>(exitCode));
}
