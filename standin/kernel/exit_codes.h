// The exit statuses of every program of the project: the stand-in hosts, the Wine test and bench
// hosts and the authors' tools on both systems. Each program's --help tells them from these values.
#pragma once

// Done: the actions performed, every file checked clean or fixed, the pilot quit, measured.
constexpr int exitSuccess = 0;
// The program ran but the result is a failure: a checked file with an error (or a warning under
// --strict), a file fix cannot fix (left as it was), a picture or frame that cannot be written, a
// font that cannot be read, a module that cannot be restarted or made no display, a measurement
// that could not be made.
constexpr int exitFailure = 1;
// The program could not start on what it was given: a malformed command line or action, an
// unknown display, a file, folder or module that cannot be opened, `run` without a terminal.
constexpr int exitUsage = 2;
// The Wine host's: the module broke the host's base (a misaligned display object, overwritten
// guard bytes) or called a pure virtual function.
constexpr int exitBrokenHost = 3;
// A stop signal ends a program with this plus its number, as a shell reports a process it ended.
constexpr int exitSignalBase = 128;
