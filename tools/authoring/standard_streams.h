// The standard streams of both programs: a report that cannot be written (a full disk, a closed
// or broken standard output) is a failure, said on standard error, never a silent success.
#pragma once

#include <stddef.h>

#include <string>

// At the start: a standard stream that is closed gets a stand-in, so that no file the program
// opens takes its number (a checklist opened as standard output would receive the report). A
// closed standard output gets one that refuses every write, so the report's loss is told. And
// every byte written to standard output and standard error through std::cout and std::cerr that a
// terminal would act on is written as an escape instead, as the trace writes them: a control
// character of a file name (ESC, BEL, ...) cannot set the window's title or clear the screen.
void holdStandardStreams();

// Writes bytes to standard output as they are (a picture), past the escapes, after what the
// report wrote before them. False with the system's reason when the write fails.
bool writeRawStandardOutput(const char* bytes, size_t count, std::string* reason);

// At the end: flushes standard output; false with the reason ("it is closed", the system's
// words) when any of the report could not be written.
bool standardOutputWritten(std::string* reason);

// The platform's part: the stand-ins, whether standard output was closed when the program started,
// and the system's error number for the first write to it that failed (0: none, or not known).
void holdPlatformStreams();
bool standardOutputWasClosed();
int standardOutputError();
bool writePlatformStandardOutput(const char* bytes, size_t count, std::string* reason);

// Flushes standard output and, when anything of the report was lost, says so on standard error
// in the words of `command` and gives a failing status: `status`, or exitUsage when that was a
// success or a finding.
int statusAfterReport(const std::string& command, int status);
