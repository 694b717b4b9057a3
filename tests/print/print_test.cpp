// `tarnwick print`: the kneeboard's PDF opens (pdfinfo), and its text (pdftotext) holds every
// heading and item the pilot meets, in order, on the paper asked for, with the file's name and
// checksum on every page; bad arguments and failed writes leave nothing behind.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/surfaces/png_file.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::string program = TARNWICK_PROGRAM;

// The program `name` on PATH, or empty: programs are run without a search of PATH.
std::string onPath(const std::string& name) {
  const char* path = getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
  }
  return std::string();
}

const std::string pdftotext = onPath("pdftotext");
const std::string pdfinfo = onPath("pdfinfo");
const std::string sha256sum = onPath("sha256sum");
const std::string pdftoppm = onPath("pdftoppm");

bool havePoppler() {
  return !pdftotext.empty() && !pdfinfo.empty() && !pdftoppm.empty();
}

#define REQUIRE_POPPLER()                                                       \
  if (!havePoppler()) {                                                         \
    GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed: " \
                    "scripts/install-deps.sh installs them";                    \
  }

// Runs of spaces and line ends as one space: pdftotext breaks lines where the page does.
std::string collapsed(const std::string& text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f') {
      space = !out.empty();
      continue;
    }
    if (space) {
      out += ' ';
      space = false;
    }
    out += c;
  }
  return out;
}

// The text of the PDF's pages `first` to `last` (0: to the end), collapsed.
std::string pdfText(const fs::path& pdf, int first = 1, int last = 0) {
  std::vector<std::string> arguments = {pdftotext, "-f", std::to_string(first)};
  if (last > 0) {
    arguments.insert(arguments.end(), {"-l", std::to_string(last)});
  }
  arguments.insert(arguments.end(), {pdf.string(), "-"});
  const ProgramRun run = runProgram(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return collapsed(run.out);
}

std::string pdfInfo(const fs::path& pdf, const std::string& field) {
  const ProgramRun run = runProgram({pdfinfo, pdf.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(field + ":", 0) == 0) {
      return collapsed(line.substr(field.size() + 1));
    }
  }
  return std::string();
}

// Where the texts stand in `text` one after another, or a message naming the first that does not
// follow the one before.
::testing::AssertionResult holdsInOrder(const std::string& text,
                                        const std::vector<std::string>& parts) {
  size_t at = 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    const std::string part = collapsed(parts[k]);
    const size_t found = text.find(part, at);
    if (found == std::string::npos) {
      return ::testing::AssertionFailure() << "part " << k + 1 << " \"" << part
                                           << "\" does not follow the one before in: " << text;
    }
    at = found + part.size();
  }
  return ::testing::AssertionSuccess();
}

// What a pilot meets in a plain checklist (CR LF lines, no line over 198 characters), read with
// the format's rules: after the six heading lines, each line with an underscore starts a section,
// the next is its heading, the one after is not shown, and the rest up to the next marker are
// items, a colour-coded one without its five characters of codes.
std::vector<std::string> shownLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find("\r\n", start);
    end = end == std::string::npos ? bytes.size() : end;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  std::vector<std::string> shown;
  for (size_t k = 6; k < lines.size(); ++k) {
    if (lines[k].find('_') != std::string::npos) {
      if (k + 1 < lines.size()) {
        shown.push_back(lines[k + 1]);
      }
      k += 2;
      continue;
    }
    shown.push_back(lines[k][0] == '*' ? lines[k].substr(5) : lines[k]);
  }
  return shown;
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

const std::string heading = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n";

// A section of `items` items "NAME item 1", ...
std::string section(const std::string& name, int items) {
  std::string text = "______________________________\r\n" + name + "\r\nnot shown\r\n";
  for (int k = 1; k <= items; ++k) {
    text += name + " item " + std::to_string(k) + (k < items ? "\r\n" : "");
  }
  return text;
}

