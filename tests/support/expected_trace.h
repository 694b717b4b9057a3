// A trace checked against the file that holds it: the expected-trace files of
// tests/display/expected/ were each checked by hand once against the drawing rules.
// TARNWICK_WRITE_EXPECTED=1 rewrites a file from the program instead and fails the case it rewrote,
// so that a rewrite never passes as a check (check the files again by hand, then run without it).
#pragma once

#include <string>

// Expects `trace` to be the contents of the file `path` (or rewrites it, as above).
void expectTraceAsChecked(const std::string& trace, const std::string& path);
