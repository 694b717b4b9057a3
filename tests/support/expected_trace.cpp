// The expected-trace files, compared or rewritten (tests/support/expected_trace.h).
#include "tests/support/expected_trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/program_run.h"

// Compares a trace with its file byte for byte, or overwrites that file when the environment
// variable is set to anything, even to 0.
void expectTraceAsChecked(const std::string& trace, const std::string& path) {
  if (std::getenv("TARNWICK_WRITE_EXPECTED") != nullptr) {
    std::ofstream file(path, std::ios::binary);
    file << trace;
    // Closing flushes, so the check below also catches a write that fails only then.
    file.close();
    ASSERT_TRUE(file) << "cannot write " << path;
    FAIL() << "rewrote " << path << ": check it by hand, then run without TARNWICK_WRITE_EXPECTED";
  }
  EXPECT_EQ(trace, readWholeFile(path)) << path;
}
