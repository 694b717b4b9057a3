// The documents against the code: the key and button tables against the pilot's controls, the
// limits and exit statuses they state against the constants the programs use, and the README's
// map of the rooms against the tree. A document that drifts from the code fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/pilot_controls.h"
#include "cockpit/program/render_options.h"
#include "display/layout.h"
#include "document/limits.h"
#include "standin/kernel/exit_codes.h"
#include "tools/check/checklist_check.h"

namespace fs = std::filesystem;

namespace {

const fs::path sourceDir = TARNWICK_SOURCE_DIR;

std::string readDocument(const std::string& name) {
  std::ifstream in(sourceDir / name, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << (sourceDir / name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every document whose tables and facts are held here.
std::vector<std::string> allDocuments() {
  std::vector<std::string> names = {"README.md", "platform/windows/README-pilots.md"};
  for (const auto& entry : fs::directory_iterator(sourceDir / "docs")) {
    if (entry.path().extension() == ".md") {
      names.push_back("docs/" + entry.path().filename().string());
    }
  }
  return names;
}

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  size_t last = text.find_last_not_of(" \t\r");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// A cell without the backticks around it: `=` is =.
std::string unquoted(const std::string& cell) {
  if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') {
    return cell.substr(1, cell.size() - 2);
  }
  return cell;
}

// A Markdown table: its header cells and, for each row below the separator, its cells.
struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  int column(const std::string& name) const {
    for (size_t k = 0; k < header.size(); ++k) {
      if (header[k] == name) {
        return static_cast<int>(k);
      }
    }
    return -1;
  }
};

std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells;
  std::string inner = trimmed(line);
  inner = inner.substr(1, inner.size() - (inner.back() == '|' ? 2 : 1));
  std::istringstream parts(inner);
  std::string cell;
  while (std::getline(parts, cell, '|')) {
    cells.push_back(trimmed(cell));
  }
  return cells;
}

// The line under a table's header: |---|---|.
bool isSeparator(const std::string& line) {
  return line.find_first_not_of("|-: \t\r") == std::string::npos;
}

// Every table of the text: a run of lines that begin with "|", the second of them the separator.
std::vector<Table> tablesOf(const std::string& text) {
  std::vector<Table> tables;
  std::istringstream lines(text);
  std::string line;
  bool inTable = false;
  while (std::getline(lines, line)) {
    bool tableLine = !trimmed(line).empty() && trimmed(line).front() == '|';
    if (!tableLine) {
      inTable = false;
    } else if (!inTable) {
      tables.push_back({cellsOf(line), {}});
      inTable = true;
    } else if (!tables.back().rows.empty() || !isSeparator(line)) {
      tables.back().rows.push_back(cellsOf(line));
    }
  }
  return tables;
}

// The tables of a document whose first column is headed so.
std::vector<Table> tablesHeaded(const std::string& document, const std::string& first) {
  std::vector<Table> found;
  for (Table& table : tablesOf(readDocument(document))) {
    if (!table.header.empty() && table.header[0] == first) {
      found.push_back(table);
    }
  }
  return found;
}

// A number as the documents write it: digits with thousands commas, or a word up to ten.
long numberAt(const std::string& text, size_t at) {
  static const char* const words[] = {"zero", "one",   "two",   "three", "four", "five",
                                      "six",  "seven", "eight", "nine",  "ten"};
  for (long k = 0; k <= 10; ++k) {
    if (text.compare(at, std::string(words[k]).size(), words[k]) == 0) {
      return k;
    }
  }
  std::string digits;
  for (; at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) ||
                              (text[at] == ',' && !digits.empty()));
       ++at) {
    if (text[at] != ',') {
      digits += text[at];
    }
  }
  return digits.empty() ? -1 : std::stol(digits);
}

