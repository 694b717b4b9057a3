// Splits a C++ source into its code and its comments, and finds its function bodies.
#include "tests/style/source_scan.h"

#include <cctype>

namespace style {

namespace {

// Keeps line ends and blanks everything else of text[from, to) in the target.
void blank(std::string& target, size_t from, size_t to) {
  for (size_t i = from; i < to && i < target.size(); ++i) {
    if (target[i] != '\n') {
      target[i] = ' ';
    }
  }
}

// The end of a raw string literal whose R" starts at `start`, or npos.
size_t rawStringEnd(const std::string& text, size_t start) {
  const size_t open = text.find('(', start + 2);
  if (open == std::string::npos) {
    return open;
  }
  const std::string closing = ")" + text.substr(start + 2, open - start - 2) + "\"";
  const size_t end = text.find(closing, open);
  return end == std::string::npos ? end : end + closing.size();
}

// The end of a quoted literal (string or character) that starts at `start`.
size_t quotedEnd(const std::string& text, size_t start) {
  const char quote = text[start];
  size_t i = start + 1;
  while (i < text.size() && text[i] != quote && text[i] != '\n') {
    i += text[i] == '\\' ? 2 : 1;
  }
  return i < text.size() ? i + 1 : i;
}

bool startsRawString(const std::string& text, size_t i) {
  return text.compare(i, 2, "R\"") == 0 &&
         (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'));
}

// A digit separator (1'000) is no character literal.
bool isDigitSeparator(const std::string& text, size_t i) {
  return i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])) && i + 1 < text.size() &&
         std::isxdigit(static_cast<unsigned char>(text[i + 1]));
}

}  // namespace

SplitSource splitSource(const std::string& text) {
  SplitSource split{text, std::string(text.size(), ' ')};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      split.comments[i] = '\n';
    }
  }
  bool lineStart = true;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    size_t end = i + 1;
    if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
      const bool line = text[i + 1] == '/';
      end = line ? text.find('\n', i) : text.find("*/", i + 2);
      end = end == std::string::npos ? text.size() : (line ? end : end + 2);
      split.comments.replace(i, end - i, text, i, end - i);
      blank(split.code, i, end);
    } else if (lineStart && c == '#') {
      end = i;
      while (end < text.size() && text[end] != '\n') {
        end += text.compare(end, 2, "\\\n") == 0 ? 2 : 1;
      }
      blank(split.code, i, end);
    } else if (startsRawString(text, i)) {
      end = rawStringEnd(text, i);
      end = end == std::string::npos ? text.size() : end;
      blank(split.code, i + 1, end);
    } else if (c == '"' || (c == '\'' && !isDigitSeparator(text, i))) {
      end = quotedEnd(text, i);
      blank(split.code, i + 1, end - 1);
    }
    for (size_t k = i; k < end && k < text.size(); ++k) {
      if (text[k] == '\n') {
        lineStart = true;
      } else if (!std::isspace(static_cast<unsigned char>(text[k]))) {
        lineStart = false;
      }
    }
    i = end;
  }
  return split;
}

namespace {

// The word or punctuation that ends code[0, at), skipping blanks.
std::string previousToken(const std::string& code, size_t at) {
  size_t end = at;
  while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1]))) {
    --end;
  }
  if (end == 0) {
    return "";
  }
  size_t start = end;
  while (start > 0 &&
         (std::isalnum(static_cast<unsigned char>(code[start - 1])) || code[start - 1] == '_')) {
    --start;
  }
  return start == end ? code.substr(end - 1, 1) : code.substr(start, end - start);
}

bool opensFunctionBody(const std::string& code, size_t brace) {
  const std::string before = previousToken(code, brace);
  return before == ")" || before == "const" || before == "override" || before == "noexcept" ||
         before == "final" || before == "mutable" || before == "}";
}

}  // namespace

std::vector<FunctionSpan> functionBodies(const std::string& code) {
  std::vector<FunctionSpan> bodies;
  int line = 1;
  int depth = 0;
  int bodyDepth = -1;  // the depth a function body opened at, or -1 outside one
  int bodyLine = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '\n') {
      ++line;
    } else if (code[i] == '{') {
      if (bodyDepth < 0 && opensFunctionBody(code, i)) {
        bodyDepth = depth;
        bodyLine = line;
      }
      ++depth;
    } else if (code[i] == '}') {
      --depth;
      if (depth == bodyDepth) {
        bodies.push_back(FunctionSpan{bodyLine, line});
        bodyDepth = -1;
      }
    }
  }
  return bodies;
}

}  // namespace style
