// Running the Wine test host and the Linux stand-in for the Windows tests.
#include "tests/win32/wine_run.h"

#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

// Builds the command lines for the test hosts, runs them, and prepares and reads the files around
// those runs. The wine functions assemble only the host's own arguments and end in runWineHost,
// which sets the prefix and puts Wine and the host in front; linuxTrace starts its program
// directly. hostFolder makes a folder that can be passed as --dir, and readFrame decodes a BMP
// into pixels. Only wineMissingReason checks that Wine can be executed, so a test asks it before
// any Wine run.
std::string wineMissingReason() {
  const std::string wine = TARNWICK_WINE;
  if (wine.empty() || access(wine.c_str(), X_OK) != 0) {
    return std::string("The Wine for ") + TARNWICK_WINEARCH +
           " programs is not installed, so the Windows tests are skipped. Install it with: "
           "scripts/install-deps.sh --wine";
  }
  return "";
}

namespace {

ProgramRun runWineHost(std::vector<std::string> arguments, const std::filesystem::path& host = {}) {
  // The one prefix every Wine test of the target shares.
  useWinePrefix(TARNWICK_WINE_PREFIX, TARNWICK_WINEARCH);
  // The list is this function's own copy, so the caller's stays as it was: {"probe", X} becomes
  // {Wine, host, "probe", X}.
  arguments.insert(
      arguments.begin(),
      {TARNWICK_WINE, host.empty() ? std::string(TARNWICK_WINDOWS_HOST) : host.string()});
  return runProgram(arguments);
}

}  // namespace

std::filesystem::path wineHostNamed(const std::string& fileName) {
  return windowsBuildFile(fileName);
}

// The hosts and the test modules share one folder, so the default host's path locates them all. An
// absolute fileName would replace that folder, as the path operator / does.
std::filesystem::path windowsBuildFile(const std::string& fileName) {
  return std::filesystem::path(TARNWICK_WINDOWS_HOST).parent_path() / fileName;
}

ProgramRun wineTrace(const std::filesystem::path& dir, const std::vector<std::string>& actions,
                     const std::filesystem::path& frames, const std::filesystem::path& module,
                     const std::filesystem::path& host, const std::string& style) {
  std::vector<std::string> arguments = {"trace", "--dir", dir.string()};
  // An empty value drops the flag as well, or the flag would take the next argument as its value.
  if (!style.empty()) {
    arguments.insert(arguments.end(), {"--host", style});
  }
  if (!frames.empty()) {
    arguments.insert(arguments.end(), {"--frames", frames.string()});
  }
  if (!module.empty()) {
    arguments.insert(arguments.end(), {"--module", module.string()});
  }
  arguments.insert(arguments.end(), actions.begin(), actions.end());
  return runWineHost(arguments, host);
}

ProgramRun wineCycles(const std::filesystem::path& dir, int cycles,
                      const std::filesystem::path& module) {
  std::vector<std::string> arguments = {"cycles", "--dir", dir.string()};
  if (!module.empty()) {
    arguments.insert(arguments.end(), {"--module", module.string()});
  }
  arguments.push_back(std::to_string(cycles));
  return runWineHost(arguments);
}

ProgramRun wineProbe() {
  return runWineHost({"probe", TARNWICK_RUNTIME_PROBE});
}

ProgramRun linuxTrace(const std::filesystem::path& dir, const std::vector<std::string>& actions,
                      const std::string& style) {
  std::vector<std::string> arguments = {TARNWICK_PROGRAM, "trace",    "--dir",
                                        dir.string(),     "--module", TARNWICK_MODULE};
  if (!style.empty()) {
    arguments.insert(arguments.end(), {"--host", style});
  }
  arguments.insert(arguments.end(), actions.begin(), actions.end());
  return runProgram(arguments);
}

std::filesystem::path hostFolder(const std::string& name,
                                 const std::vector<std::string>& fixtures) {
  const std::filesystem::path dir = freshScratchFolder(name);
  if (!fixtures.empty()) {
    std::filesystem::create_directories(dir / "Checklist");
  }
  // Two fixtures with the same last name collide: copy_file without options throws when its target
  // exists.
  for (const std::string& fixture : fixtures) {
    // back() is undefined on an empty string, hence the check before it.
    if (!fixture.empty() && fixture.back() == '/') {
      std::filesystem::create_directories(dir / "Checklist" / fixture);
      continue;
    }
    // A fixture in a folder of its own (a settings file) keeps only its own name.
    std::filesystem::copy_file(std::filesystem::path(TARNWICK_WIN32_FIXTURES) / fixture,
                               dir / "Checklist" / std::filesystem::path(fixture).filename());
  }
  return dir;
}

namespace {

// The caller makes sure that at + 3 is inside bytes. Each byte becomes unsigned first, since a
// signed char of 0x80 would widen to 0xFFFFFF80 and spoil the higher bytes.
uint32_t little32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

}  // namespace

Frame readFrame(const std::filesystem::path& path) {
  const std::string bytes = readWholeFile(path);
  Frame frame;
  // 54 bytes hold the 14-byte file header and the 40-byte info header, so the fixed offsets read
  // below, up to 29, exist.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
    ADD_FAILURE() << path << " is no BMP file";
    return frame;
  }
  const uint32_t offset = little32(bytes, 10);
  const int width = static_cast<int>(little32(bytes, 18));
  // The sign carries the row order: 0xFFFFFF00 becomes -256, meaning 256 rows stored top first.
  const int height = static_cast<int>(little32(bytes, 22));
  const int bits = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29])
                                                               << 8;
  const int rows = height < 0 ? -height : height;
  // At 32 bits a row needs no padding, so 256 by 256 pixels from offset 54 need 262198 bytes.
  if (bits != 32 || width <= 0 ||
      bytes.size() < offset + static_cast<size_t>(width) * static_cast<size_t>(rows) * 4) {
    ADD_FAILURE() << path << " is not a whole 32-bit BMP file";
    return frame;
  }
  frame.width = width;
  frame.height = rows;
  frame.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(rows));
  for (int y = 0; y < rows; ++y) {
    const int stored = height < 0 ? y : rows - 1 - y;  // bottom-up files store the last row first
    for (int x = 0; x < width; ++x) {
      // The mask drops the fourth byte, so stored bytes 00 C0 00 FF, read as 0xFF00C000, compare
      // equal to 0x00C000.
      frame.pixels[static_cast<size_t>(y * width + x)] =
          little32(bytes, offset + (static_cast<size_t>(stored) * width + x) * 4) & 0xFFFFFF;
    }
  }
  return frame;
}
