// A reader of the project's C++ sources for the style tests: the code with its comments, strings
// and preprocessor lines blanked out, and the spans of every function body in it.
#pragma once

#include <string>
#include <vector>

namespace style {

// A source file's text split in two: the code alone (comments, string and character literals and
// preprocessor lines replaced by blanks, line ends kept), and its comments alone (everything else
// blanked, line ends kept). Both keep every line where it was, so line numbers carry over.
struct SplitSource {
  std::string code;
  std::string comments;
};

SplitSource splitSource(const std::string& text);

// A function body: the lines of its opening and closing brace, counted from 1.
struct FunctionSpan {
  int firstLine;
  int lastLine;
  int lines() const { return lastLine - firstLine + 1; }
};

// Every function body outside another function body (a lambda or local class inside a function
// counts towards that function): a brace that follows a parameter list, a qualifier after it, or
// a constructor's initializer list, at namespace or class scope.
std::vector<FunctionSpan> functionBodies(const std::string& code);

}  // namespace style
