// Scratch folders for the tests: private to the running test, under $TMPDIR (/tmp when it is
// unset), and removed with everything in them when the test ends, whether it passed or failed.
#pragma once

#include <filesystem>
#include <string>

// The running test's own folder, made on first use with mkdtemp as
// $TMPDIR/tarnwick-test.XXXXXX, so that no other process or user can guess, share or hold its
// name. It is removed at the end of each test (and at the process's exit); the next test that
// asks gets a new one.
std::filesystem::path processScratchRoot();
// A fresh, empty folder `name` there.
std::filesystem::path freshScratchFolder(const std::string& name);
// A fresh, empty folder there for the running test (and `tag`).
std::filesystem::path scratchFolder(const std::string& tag = "");
