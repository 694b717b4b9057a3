// The standard streams of both programs: a report that cannot be written (a full disk, a closed
// or broken standard output) is a failure, said on standard error, never a silent success.
#pragma once

#include <string>

// At the start: a standard stream that is closed gets a stand-in, so that no file the program
// opens takes its number (a checklist opened as standard output would receive the report). A
// closed standard output gets one that refuses every write, so the report's loss is told.
void holdStandardStreams();

// At the end: flushes standard output; false with the reason ("it is closed", the system's
// words) when any of the report could not be written.
bool standardOutputWritten(std::string* reason);

// The platform's part: whether standard output was closed when the program started, and the
// system's error number for the first write to it that failed (0: none, or not known).
bool standardOutputWasClosed();
int standardOutputError();

// Flushes standard output and, when anything of the report was lost, says so on standard error
// in the words of `command` and gives a failing status: `status`, or exitUsage when that was a
// success or a finding.
int statusAfterReport(const std::string& command, int status);