// The text with every run of white space (a line wrap too) one space.
std::string flowing(const std::string& text) {
  std::string out;
  for (char c : text) {
    bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (!space) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  return out;
}

// ---- The key and button tables ----

// Each table headed "Button" has one row per control, in button order: its label, its key's
// character, and where the table gives them, its scan code, its key name and its menu line.
TEST(DocumentsTest, KeyAndButtonTablesAreThePilotsControls) {
  const std::set<std::string> mustHaveOne = {"docs/cockpit.md",
                                             "platform/windows/README-pilots.md"};
  for (const std::string& document : allDocuments()) {
    std::vector<Table> tables = tablesHeaded(document, "Button");
    if (mustHaveOne.count(document) != 0) {
      EXPECT_FALSE(tables.empty()) << document << " has lost its key and button table";
    }
    // The tables of a document run through the controls in button order: the plain four in
    // the first, and those a setting gives in the first or in tables after it.
    int next = 0;
    for (const Table& table : tables) {
      ASSERT_LE(next + static_cast<int>(table.rows.size()), buttonCount)
          << document << ": a key table has a row per button, no more";
      const int key = table.column("Key");
      const int code = table.column("Scan code");
      const int name = table.column("Key name");
      const int menu = table.column("Menu");
      ASSERT_GE(key, 0) << document << ": a key table names each button's key";
      for (const std::vector<std::string>& row : table.rows) {
        const PilotControl& control = pilotControls[next++];
        SCOPED_TRACE(document + ", row of " + control.label);
        ASSERT_GT(row.size(), table.header.size() - 1);
        EXPECT_EQ(row[0], control.label);
        EXPECT_EQ(unquoted(row[key]), std::string(1, control.keyCharacter));
        if (code >= 0) {
          EXPECT_EQ(row[code], std::to_string(control.keyCode));
        }
        if (name >= 0) {
          EXPECT_EQ(unquoted(row[name]), control.keyName);
        }
        if (menu >= 0) {
          EXPECT_EQ(row[menu], control.menuLine);
        }
      }
    }
    if (!tables.empty()) {
      EXPECT_GE(next, plainButtonCount) << document << ": the key tables lack a plain button";
    }
  }
}

// The pilots' guide names each entry of the button menu with its selection character.
TEST(DocumentsTest, PilotsGuideNamesTheButtonMenu) {
  const std::string guide = flowing(readDocument("platform/windows/README-pilots.md"));
  for (const PilotControl& control : pilotControls) {
    std::string entry = std::string("\"") + control.menuLine + "\" (" + control.menuCharacter + ")";
    EXPECT_NE(guide.find(entry), std::string::npos) << "the pilots' guide lacks " << entry;
  }
}

// ---- The limits ----

struct NamedValue {
  const char* words;
  long value;
};

// The limits table of the authoring manual: every row one of these, each of these a row.
const NamedValue documentedLimits[] = {
    {"characters a line", longestFileLine},
    {"lines after the heading block", maxStoredLines},
    {"characters of those lines", maxStoredCharacters},
    {"sections", sectionCapacity},
    {"items a page", itemsPerPage},
    {"characters of a name typed at the load prompt", longestLoadEntry},
};

TEST(DocumentsTest, LimitsTableIsTheModulesLimits) {
  std::vector<Table> tables = tablesHeaded("docs/authoring.md", "Limit");
  ASSERT_EQ(tables.size(), 1u) << "docs/authoring.md holds one table of the limits";
  std::map<std::string, long> documented;
  for (const std::vector<std::string>& row : tables[0].rows) {
    ASSERT_EQ(row.size(), 2u);
    documented[row[0]] = numberAt(row[1], 0);
  }
  EXPECT_EQ(documented.size(), std::size(documentedLimits)) << "a row the test does not know";
  for (const NamedValue& limit : documentedLimits) {
    ASSERT_EQ(documented.count(limit.words), 1u) << "no row for " << limit.words;
    EXPECT_EQ(documented[limit.words], limit.value) << limit.words;
  }
}

// ---- The exit statuses ----

const NamedValue exitStatuses[] = {
    {"exitSuccess", exitSuccess},       {"exitFailure", exitFailure},
    {"exitUsage", exitUsage},           {"exitBrokenHost", exitBrokenHost},
    {"exitSignalBase", exitSignalBase},
};

// The exit statuses' table names each constant with its value (128 + N for the signal base).
TEST(DocumentsTest, ExitStatusTableIsTheProgramsStatuses) {
  std::vector<Table> tables = tablesHeaded("docs/stand-in-host.md", "Status");
  ASSERT_EQ(tables.size(), 1u) << "docs/stand-in-host.md holds one table of the exit statuses";
  const int name = tables[0].column("Name");
  ASSERT_GE(name, 0);
  std::map<std::string, long> documented;
  for (const std::vector<std::string>& row : tables[0].rows) {
    ASSERT_GT(row.size(), static_cast<size_t>(name));
    documented[unquoted(row[name])] = numberAt(row[0], 0);
  }
  EXPECT_EQ(documented.size(), std::size(exitStatuses)) << "a row the test does not know";
  for (const NamedValue& status : exitStatuses) {
    ASSERT_EQ(documented.count(status.words), 1u) << "no row for " << status.words;
    EXPECT_EQ(documented[status.words], status.value) << status.words;
  }
}

// ---- Facts stated in the prose ----

// A number a document states in its prose, found right after the words before it (white space
// and line wraps counted as one space). Where several places state the same fact, each is a row.
struct StatedFact {
  const char* document;
  const char* before;
  long value;
};

const StatedFact statedFacts[] = {
    {"README.md", "one section at a time in pages of ", itemsPerPage},
    {"docs/cockpit.md", "name longer than ", longestLoadEntry},
    {"docs/cockpit.md", "(the module takes ", longestLoadEntry},
    {"docs/cockpit.md", "end `run` with ", exitSignalBase},
    {"docs/authoring.md", "each pitfall at most ", copiesPerKind},
    {"docs/authoring.md", "no further than ", checkReadLimit / 1024},
    {"docs/authoring.md", "`--strict` fails on a warning (exit ", exitFailure},
    {"docs/authoring.md", "is refused (exit ", exitFailure},
    {"docs/authoring.md", "is refused with exit status ", exitUsage},
    {"docs/authoring.md", "A picture may hold at most ", largestPicturePixels / 1000000},
    {"docs/stand-in-host.md", "counts as SIGINT: ", exitSignalBase + SIGINT},
    {"platform/windows/README-pilots.md", "It shows a checklist one section at a time, ",
     itemsPerPage},
    {"platform/windows/README-pilots.md", "**Limits:** at most ", longestFileLine},
    {"platform/windows/README-pilots.md", "characters a line, ",
     (layoutDisplayWidth - textLeft) / displayCellWidth},
    {"platform/windows/README-pilots.md", "of which fit the display; at most ", maxStoredLines},
    {"platform/windows/README-pilots.md", "lines after the heading block, ", maxStoredCharacters},
    {"platform/windows/README-pilots.md", "characters of them, and ", sectionCapacity},
    {"platform/windows/README-pilots.md", "type its file name (at most ", longestLoadEntry},
    {"platform/windows/README-pilots.md", "One pitfall is told at most ", copiesPerKind},
    {"platform/windows/README-pilots.md", "The exit status is ", exitSuccess},
    {"platform/windows/README-pilots.md", "when no file has an error, ", exitFailure},
    {"platform/windows/README-pilots.md", "when one has, and ", exitUsage},
    {"platform/windows/README-pilots.md", "fail the check too (exit status ", exitFailure},
    {"platform/windows/README-pilots.md", "checks against a display of that width (default ",
     layoutDisplayWidth},
};

TEST(DocumentsTest, FactsInTheProseAreTheCodes) {
  std::map<std::string, std::string> texts;
  for (const StatedFact& fact : statedFacts) {
    if (texts.count(fact.document) == 0) {
      texts[fact.document] = flowing(readDocument(fact.document));
    }
    const std::string& text = texts[fact.document];
    const std::string before = fact.before;
    SCOPED_TRACE(std::string(fact.document) + ": \"" + before + "\"");
    size_t at = text.find(before);
    ASSERT_NE(at, std::string::npos) << "the words are gone: state the fact again or mend the row";
    for (; at != std::string::npos; at = text.find(before, at + 1)) {
      EXPECT_EQ(numberAt(text, at + before.size()), fact.value);
    }
  }
}

// ---- The README's map of the rooms ----

// The rooms the README's map names, one line each under its heading "Layout".
std::vector<std::string> roomsOfTheMap() {
  std::istringstream lines(readDocument("README.md"));
  std::string line;
  std::vector<std::string> rooms;
  bool inLayout = false;
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) {
      inLayout = line == "## Layout";
    } else if (inLayout && line.rfind("- `", 0) == 0) {
      rooms.push_back(line.substr(3, line.find('`', 3) - 3));
    }
  }
  return rooms;
}