TEST(Print, EveryShippedChecklistHoldsEveryItemInOrderWithItsNameAndChecksum) {
  REQUIRE_POPPLER();
  const fs::path work = scratchFolder();
  int printed = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(TARNWICK_SHIPPED_CHECKLISTS)) {
    if (entry.path().extension() != ".txt" || entry.path().filename() == "CMakeLists.txt") {
      continue;
    }
    const fs::path pdf = work / (entry.path().stem().string() + ".pdf");
    const ProgramRun run =
        runProgram({program, "print", entry.path().string(), "-o", pdf.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = readWholeFile(entry.path());
    const std::string text = pdfText(pdf);
    EXPECT_TRUE(holdsInOrder(text, shownLines(bytes))) << entry.path();
    // The checksum sha256sum gives, and the name, on every page.
    const ProgramRun sum = runProgram({sha256sum, entry.path().string()});
    ASSERT_EQ(sum.exitCode, 0) << sum.err;
    const std::string checksum = sum.out.substr(0, 64);
    const int pages = std::stoi(pdfInfo(pdf, "Pages"));
    for (int page = 1; page <= pages; ++page) {
      const std::string pageText = pdfText(pdf, page, page);
      for (const std::string& part :
           {entry.path().filename().string(),
            "page " + std::to_string(page) + " of " + std::to_string(pages),
            "SHA-256 " + checksum}) {
        EXPECT_NE(text.find(part), std::string::npos)
            << entry.path() << " page " << page << ": " << part;
      }
    }
    ++printed;
  }
  EXPECT_GE(printed, 3);
}

TEST(Print, WritesThePaperAskedFor) {
  REQUIRE_POPPLER();
  const fs::path work = scratchFolder();
  const fs::path checklist = work / "list.txt";
  writeFile(checklist, heading + section("ONE", 3));
  struct Case {
    std::vector<std::string> options;
    std::string pageSize;
  };
  const Case cases[] = {
      {{}, "419.53 x 595.28 pts"},  // A5, a kneeboard's, unless asked
      {{"--paper", "a5"}, "419.53 x 595.28 pts"},
      {{"--paper", "a4"}, "595.28 x 841.89 pts"},
      {{"--paper", "letter"}, "612 x 792 pts (letter)"},
      {{"--paper", "A4"}, "595.28 x 841.89 pts"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {program, "print", checklist.string(), "-o",
                                          (work / "out.pdf").string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProgramRun run = runProgram(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(pdfInfo(work / "out.pdf", "Page size").substr(0, c.pageSize.size()), c.pageSize)
        << (c.options.empty() ? "default" : c.options[1]);
  }
}

TEST(Print, WithoutOutputWritesTheFilesNameWithPdfInTheCurrentFolder) {
  REQUIRE_POPPLER();
  const fs::path work = scratchFolder();
  fs::create_directories(work / "lists");
  fs::create_directories(work / "here");
  writeFile(work / "lists" / "engine.start.txt", heading + section("ONE", 2));
  const ProgramRun run = runProgram({program, "print", "../lists/engine.start.txt"}, work / "here");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("written to engine.start.pdf"), std::string::npos) << run.out;
  EXPECT_EQ(pdfInfo(work / "here" / "engine.start.pdf", "Pages"), "1");
  EXPECT_FALSE(fs::exists(work / "lists" / "engine.start.pdf"));
}

// A section that does not fit under the one before starts the next page; one longer than a page
// goes on over the next, its heading repeated there.
TEST(Print, BreaksPagesBetweenSectionsWhereTheyFit) {
  REQUIRE_POPPLER();
  const fs::path work = scratchFolder();
  const fs::path checklist = work / "breaks.txt";
  writeFile(checklist, heading + section("FIRST", 30) + "\r\n" + section("SECOND", 20) + "\r\n" +
                           section("THIRD", 2) + "\r\n" + section("LONG", 60));
  const fs::path pdf = work / "breaks.pdf";
  const ProgramRun run = runProgram({program, "print", checklist.string(), "-o", pdf.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string page1 = pdfText(pdf, 1, 1);
  const std::string page2 = pdfText(pdf, 2, 2);
  EXPECT_TRUE(holdsInOrder(page1, {"FIRST", "FIRST item 1", "FIRST item 30"}));
  EXPECT_EQ(page1.find("SECOND"), std::string::npos) << page1;
  // SECOND and THIRD share page 2; LONG fits no page, so it starts below them.
  EXPECT_TRUE(holdsInOrder(page2, {"SECOND", "SECOND item 1", "SECOND item 20", "THIRD",
                                   "THIRD item 2", "LONG", "section 4 of 4", "LONG item 1"}));
  const std::string page3 = pdfText(pdf, 3, 3);
  EXPECT_TRUE(holdsInOrder(page3, {"LONG", "section 4 of 4, continued"})) << page3;
  std::vector<std::string> every;
  for (int k = 1; k <= 60; ++k) {
    every.push_back("LONG item " + std::to_string(k) + " ");
  }
  EXPECT_TRUE(holdsInOrder(pdfText(pdf) + " ", every));
}

// The bytes as the cockpit draws them: Windows-1252 above 0x7F, a control byte as \xNN; a colour
// code is not text; a line wider than the paper goes on in the next line, no word lost or cut.
TEST(Print, ShowsTheTextTheCockpitDraws) {
  REQUIRE_POPPLER();
  const fs::path work = scratchFolder();
  const fs::path checklist = work / "text.txt";
  std::string longItem;
  // 166 characters: one line of the file, and of the display (which cuts a line at 198).
  for (int k = 1; k <= 25; ++k) {
    longItem += "word" + std::to_string(k) + " ";
  }
  longItem += "end";
  writeFile(checklist, heading +
                           "______________________________\r\nCAF\xC9 \x80 CHECKS\r\nhidden\r\n" +
                           "Temp 20 \xB0"
                           "C\r\n*BWNRWARN: codes\r\nTab\there\r\n" +
                           longItem);
  const fs::path pdf = work / "text.pdf";
  const ProgramRun run = runProgram({program, "print", checklist.string(), "-o", pdf.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string text = pdfText(pdf);
  EXPECT_TRUE(holdsInOrder(text, {"CAF\xC3\x89 \xE2\x82\xAC CHECKS",
                                  "Temp 20 \xC2\xB0"
                                  "C",
                                  "WARN: codes", "Tab\\x09here", longItem}));
  EXPECT_EQ(text.find("hidden"), std::string::npos);
  EXPECT_EQ(text.find("BWNR"), std::string::npos);
}

// A colour-coded item lies on its background colour, its text in its own colour where that reads
// on it and in black where it would not (yellow on yellow).
TEST(Print, DrawsColourCodedItemsInTheirColoursReadably) {
  REQUIRE_POPPLER();
  const fs::path work = scratchFolder();
  writeFile(work / "colours.txt", heading + "______________________________\r\nCOLOURS\r\nx\r\n" +
                                      "*BYBYSAME COLOURS\r\n*BWNRWARN\r\nplain");
  const ProgramRun run = runProgram({program, "print", "colours.txt"}, work);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ProgramRun picture =
      runProgram({pdftoppm, "-r", "72", "-png", "-singlefile", "colours.pdf", "colours"}, work);
  ASSERT_EQ(picture.exitCode, 0) << picture.err;
  RgbFrame page;
  std::string error;
  ASSERT_TRUE(readPng((work / "colours.png").string(), &page, &error)) << error;
  // Right of the boxes to tick: the bands and their text.
  constexpr int textLeft = 44;
  int yellow = 0;
  int red = 0;
  int darkOnYellow = 0;
  for (int y = 0; y < page.height; ++y) {
    int rowYellow = 0;
    int rowDark = 0;
    for (int x = textLeft; x < page.width; ++x) {
      const uint8_t* pixel = &page.pixels[(static_cast<size_t>(y) * page.width + x) * 3];
      rowYellow += pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 0;
      red += pixel[0] == 192 && pixel[1] == 0 && pixel[2] == 0;
      rowDark += pixel[0] < 80 && pixel[1] < 80 && pixel[2] < 80;
    }
    yellow += rowYellow;
    darkOnYellow += rowYellow > 0 ? rowDark : 0;
  }
  EXPECT_GT(yellow, 300);
  EXPECT_GT(darkOnYellow, 20);
  EXPECT_GT(red, 100);
}

TEST(Print, RefusesWhatItCannotPrintAndLeavesNothingBehind) {
  const fs::path work = scratchFolder();
  const fs::path good = work / "good.txt";
  writeFile(good, heading + section("ONE", 2));
  writeFile(work / "nomarker.txt", heading + "no marker line here\r\n");
  fs::create_directories(work / "folder");
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  const Case cases[] = {
      {{"missing.txt"}, 2, "tarnwick print: cannot read missing.txt: "},
      {{"good.txt", "--paper", "a3"},
       2,
       "tarnwick print: --paper takes a5, a4 or letter, not 'a3' (see tarnwick print --help)"},
      {{"nomarker.txt", "-o", "x.pdf"}, 1, "nomarker.txt: the module refuses this file: "},
      {{"good.txt", "-o", "nowhere/x.pdf"}, 1, "cannot create nowhere/x.pdf: "},
      {{"good.txt", "-o", "folder"}, 1, "cannot create folder: "},
      {{"good.txt", "-o", "/dev/null"}, 1, "cannot create /dev/null: "},
      {{"good.txt", "-o", "good.txt"}, 2, "would replace the checklist itself"},
      {{"-", "-o", "x.pdf"}, 2, "not standard input"},
      {{"good.txt", "good.txt"}, 2, "print takes one FILE, not 2"},
      {{}, 2, "no FILE given"},
      {{"folder"}, 2, "cannot read folder: "},
      {{"good.txt", "--font", "missing.ttf"}, 1, "cannot open font missing.ttf: "},
      {{"good.txt", "--font", "good.txt"}, 1, "font good.txt is no font FreeType can read"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {program, "print"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun run = runProgram(arguments, work);
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(run.exitCode, c.exitCode) << shown << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << ": " << run.err;
    EXPECT_EQ(run.out, "") << shown;
  }
  // Nothing but the files made above: no PDF, no temporary file.
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"folder", "good.txt", "nomarker.txt"}));
  EXPECT_TRUE(fs::is_empty(work / "folder"));
}

// The PDF replaces an earlier file whole, keeping its mode, as the pictures of `render` do.
TEST(Print, ReplacesAnEarlierFileKeepingItsMode) {
  REQUIRE_POPPLER();
  const fs::path work = scratchFolder();
  writeFile(work / "list.txt", heading + section("ONE", 2));
  writeFile(work / "list.pdf", "an earlier print");
  ASSERT_EQ(chmod((work / "list.pdf").c_str(), 0640), 0);
  const ProgramRun run = runProgram({program, "print", "list.txt"}, work);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(pdfInfo(work / "list.pdf", "Pages"), "1");
  struct stat status {};
  ASSERT_EQ(stat((work / "list.pdf").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(Print, HelpGivesTheExitStatuses) {
  const ProgramRun run = runProgram({program, "print", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Exit status: 0 written; 1 the module refuses the file"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("--paper"), std::string::npos);
}

}  // namespace
