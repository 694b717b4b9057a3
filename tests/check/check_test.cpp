// The check subcommand against small checklist files, each holding one pitfall an author can fall
// into, and against the checklists we ship.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "document/checklist_document.h"
#include "tools/check/check_command.h"
#include "tools/check/checklist_check.h"

namespace {

const std::string fixtureDir = TARNWICK_CHECK_FIXTURES;

std::string fixture(const std::string& name) {
  return fixtureDir + "/" + name;
}

// ctest runs each test as a process of its own, side by side: each writes its own files.
std::string temporaryPath(const std::string& name) {
  return testing::TempDir() + "/tarnwick_check_" + std::to_string(getpid()) + "_" + name;
}

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

RunResult run(const std::vector<std::string>& files, int32_t width = 256, bool json = false) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = runCheck(CheckRequest{files, json, width}, out, err);
  return {status, out.str(), err.str()};
}

// The diagnostics of `file` in the text output, without the file name in front.
std::vector<std::string> diagnosticsOf(const std::string& output, const std::string& file) {
  std::vector<std::string> found;
  std::istringstream lines(output);
  const std::string prefix = file + ":";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() &&
        std::isdigit(static_cast<unsigned char>(line[prefix.size()]))) {
      found.push_back(line.substr(prefix.size()));
    }
  }
  return found;
}

struct FixtureCase {
  const char* file;
  int32_t width;
  std::vector<std::string> diagnostics;
  int status;
};

std::ostream& operator<<(std::ostream& out, const FixtureCase& fixtureCase) {
  return out << fixtureCase.file << " at width " << fixtureCase.width;
}

const std::string splitItem = "line of 199 characters is split into 2 stored lines (199 and 0 ";
const std::string longerThanPattern = " characters is longer than stored line 0 (";
const std::string strikeFromLaterLines = "its strike-through is drawn from the text of later lines";
const std::string loneCr =
    "carriage return without a line feed after it stays in the line as a character (a file with "
    "CR line ends reads as one long line)";

std::string tooWide(int characters, int pixels, int width, int fitting,
                    const char* what = "shown text") {
  return std::string(what) + " of " + std::to_string(characters) + " characters needs " +
         std::to_string(pixels) + " pixels from the left edge: the display is " +
         std::to_string(width) + " pixels wide and shows " + std::to_string(fitting) +
         " characters";
}

std::string longerThanLine0(int characters, int patternLength, int patternLine) {
  return "shown text of " + std::to_string(characters) + longerThanPattern +
         std::to_string(patternLength) + " characters, line " + std::to_string(patternLine) +
         "): " + strikeFromLaterLines;
}

