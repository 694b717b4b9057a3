// The style tests' reader of C++ sources: what it takes for a function body, and what it leaves
// out as comments, literals and preprocessor lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/style/source_scan.h"

namespace {

// Feeds short C++ snippets to the source reader and compares the line spans and the split text it
// gives back. The snippets are only scanned as text, so the names in them need no declaration.
// Spans count lines from 1 and include both brace lines.
struct BodyCase {
  const char* name;
  std::string source;
  std::vector<std::pair<int, int>> bodies;  // first and last line of each
};

TEST(SourceScan, FindsEveryFunctionBodyAndNothingElse) {
  // In the initializer list case, the brace after a_ opens no body because a name precedes it. The
  // next brace follows a closing one and does, which gives {2, 3}.
  const BodyCase cases[] = {
      {"a free function", "int f() {\n  return 1;\n}\n", {{1, 3}}},
      {"a brace in a string, a comment and a character",
       "void f() {\n  g(\"}\"); // }\n  h('}');\n}\n",
       {{1, 4}}},
      {"a raw string", "void f() {\n  s = R\"x(}\n)x\";\n}\n", {{1, 4}}},
      {"control statements and a lambda belong to their function",
       "void f() {\n  if (a) {\n    b();\n  }\n  auto l = [] () {\n  };\n}\n",
       {{1, 7}}},
      {"methods in a class, one with an initializer list, a const one",
       "struct S {\n  S() : a_{1} {\n  }\n  int get() const { return a_; }\n  int a_;\n};\n",
       {{2, 3}, {4, 4}}},
      {"namespaces, a table and an extern block are no functions",
       "namespace n {\nconst int t[] = {\n1,\n};\nextern \"C\" {\nvoid f() {}\n}\n}\n",
       {{6, 6}}},
      {"a preprocessor line with a brace", "#define OPEN {\nvoid f() {\n}\n", {{2, 3}}},
      {"a digit separator is no character",
       "int f() {\n  return 1'000;\n}\nvoid g() {}\n",
       {{1, 3}, {4, 4}}},
  };
  for (const BodyCase& c : cases) {
    std::vector<std::pair<int, int>> found;
    // Splitting comes first because functionBodies counts each brace it meets, quoted ones
    // included.
    for (const style::FunctionSpan& body :
         style::functionBodies(style::splitSource(c.source).code)) {
      found.emplace_back(body.firstLine, body.lastLine);
    }
    EXPECT_EQ(found, c.bodies) << c.name;
  }
}

// Blanks replace text one for one, so columns hold as well: "int a; " becomes seven blanks before
// "// one".
TEST(SourceScan, KeepsTheCommentsOnTheirLines) {
  const style::SplitSource split = style::splitSource("int a; // one\n/* two\nthree */ int b;\n");
  EXPECT_EQ(split.comments, "       // one\n/* two\nthree */       \n");
  EXPECT_EQ(split.code, "int a;       \n      \n         int b;\n");
}

}  // namespace
