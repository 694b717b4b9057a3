// Running a program as a user would and capturing what it prints and how it ends, and scratch
// folders of a test's own: shared by every test area that drives a program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
  std::string out;
  std::string err;
  // The exit status; 128 + N when signal N ended the program; -1 when it could not start (`err`
  // says why).
  int exitCode = -1;
};

// Runs `arguments` (the program's path first) with standard input from `standardInput`, in this
// process's environment, in `workingFolder` (empty: this process's). Output is read until the
// program ends, so a helper it leaves behind holding the streams (Wine's server) does not hold up
// the test.
ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingFolder = {},
                      const std::filesystem::path& standardInput = "/dev/null");

// Sets this process's environment, which every program it runs inherits, for running Windows
// programs under Wine: the prefix `prefix` of the Wine architecture `architecture` ("win32" or
// "win64"), no display, no Wine messages.
void useWinePrefix(const std::string& prefix, const std::string& architecture);

// This process's own folder under the test temporary folder, so that tests run side by side (ctest
// runs each case as a process of its own) never share a scratch folder.
std::filesystem::path processScratchRoot();
// A fresh, empty folder `name` there.
std::filesystem::path freshScratchFolder(const std::string& name);
// A fresh, empty folder for the running test (and `tag`).
std::filesystem::path scratchFolder(const std::string& tag = "");

// The whole file, or empty when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);