const FixtureCase fixtureCases[] = {
    {"clean.txt", 256, {}, checkClean},
    {"final_line_feed.txt",
     256,
     {"16: note: the file's final line feed makes an empty last item of section 2"},
     checkClean},
    {"crlf.txt",
     256,
     {"16: note: the file's final line feed makes an empty last item of section 2"},
     checkClean},
    {"no_marker.txt",
     256,
     {"7: error: no marker line: no line after the heading block holds an underscore, so the "
      "module refuses the file"},
     checkFoundErrors},
    {"heading_only.txt",
     256,
     {"4: error: no marker line: the heading block takes the whole file, so the module refuses "
      "it"},
     checkFoundErrors},
    {"cr_only.txt",
     256,
     {"1: error: no marker line: the heading block takes the whole file, so the module refuses it",
      "1: warning: " + loneCr},
     checkFoundErrors},
    {"underscore_slips.txt",
     256,
     {"8: warning: line holds an underscore, so it begins section 2 instead of being the heading "
      "line of section 1 (line 7)",
      "10: warning: line holds an underscore, so it begins section 3 instead of being the third "
      "line of section 2 (line 8)",
      "14: warning: line holds an underscore, so it begins section 4 instead of being an item of "
      "section 3 (line 10)",
      "15: warning: line holds an underscore, so it begins section 5 instead of being the heading "
      "line of section 4 (line 14)"},
     checkClean},
    {"last_item_underscore.txt",
     256,
     {"11: warning: line holds an underscore, so it begins section 2 instead of being an item of "
      "section 1 (line 7)",
      "11: warning: section 2 has only its marker line before the end of the file: no heading "
      "line, no items"},
     checkClean},
    {"section_notes.txt",
     256,
     {"7: note: 2 stored lines (lines 7 to 8) come before the first marker line: they belong to no "
      "section and are never shown",
      "9: note: section 1 has no items",
      "14: note: the third line of section 2 is never shown: \"Third line text\""},
     checkClean},
    {"long_lines.txt",
     256,
     {"10: warning: line of 250 characters is split into 2 stored lines (199 and 51 characters): "
      "every later line's role shifts by 1",
      "10: warning: " + longerThanLine0(199, 36, 7), "10: warning: " + tooWide(199, 1396, 256, 36),
      "10: warning: " + longerThanLine0(51, 36, 7), "10: warning: " + tooWide(51, 360, 256, 36),
      "11: warning: " + splitItem + "characters): every later line's role shifts by 1",
      "11: warning: " + longerThanLine0(199, 36, 7), "11: warning: " + tooWide(199, 1396, 256, 36)},
     checkClean},
    {"long_heading.txt",
     256,
     {"1: warning: heading line of 250 characters fills 2 of the 6 heading pieces, so fewer than "
      "six lines are skipped: the stored lines begin at line 6"},
     checkClean},
    // 199 characters already make two pieces: the piece reader, not "200 or more", decides.
    {"heading_199.txt",
     256,
     {"1: warning: heading line of 199 characters fills 2 of the 6 heading pieces, so fewer than "
      "six lines are skipped: the stored lines begin at line 6"},
     checkClean},
    {"heading_straddle.txt",
     256,
     {"6: warning: heading line of 210 characters fills 1 of the 6 heading pieces, and the rest of "
      "it becomes stored line 0",
      "6: note: stored line 0 (line 6) comes before the first marker line: it belongs to no "
      "section and is never shown"},
     checkClean},
    {"nul.txt",
     256,
     {"10: warning: NUL byte at character 5: the module drops the 4 characters of this stored line "
      "from the NUL on",
      "11: warning: NUL byte at character 6: the module drops the 6 characters of this stored line "
      "from the NUL on"},
     checkClean},
    {"lone_cr.txt", 256, {"10: warning: " + loneCr, "11: warning: " + loneCr}, checkClean},
    {"end_mark.txt",
     256,
     {"15: warning: 0x1A byte ends the input: the 11 bytes after it are ignored"},
     checkClean},
    {"end_mark_at_end.txt",
     256,
     {"16: note: the file's final line feed makes an empty last item of section 2"},
     checkClean},
    {"colours.txt",
     256,
     {"10: warning: text colour code \"ng\" is not in the colour table: drawn black",
      "10: warning: background colour code \"bw\" is not in the colour table: drawn black",
      "10: warning: text colour code \"ng\" and background colour code \"bw\" give the same "
      "colour: the text cannot be seen",
      "11: warning: background colour code \"xy\" is not in the colour table: drawn black",
      "12: warning: text colour code \"BW\" and background colour code \"BW\" give the same "
      "colour: the text cannot be seen",
      "13: warning: colour-coded item of 3 characters: nothing is drawn (its text starts at "
      "character 6)",
      "14: warning: colour-coded item of 5 characters: nothing is drawn (its text starts at "
      "character 6)",
      "15: warning: text colour code \"nn\" is not in the colour table: drawn black",
      "15: warning: background colour code \"nn\" is not in the colour table: drawn black",
      "15: warning: text colour code \"nn\" and background colour code \"nn\" give the same "
      "colour: the text cannot be seen",
      "17: warning: text colour code \"NX\" is not in the colour table: drawn black"},
     checkClean},
    {"strike_width.txt",
     256,
     {"11: warning: " + longerThanLine0(3, 2, 7), "12: warning: " + longerThanLine0(4, 2, 7),
      "13: warning: " + longerThanLine0(41, 2, 7), "13: warning: " + tooWide(41, 290, 256, 36)},
     checkClean},
    // At 20 pixels only two characters fit: the heading row and every item but the first are cut.
    {"strike_width.txt",
     20,
     {"8: warning: " + tooWide(7, 52, 20, 2, "heading line"),
      "11: warning: " + longerThanLine0(3, 2, 7), "11: warning: " + tooWide(3, 24, 20, 2),
      "12: warning: " + longerThanLine0(4, 2, 7), "12: warning: " + tooWide(4, 31, 20, 2),
      "13: warning: " + longerThanLine0(41, 2, 7), "13: warning: " + tooWide(41, 290, 20, 2)},
     checkClean},
    // Forty underscores need 3 + 40 x 7 = 283 pixels: one pixel less and the rows are cut.
    {"worked_example.txt",
     282,
     {"7: warning: " + tooWide(40, 283, 282, 39, "marker line"),
      "12: warning: " + tooWide(40, 283, 282, 39, "marker line"),
      "16: note: the file's final line feed makes an empty last item of section 2"},
     checkClean},
    {"worked_example.txt",
     283,
     {"16: note: the file's final line feed makes an empty last item of section 2"},
     checkClean},
};

class FixtureTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTest, GivesExactlyTheseDiagnosticsAndStatus) {
  const FixtureCase& fixtureCase = GetParam();
  const std::string path = fixture(fixtureCase.file);
  const RunResult result = run({path}, fixtureCase.width);
  EXPECT_EQ(diagnosticsOf(result.out, path), fixtureCase.diagnostics) << result.out;
  EXPECT_EQ(result.status, fixtureCase.status);
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTest, testing::ValuesIn(fixtureCases));

TEST(CheckSummary, GivesFiguresAndEachSectionWithItsPages) {
  const std::string path = fixture("clean.txt");
  EXPECT_EQ(run({path}).out, path +
                                 ": 9 stored lines, 134 characters of stored text, 2 sections; 0 "
                                 "errors, 0 warnings, 0 notes\n"
                                 "  section 1 at line 7: \"FIRST SECTION\", 2 items, 1 page\n"
                                 "  section 2 at line 12: \"SECOND SECTION\", 1 item, 1 page\n");
}

TEST(CheckSummary, GivesTheModulesTablesForTheWorkedExample) {
  const std::string path = fixture("worked_example.txt");
  const std::string out = run({path}).out;
  EXPECT_NE(out.find(path + ": 10 stored lines, 146 characters of stored text, 2 sections;"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  section 1 at line 7: \"HEADING LINE\", 2 items, 1 page\n"
                     "  section 2 at line 12: \"HEADING 10\", 2 items, 1 page\n"),
            std::string::npos)
      << out;
}

TEST(CheckSummary, CountsFourteenItemsToAPage) {
  // 15 items need a second page; a section without items still shows its heading page.
  std::vector<std::string> lines = {"h1",      "h2", "h3", "h4", "h5", "h6", std::string(36, '_'),
                                    "FIFTEEN", ""};
  for (int item = 0; item < 15; ++item) {
    lines.push_back("item " + std::to_string(item));
  }
  lines.insert(lines.end(), {std::string(36, '_'), "EMPTY", ""});
  const std::string path = temporaryPath("fifteen_items.txt");
  std::ofstream file(path, std::ios::binary);
  for (size_t k = 0; k < lines.size(); ++k) {
    file << (k ? "\n" : "") << lines[k];
  }
  file.close();
  const std::string out = run({path}).out;
  std::remove(path.c_str());
  EXPECT_NE(out.find("section 1 at line 7: \"FIFTEEN\", 15 items, 2 pages"), std::string::npos)
      << out;
  EXPECT_NE(out.find("section 2 at line 25: \"EMPTY\", 0 items, 1 page"), std::string::npos) << out;
}

// Capacity files are written by the test: their size, not their bytes, is the point.
class CapacityTest : public testing::Test {
 protected:
  static constexpr const char* heading = "h1\nh2\nh3\nh4\nh5\nh6\n";

  std::string write(const std::string& name, const std::vector<std::string>& storedLines) {
    const std::string path = temporaryPath(name);
    written_.push_back(path);
    std::ofstream file(path, std::ios::binary);
    file << heading;
    for (size_t k = 0; k < storedLines.size(); ++k) {
      file << (k ? "\n" : "") << storedLines[k];
    }
    return path;
  }

  static std::vector<std::string> section(int items, const std::string& item) {
    std::vector<std::string> lines = {std::string(36, '_'), "S", ""};
    lines.insert(lines.end(), static_cast<size_t>(items), item);
    return lines;
  }

