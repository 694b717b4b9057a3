// Telling that a report could not be written, on either platform's standard streams.
#include "tools/authoring/standard_streams.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <iostream>

#include "sim/kernel/exit_codes.h"
#include "tools/authoring/tool_name.h"

bool standardOutputWritten(std::string* reason) {
  std::cout.flush();
  errno = 0;
  const bool flushed = fflush(stdout) == 0;
  const int flushError = errno;
  if (flushed && !ferror(stdout) && std::cout.good() && standardOutputError() == 0) {
    return true;
  }
  const int error = standardOutputError() != 0 ? standardOutputError() : flushError;
  if (standardOutputWasClosed()) {
    *reason = "it is closed";
  } else {
    *reason = error != 0 ? strerror(error) : "a write failed";
  }
  return false;
}

int statusAfterReport(const std::string& command, int status) {
  std::string reason;
  if (standardOutputWritten(&reason)) {
    return status;
  }
  std::cerr << (command.empty() ? toolName() : commandName(command.c_str()))
            << ": cannot write the report to standard output: " << reason << '\n';
  return status == exitSuccess || status == exitFailure ? exitUsage : status;
}
