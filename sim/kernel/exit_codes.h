// The exit statuses every program of the project gives, the stand-in hosts' and the tools'.
#pragma once

constexpr int exitSuccess = 0;
// A checked file with an error, a picture or frame that cannot be written, a measurement failed.
constexpr int exitFailure = 1;
// A malformed command line or action, or a file or module that cannot be opened.
constexpr int exitUsage = 2;