  static std::vector<std::string> sections(int count, int items, const std::string& item) {
    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k) {
      const std::vector<std::string> one = section(items, item);
      lines.insert(lines.end(), one.begin(), one.end());
    }
    return lines;
  }

  void TearDown() override {
    for (const std::string& path : written_) {
      std::remove(path.c_str());
    }
  }

  FileCheck check(const std::string& path) {
    EXPECT_TRUE(createDocumentStorage());
    FileCheck result = checkChecklistFile(path, CheckSettings{});
    releaseDocumentStorage();
    return result;
  }

 private:
  std::vector<std::string> written_;
};

TEST_F(CapacityTest, LinesUpToTheLimitLoadAndOneMoreIsRefused) {
  const FileCheck atLimit = check(write("lines_499.txt", section(496, "i")));
  EXPECT_EQ(atLimit.outcome, LoadOutcome::loaded);
  EXPECT_EQ(atLimit.storedLines, 499);
  EXPECT_EQ(atLimit.count(Severity::error), 0);

  const std::string path = write("lines_500.txt", section(497, "i"));
  const RunResult result = run({path});
  EXPECT_EQ(diagnosticsOf(result.out, path),
            std::vector<std::string>{
                "506: error: 500 stored lines: the module holds at most 499 and refuses the file"});
  EXPECT_EQ(result.status, checkFoundErrors);
  EXPECT_NE(result.out.find("refuses this file (too many lines: "), std::string::npos);
}

TEST_F(CapacityTest, TextUpToTheLimitLoadsAndOneMoreCharacterIsRefused) {
  // 36 + 1 characters of marker and heading, 97 items of 180, then one item making up the rest.
  std::vector<std::string> lines = section(97, std::string(180, 'x'));
  lines.push_back("ab");
  const FileCheck atLimit = check(write("text_17499.txt", lines));
  EXPECT_EQ(atLimit.outcome, LoadOutcome::loaded);
  EXPECT_EQ(atLimit.storedCharacters, 17499);
  EXPECT_EQ(atLimit.count(Severity::error), 0);

  lines.back() = "abc";
  const std::string path = write("text_17500.txt", lines);
  const RunResult result = run({path});
  EXPECT_EQ(diagnosticsOf(result.out, path),
            std::vector<std::string>{"107: error: 17500 characters of stored text: the module "
                                     "holds at most 17499 and refuses the file"});
  EXPECT_EQ(result.status, checkFoundErrors);
  EXPECT_NE(result.out.find("refuses this file (too much text: "), std::string::npos);
}

TEST_F(CapacityTest, FiftySectionsLoadAndAFiftyFirstIsRefused) {
  const FileCheck atLimit = check(write("sections_50.txt", sections(50, 1, "i")));
  EXPECT_EQ(atLimit.outcome, LoadOutcome::loaded);
  EXPECT_EQ(atLimit.sections.size(), 50u);
  EXPECT_EQ(atLimit.count(Severity::error), 0);

  const std::string path = write("sections_51.txt", sections(51, 1, "i"));
  const RunResult result = run({path});
  EXPECT_EQ(diagnosticsOf(result.out, path),
            std::vector<std::string>{"207: error: 51 marker lines: the module holds at most 50 "
                                     "sections and refuses the file"});
  EXPECT_EQ(result.status, checkFoundErrors);
}

TEST_F(CapacityTest, EveryExceededCapacityIsToldWithTheWholeFilesFigure) {
  // The module stops at the text limit; the figures come from reading on to the end.
  const std::string path = write("all_three.txt", sections(55, 7, std::string(170, 'x')));
  const RunResult result = run({path});
  EXPECT_EQ(diagnosticsOf(result.out, path),
            (std::vector<std::string>{
                "151: error: 67485 characters of stored text: the module holds at most 17499 and "
                "refuses the file",
                "506: error: 550 stored lines: the module holds at most 499 and refuses the file",
                "507: error: 55 marker lines: the module holds at most 50 sections and refuses "
                "the file"}));
  EXPECT_NE(result.out.find("refuses this file (too much text: "), std::string::npos);
  EXPECT_EQ(result.status, checkFoundErrors);
}

