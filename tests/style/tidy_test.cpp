// The house rules that a reviewer would otherwise keep by hand, held over the whole tree: no
// function longer than a screen outside the tests, and every path of the tree that a comment or a
// document names is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/style/source_scan.h"

namespace {

namespace fs = std::filesystem;

// A function body longer than this no longer fits on a screen with its header; split it.
constexpr int longestFunctionLines = 70;

const fs::path sourceRoot = TARNWICK_SOURCE_DIR;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool isBuildFolder(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  return first.rfind("build", 0) == 0 || first == ".git";
}

// Every file of the tree below the root whose extension is one of `extensions`, build folders
// left out, as paths relative to the root.
std::vector<fs::path> treeFiles(const std::set<std::string>& extensions) {
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(sourceRoot); it != fs::end(it); ++it) {
    const fs::path relative = fs::relative(it->path(), sourceRoot);
    if (it->is_directory() && isBuildFolder(relative)) {
      it.disable_recursion_pending();
    } else if (it->is_regular_file() && extensions.count(it->path().extension().string()) != 0) {
      files.push_back(relative);
    }
  }
  return files;
}

bool isTestCode(const fs::path& relative) {
  return relative.begin()->string() == "tests";
}

TEST(Tidy, NoFunctionOutsideTheTestsIsLongerThanAScreen) {
  std::vector<std::string> tooLong;
  for (const fs::path& file : treeFiles({".cpp", ".h"})) {
    if (isTestCode(file)) {
      continue;
    }
    const style::SplitSource split = style::splitSource(readFile(sourceRoot / file));
    for (const style::FunctionSpan& body : style::functionBodies(split.code)) {
      if (body.lines() > longestFunctionLines) {
        tooLong.push_back(file.string() + ":" + std::to_string(body.firstLine) + ": " +
                          std::to_string(body.lines()) + " lines");
      }
    }
  }
  EXPECT_TRUE(tooLong.empty()) << "functions over " << longestFunctionLines << " lines:\n"
                               << ::testing::PrintToString(tooLong);
}

// A word of a path that stands for any name ("NAME_command.cpp", "<version>") or any number of
// them ("*.txt", "...").
bool isPlaceholder(const std::string& path) {
  static const std::regex placeholder(R"([A-Z]{3,}|[*<>{}]|\.\.\.|…)");
  return std::regex_search(path, placeholder);
}

// The paths of the tree that `text` names: words with a slash whose first part is a file or
// folder beside `file` or at the root of the tree. A path is taken as it stands, so a document
// names a folder with a trailing slash or not.
std::vector<std::string> namedPaths(const std::string& text) {
  static const std::regex path(R"((?:\.ci|\.?[A-Za-z_][\w-]*)(?:/[\w.*<>{}…-]+)+/?)");
  std::vector<std::string> paths;
  for (std::sregex_iterator it(text.begin(), text.end(), path), end; it != end; ++it) {
    const size_t at = static_cast<size_t>(it->position());
    // Part of a longer path (an installed folder, a URL): its start is not ours to check.
    if (at > 0 && (text[at - 1] == '/' || text[at - 1] == '.' || text[at - 1] == '$' ||
                   text[at - 1] == '{' || text[at - 1] == '-' || text[at - 1] == ':')) {
      continue;
    }
    std::string found = it->str();
    while (!found.empty() && (found.back() == '.' || found.back() == '-')) {
      found.pop_back();
    }
    paths.push_back(found);
  }
  return paths;
}

// Where a path named in `file` is looked for: the root of the tree, then the file's own folder.
// Gives false only for a path whose first part is found in one of them but not the rest.
bool namedPathExists(const fs::path& file, const std::string& named) {
  const fs::path path(named);
  const fs::path first = *path.begin();
  // What a build makes (build/tarnwick, build/dist/win32/) and git's own folder are not kept in
  // the tree.
  if (isBuildFolder(path)) {
    return true;
  }
  for (const fs::path& base : {sourceRoot, (sourceRoot / file).parent_path()}) {
    if (fs::exists(base / first)) {
      if (fs::exists(base / path)) {
        return true;
      }
    }
  }
  return !fs::exists(sourceRoot / first) && !fs::exists((sourceRoot / file).parent_path() / first);
}

void expectNamedPathsExist(const fs::path& file, const std::string& text,
                           std::vector<std::string>& missing) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    for (const std::string& named : namedPaths(line)) {
      if (!isPlaceholder(named) && !namedPathExists(file, named)) {
        missing.push_back(file.string() + ":" + std::to_string(number) + ": " + named);
      }
    }
  }
}

// The comments of a script or CMake file: each line from a # that starts it or follows a blank.
std::string hashComments(const std::string& text) {
  std::istringstream lines(text);
  std::string comments;
  std::string line;
  while (std::getline(lines, line)) {
    size_t hash = line.find('#');
    while (hash != std::string::npos && hash > 0 && line[hash - 1] != ' ') {
      hash = line.find('#', hash + 1);
    }
    comments += (hash == std::string::npos ? "" : line.substr(hash)) + "\n";
  }
  return comments;
}

TEST(Tidy, EveryPathThatACommentOrADocumentNamesIsThere) {
  std::vector<std::string> missing;
  for (const fs::path& file : treeFiles({".cpp", ".h"})) {
    expectNamedPathsExist(file, style::splitSource(readFile(sourceRoot / file)).comments, missing);
  }
  for (const fs::path& file : treeFiles({".cmake", ".sh", ".txt"})) {
    if (file.extension() != ".txt" || file.filename() == "CMakeLists.txt") {
      expectNamedPathsExist(file, hashComments(readFile(sourceRoot / file)), missing);
    }
  }
  for (const fs::path& file : treeFiles({".md"})) {
    expectNamedPathsExist(file, readFile(sourceRoot / file), missing);
  }
  EXPECT_TRUE(missing.empty()) << "named but not in the tree:\n"
                               << ::testing::PrintToString(missing);
}

}  // namespace