// Every room the map names is a folder at the top of the tree, and every such folder (but the
// build folders) has its line.
TEST(DocumentsTest, ReadmeMapIsTheTree) {
  std::vector<std::string> rooms = roomsOfTheMap();
  ASSERT_FALSE(rooms.empty()) << "the README has lost its map of the rooms";
  std::set<std::string> named;
  for (const std::string& room : rooms) {
    EXPECT_EQ(room.back(), '/') << room << " is not named as a folder";
    EXPECT_TRUE(fs::is_directory(sourceDir / room)) << "the map names " << room << ", not there";
    named.insert(room);
  }
  for (const auto& entry : fs::directory_iterator(sourceDir)) {
    const std::string name = entry.path().filename().string();
    bool ignored =
        name.rfind("build", 0) == 0 || name == "out" || (name[0] == '.' && name != ".ci");
    if (entry.is_directory() && !ignored) {
      EXPECT_EQ(named.count(name + "/"), 1u) << "the README's map has no line for " << name << "/";
    }
  }
}

// ---- The paths the documents name ----

// A heading's anchor as the Markdown renderers make it: lower case, punctuation but - and _
// dropped, each space a -.
std::string anchorOf(const std::string& heading) {
  std::string anchor;
  for (char c : heading) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_') {
      anchor += static_cast<char>(std::tolower(u));
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

std::set<std::string> anchorsOf(const fs::path& document) {
  std::set<std::string> anchors;
  std::ifstream in(document);
  std::string line;
  while (std::getline(in, line)) {
    size_t level = line.find_first_not_of('#');
    if (level > 0 && level != std::string::npos && line[level] == ' ') {
      anchors.insert(anchorOf(trimmed(line.substr(level + 1))));
    }
  }
  return anchors;
}

// Every link of a document leads to a file of the tree, and to a heading of it where it names one.
TEST(DocumentsTest, LinksLeadToFilesAndHeadings) {
  const std::regex link(R"(\]\(([^)#\s]*)(#[^)\s]*)?\))");
  for (const std::string& document : allDocuments()) {
    const std::string text = readDocument(document);
    const fs::path folder = (sourceDir / document).parent_path();
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
      const std::string target = (*it)[1];
      const std::string anchor = (*it)[2].matched ? std::string((*it)[2]).substr(1) : "";
      if (target.rfind("http", 0) == 0) {
        continue;
      }
      const fs::path file = target.empty() ? sourceDir / document : folder / target;
      SCOPED_TRACE(document + ": " + it->str());
      ASSERT_TRUE(fs::exists(file)) << "the link leads to nothing";
      if (!anchor.empty()) {
        EXPECT_EQ(anchorsOf(file).count(anchor), 1u)
            << "no heading of " << file << " is #" << anchor;
      }
    }
  }
}

// Every path a document writes in backticks that starts with a room of the tree is there: the
// examples of a name (NAME, *.txt, <version>) aside.
TEST(DocumentsTest, PathsNamedAreInTheTree) {
  std::vector<std::string> rooms = roomsOfTheMap();
  const std::regex code("`([^`]+)`");
  for (const std::string& document : allDocuments()) {
    const std::string text = readDocument(document);
    for (std::sregex_iterator it(text.begin(), text.end(), code), end; it != end; ++it) {
      std::istringstream words((*it)[1].str());
      std::string word;
      while (words >> word) {
        word = word.substr(0, word.find_last_not_of(",;:)") + 1);
        bool inRoom = false;
        for (const std::string& room : rooms) {
          inRoom = inRoom || word.rfind(room, 0) == 0;
        }
        bool example =
            word.find_first_of("*<") != std::string::npos || word.find("NAME") != std::string::npos;
        if (inRoom && !example) {
          EXPECT_TRUE(fs::exists(sourceDir / word))
              << document << " names " << word << ", not there";
        }
      }
    }
  }
}

}  // namespace
