// Running the Wine test host and the Linux stand-in from the tests, and reading the frames the
// Wine host writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

// Why the Wine tests cannot run here, or empty when they can.
std::string wineMissingReason();

// A Wine test host of the build by its file name ("orbiter.exe", "host_other.exe", ...).
std::filesystem::path wineHostNamed(const std::string& fileName);
// A file of the target's Windows build beside the hosts ("TarnwickCounted.dll", ...).
std::filesystem::path windowsBuildFile(const std::string& fileName);

// `HOST trace --dir DIR [--frames FRAMES] [--module MODULE] [--host STYLE] ACTIONS...` under
// Wine, in the shared prefix, HOST orbiter.exe unless named, STYLE the host's default unless given.
ProgramRun wineTrace(const std::filesystem::path& dir, const std::vector<std::string>& actions,
                     const std::filesystem::path& frames = {},
                     const std::filesystem::path& module = {},
                     const std::filesystem::path& host = {}, const std::string& style = {});
// `orbiter cycles --dir DIR [--module MODULE] N`.
ProgramRun wineCycles(const std::filesystem::path& dir, int cycles,
                      const std::filesystem::path& module = {});
// `orbiter probe RuntimeProbe.dll`.
ProgramRun wineProbe();
// `tarnwick trace --dir DIR --module Tarnwick.so [--host STYLE] ACTIONS...`.
ProgramRun linuxTrace(const std::filesystem::path& dir, const std::vector<std::string>& actions,
                      const std::string& style = {});

// A fresh scratch folder `name` of this process, with Checklist\ holding copies of the named
// fixtures (one in a folder of fixtures, such as settings/undo/Tarnwick.cfg, under its own name
// alone), and an empty folder for each name that ends in "/" (no names: no Checklist folder at
// all).
std::filesystem::path hostFolder(const std::string& name, const std::vector<std::string>& fixtures);

// A frame as the host wrote it: pixels 0x00RRGGBB from the top row down.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Reads a 32-bit BMP file; fails the test (and gives an empty frame) when it cannot.
Frame readFrame(const std::filesystem::path& path);