TEST(CheckRun, AFileThatCannotBeOpenedGivesTwoAndTheOthersAreStillChecked) {
  const std::string missing = fixture("no_such_file.txt");
  const RunResult result = run({missing, fixture("no_marker.txt")});
  EXPECT_EQ(result.status, checkUsageError);
  EXPECT_EQ(result.err, "tarnwick check: cannot open " + missing + "\n");
  EXPECT_EQ(diagnosticsOf(result.out, fixture("no_marker.txt")).size(), 1u);
}

TEST(CheckRun, AFolderCannotBeOpened) {
  const RunResult result = run({fixtureDir});
  EXPECT_EQ(result.status, checkUsageError);
  EXPECT_EQ(result.err, "tarnwick check: cannot open " + fixtureDir + "\n");
}

TEST(CheckRun, AnyFileWithAnErrorGivesOne) {
  EXPECT_EQ(run({fixture("clean.txt"), fixture("no_marker.txt"), fixture("colours.txt")}).status,
            checkFoundErrors);
}

TEST(CheckJson, ParsesBackWithTheSameDiagnosticsAndSummary) {
  const std::vector<std::string> files = {fixture("clean.txt"), fixture("colours.txt"),
                                          fixture("no_marker.txt"), fixture("latin1.txt"),
                                          fixture("no_such_file.txt")};
  const RunResult result = run(files, 256, true);
  EXPECT_EQ(result.status, checkUsageError);
  const nlohmann::json run = nlohmann::json::parse(result.out);
  EXPECT_EQ(run["exitStatus"], checkUsageError);
  EXPECT_EQ(run["displayWidth"], 256);
  ASSERT_EQ(run["files"].size(), files.size());

  const nlohmann::json& clean = run["files"][0];
  EXPECT_EQ(clean["file"], files[0]);
  EXPECT_EQ(clean["loaded"], true);
  EXPECT_EQ(clean["outcome"], "loaded");
  EXPECT_EQ(clean["storedLines"], 9);
  EXPECT_EQ(clean["storedCharacters"], 134);
  EXPECT_EQ(clean["sections"], nlohmann::json::parse(R"([
      {"number": 1, "line": 7, "heading": "FIRST SECTION", "items": 2, "pages": 1},
      {"number": 2, "line": 12, "heading": "SECOND SECTION", "items": 1, "pages": 1}])"));
  EXPECT_EQ(clean["diagnostics"], nlohmann::json::array());

  // The JSON diagnostics are the text diagnostics, field by field.
  const nlohmann::json& colours = run["files"][1];
  std::vector<std::string> fromJson;
  for (const nlohmann::json& diagnostic : colours["diagnostics"]) {
    fromJson.push_back(std::to_string(diagnostic["line"].get<int>()) + ": " +
                       diagnostic["severity"].get<std::string>() + ": " +
                       diagnostic["message"].get<std::string>());
  }
  EXPECT_EQ(fromJson, diagnosticsOf(::run({files[1]}).out, files[1]));
  EXPECT_EQ(colours["warnings"], 11);
  EXPECT_EQ(colours["errors"], 0);

  const nlohmann::json& refused = run["files"][2];
  EXPECT_EQ(refused["loaded"], false);
  EXPECT_EQ(refused["outcome"], "noMarkerLine");
  EXPECT_EQ(refused["errors"], 1);
  EXPECT_EQ(refused["diagnostics"][0]["severity"], "error");
  EXPECT_EQ(refused["diagnostics"][0]["line"], 7);

  // 8-bit text reaches JSON as the Latin-1 characters it stands for.
  EXPECT_EQ(run["files"][3]["sections"][0]["heading"], "CAF\u00c9 ET TH\u00c9");

  EXPECT_EQ(run["files"][4],
            nlohmann::json::parse(R"({"file": ")" + files[4] + R"(", "opened": false})"));
}

TEST(ShippedChecklists, EachChecksCleanWithoutWarningOrError) {
  const std::filesystem::path folder = std::string(TARNWICK_SOURCE_DIR) + "/Checklist";
  std::vector<std::filesystem::path> checklists;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt") {
      checklists.push_back(entry.path());
    }
  }
  ASSERT_FALSE(checklists.empty()) << "no checklist in " << folder;
  for (const std::filesystem::path& checklist : checklists) {
    const RunResult result = run({checklist.string()});
    EXPECT_EQ(result.status, checkClean) << result.out;
    EXPECT_EQ(result.out.find(": warning: "), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(": error: "), std::string::npos) << result.out;
  }
}

}  // namespace
