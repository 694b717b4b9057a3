// The check subcommand against small checklist files, each holding one pitfall an author can fall
// into, and against the checklists we ship.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "document/checklist_document.h"
#include "document/pilot_settings.h"
#include "tests/support/scratch.h"
#include "tools/check/check_command.h"
#include "tools/check/checklist_check.h"

namespace {

// Calls the check command inside the test process, with string streams in place of the terminal,
// and compares what it writes and returns with tables of expected diagnostics, summaries and
// statuses. Most tests take one path: run fills a request and calls runCheck, and diagnosticsOf
// then picks the diagnostic lines out of the captured text. The capacity tests write their own
// files and also call checkChecklistFile directly, for which they must create the document storage
// first and release it afterwards. Expected messages are compared word for word in many places, so
// a change of wording in the command has to be made here too.
const std::string fixtureDir = TARNWICK_CHECK_FIXTURES;

std::string fixture(const std::string& name) {
  return fixtureDir + "/" + name;
}

// The paths share one root, so each test that writes a file or folder here uses a name no other
// test in the program takes.
std::string temporaryPath(const std::string& name) {
  return (processScratchRoot() / name).string();
}

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// The defaults are a display 256 pixels wide, text output, notes left out and warnings tolerated,
// so a test names only what it departs from.
RunResult run(const std::vector<std::string>& files, int32_t width = 256, bool json = false,
              bool notes = false, bool strict = false) {
  std::ostringstream out;
  std::ostringstream err;
  // The request is filled by position, and its order is not that of run's parameters: json comes
  // before width there. The flags json, notes and strict are all bool, so two of them exchanged by
  // mistake would still compile.
  const int status = runCheck(CheckRequest{files, json, width, notes, strict}, out, err);
  return {status, out.str(), err.str()};
}

// The diagnostics of `file` in the text output, without the file name in front.
std::vector<std::string> diagnosticsOf(const std::string& output, const std::string& file) {
  std::vector<std::string> found;
  std::istringstream lines(output);
  const std::string prefix = file + ":";
  for (std::string line; std::getline(lines, line);) {
    // A diagnostic has its line number right after "file:", as in "clean.txt:7: error", while the
    // summary has a blank there, as in "clean.txt: 9 lines". The digit test tells them apart. The
    // size is compared first so that the index stays within the line, and the cast is needed
    // because isdigit is undefined for a negative char.
    if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() &&
        std::isdigit(static_cast<unsigned char>(line[prefix.size()]))) {
      found.push_back(line.substr(prefix.size()));
    }
  }
  return found;
}

// One file at one display width, with the full list of diagnostics in the order they are printed.
// An empty list means that none may appear, not that they are left unchecked.
struct FixtureCase {
  const char* file;
  int32_t width;
  std::vector<std::string> diagnostics;
  int status;
};

// GoogleTest prints a parameter with this operator. The width is part of the text because
// strike_width.txt and worked_example.txt each stand in the table twice, at two widths.
std::ostream& operator<<(std::ostream& out, const FixtureCase& fixtureCase) {
  return out << fixtureCase.file << " at width " << fixtureCase.width;
}

// The words "2 lines" are fixed, so this serves only lengths that make two pieces. `parts` gives
// their sizes: 250 characters are cut into 199 and 51, and 199 into 199 and 0, the second piece
// being empty. That is why a line may hold 198 characters and not 199.
std::string longLine(int characters, const std::string& parts) {
  return "line of " + std::to_string(characters) +
         " characters is longer than the 198 a line may hold: the module cuts it into 2 lines (" +
         parts +
         " characters), so the pilot sees its rest on the next row and every later line one place "
         "further on (a heading can become a third line, which is never shown, or an item); "
         "split it into lines of at most 198 characters";
}
// Several fixtures hold this colour pair, so its message stands here once. This string and the
// ones below must be defined above fixtureCases: objects of one file are initialised in the order
// they are defined, and the rows join these strings when the table is built.
const std::string lowContrastNgOnBw =
    "text colour code \"NG\" on background colour code \"BW\" has a contrast of 2.5:1, below the "
    "3:1 that a pilot reads at a glance; text colour code \"LG\" reads well on \"BW\"";
const std::string loneCr =
    "carriage return without a line feed after it stays in the line as a character (a file with "
    "CR line ends reads as one long line; tarnwick fix makes them CR LF)";
// The section number is part of the text, so this serves only fixtures whose last section is the
// second. The row for empty_items.txt, where it is section 1, spells the message out itself.
const std::string finalLineEnd =
    "the file's final line end makes an empty last item of section 2: the pilot must check off an "
    "empty row; end the file without a line end after its last line (tarnwick fix does)";
// For an empty line among the items. The empty last item that a final line end makes has its own
// message instead, so a file never needs both for that one row.
const std::string emptyItem =
    "empty item: the pilot sees an empty row and must still check it off with \"OK!\"; remove the "
    "line, or give it text";
// The tail of the message for a code with no likely correction, such as "xy" or "nn". In capitals
// "nn" is still no code, as N is an intensity but not a hue. A slip that can be mended, "ng" in
// small letters or "GN" with its letters exchanged, gets a suggestion in place of this text.
const std::string noCode =
    "is not a colour code: drawn black; a code is an intensity L, N or B, then a hue B, C, G, M, "
    "R, W or Y, in capitals";

// The expected pixel counts follow 3 + 7 x characters: 3 characters need 24 pixels, 7 need 52 and
// 41 need 290. `fitting` is the largest count that stays within the width: at 20 pixels it is 2,
// since 3 + 2 x 7 = 17 fits and 24 does not; at 282 it is 39, as 276 fits and 283 does not. The
// caller passes both figures, so the test does not repeat the command's own sum.
std::string tooWide(int characters, int pixels, int width, int fitting, const char* what = "item") {
  return std::string(what) + " of " + std::to_string(characters) + " characters needs " +
         std::to_string(pixels) + " pixels from the left edge: the display is " +
         std::to_string(width) + " pixels wide, so the pilot sees only its first " +
         std::to_string(fitting) + " characters";
}

// An item longer than the row of underscores its strike-through is drawn from, where the pilot
// sees it.
std::string longerThanLine7(int characters, int patternLength, int longest) {
  // `longest` is the row length the message asks for. In strike_width.txt it is 36 although one
  // item has 41 characters: at 256 pixels only 36 can be seen, since 3 + 36 x 7 = 255 and one more
  // character would need 262.
  return "item of " + std::to_string(characters) + " characters is longer than line 7 (" +
         std::to_string(patternLength) +
         " characters), whose characters draw every strike-through: once it is checked, its "
         "stroke goes on with the text of the lines after line 7; make line 7 a row of at least " +
         std::to_string(longest) + " underscores";
}

// Diagnostics are listed by line; where one line has several, their order counts as well. Line
// numbers are those of the file, but heading lines are counted in pieces of 199 characters: in
// heading_straddle.txt the sixth line has 210, so 199 end the heading block and the other 11
// become the first line after it, still numbered 6. In utf8.txt an E with an acute accent is the
// bytes C3 89, which Windows-1252 shows as two characters, hence the longer text the cockpit is
// said to show.
const FixtureCase fixtureCases[] = {
    {"clean.txt", 256, {}, exitSuccess},
    {"final_line_feed.txt", 256, {"15: warning: " + finalLineEnd}, exitSuccess},
    {"crlf.txt", 256, {"15: warning: " + finalLineEnd}, exitSuccess},
    {"no_marker.txt",
     256,
     {"7: error: no marker line (a line with an underscore) after the heading block; the module "
      "refuses the file"},
     exitFailure},
    {"heading_only.txt",
     256,
     {"4: error: no marker line (a line with an underscore) after the heading block: lines 1 to 4 "
      "are the heading block, which is never shown and never begins a section, and it takes the "
      "whole file; the module refuses the file"},
     exitFailure},
    {"cr_only.txt",
     256,
     {"1: error: no marker line (a line with an underscore) after the heading block: line 1 is "
      "the heading block, which is never shown and never begins a section, and the underscores of "
      "line 1 are in it; put six heading lines before the first marker line; the module refuses "
      "the file",
      "1: warning: " + loneCr},
     exitFailure},
    {"heading_markers.txt",
     256,
     {"7: error: no marker line (a line with an underscore) after the heading block: lines 1 to 6 "
      "are the heading block, which is never shown and never begins a section, and the "
      "underscores of line 2 are in it; put six heading lines before the first marker line; the "
      "module refuses the file"},
     exitFailure},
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
     exitSuccess},
    {"last_item_underscore.txt",
     256,
     {"11: warning: line holds an underscore, so it begins section 2 instead of being an item of "
      "section 1 (line 7)",
      "11: warning: section 2 has only its marker line before the end of the file: no heading "
      "line, no items"},
     exitSuccess},
    // Notes are left out unless asked for; the lines before the first marker are still the
    // strike-through's pattern.
    {"section_notes.txt",
     256,
     {"7: warning: every strike-through is drawn with the characters of line 7, the first after "
      "the heading block, and it holds more than underscores: a checked item is crossed out with "
      "\"Befo\" instead of a line; write "
      "this line as underscores only, at least 4 of them (the longest item)"},
     exitSuccess},
    {"long_lines.txt",
     256,
     {"10: warning: " + longLine(250, "199 and 51"), "11: warning: " + longLine(199, "199 and 0")},
     exitSuccess},
    {"long_heading.txt",
     256,
     {"1: warning: heading line of 250 characters counts as 2 of the 6 heading lines (every 199 "
      "characters count as one), so fewer than six lines are skipped: the checklist begins at "
      "line 6"},
     exitSuccess},
    // 199 characters already make two pieces: the piece reader, not "200 or more", decides.
    {"heading_199.txt",
     256,
     {"1: warning: heading line of 199 characters counts as 2 of the 6 heading lines (every 199 "
      "characters count as one), so fewer than six lines are skipped: the checklist begins at "
      "line 6"},
     exitSuccess},
    {"heading_straddle.txt",
     256,
     {"6: warning: heading line of 210 characters counts as 1 of the 6 heading lines (every 199 "
      "characters count as one), and the rest of it is read as the first line after the heading "
      "block",
      "6: warning: every strike-through is drawn with the characters of line 6, the first after "
      "the heading block, and it holds more than underscores: a checked item is crossed out with "
      "\"YYYY\" instead of a line; write "
      "this line as underscores only, at least 4 of them (the longest item)"},
     exitSuccess},
    {"nul_byte.txt",
     256,
     {"10:5: warning: a NUL byte, which no text holds: the cockpit shows nothing of the 4 "
      "characters from it to the end of the line, and tarnwick fix leaves the file as it is, "
      "taking it for no text",
      "11:6: warning: a NUL byte, which no text holds: the cockpit shows nothing of the 6 "
      "characters from it to the end of the line, and tarnwick fix leaves the file as it is, "
      "taking it for no text"},
     exitSuccess},
    // fix refuses what holds a control byte, wherever it is (a NUL in the heading block too):
    // check says so where it is.
    {"control_byte.txt",
     256,
     {"2:2: warning: the control byte 0x7F, which no text holds: tarnwick fix leaves the file as "
      "it is, taking it for no text; delete the byte",
      "3:2: warning: a NUL byte, which no text holds: tarnwick fix leaves the file as it is, "
      "taking it for no text; delete the byte",
      "10:7: warning: the control byte 0x1B, which no text holds: tarnwick fix leaves the file as "
      "it is, taking it for no text; delete the byte"},
     exitSuccess},
    {"lone_cr.txt", 256, {"10: warning: " + loneCr, "11: warning: " + loneCr}, exitSuccess},
    {"end_mark.txt",
     256,
     {"11: warning: " + lowContrastNgOnBw,
      "15: warning: 0x1A byte ends the input: the 11 bytes after it are ignored"},
     exitSuccess},
    {"end_mark_at_end.txt", 256, {"15: warning: " + finalLineEnd}, exitSuccess},
    {"colours.txt",
     256,
     {"10:2: warning: text colour code \"ng\" is not a colour code: drawn black; write \"NG\" "
      "(tarnwick fix does)",
      "10:4: warning: background colour code \"bw\" is not a colour code: drawn black; write "
      "\"BW\" (tarnwick fix does)",
      "11:4: warning: background colour code \"xy\" " + noCode,
      "12: warning: text colour code \"BW\" and background colour code \"BW\" give the same "
      "colour: the text cannot be seen; text colour code \"LW\" reads well on \"BW\"",
      "13: warning: colour-coded item of 3 characters: nothing is drawn (its text starts at "
      "character 6)",
      "14: warning: colour-coded item of 5 characters: nothing is drawn (its text starts at "
      "character 6)",
      "15:2: warning: text colour code \"nn\" " + noCode,
      "15:4: warning: background colour code \"nn\" " + noCode,
      "17:2: warning: text colour code \"GN\" is not a colour code: drawn black; write \"NG\"",
      "18: warning: text colour code \"NY\" on background colour code \"BW\" has a contrast of "
      "1.9:1, below the 3:1 that a pilot reads at a glance; text colour code \"LY\" reads well "
      "on \"BW\""},
     exitSuccess},
    {"strike_pattern.txt",
     256,
     {"7: warning: every strike-through is drawn with the characters of line 7, the first after "
      "the heading block, and it holds more than underscores: a checked item is crossed out with "
      "\"== PRE_FLIGHT C\" instead of a "
      "line; write this line as underscores only, at least 15 of them (the longest item)",
      "11: warning: " + lowContrastNgOnBw},
     exitSuccess},
    {"utf8.txt",
     256,
     {"8: warning: the cockpit shows \"D\u00c3\u2030PART\" where a UTF-8 editor shows "
      "\"D\u00c9PART\": the file is UTF-8, and the cockpit draws Windows-1252; tarnwick fix "
      "converts it",
      "10: warning: the cockpit shows \"Heading 270\u00c2\u00b0\" where a UTF-8 editor shows "
      "\"Heading 270\u00b0\": the file is UTF-8, and the cockpit draws Windows-1252; tarnwick "
      "fix converts it"},
     exitSuccess},
    // 8-bit text that is no UTF-8 is taken for Windows-1252, as fix takes it: correct as it
    // stands, and only a note (shown with --notes) that another code page draws it otherwise.
    {"latin1.txt", 256, {}, exitSuccess},
    {"empty_items.txt",
     256,
     {"11: warning: " + emptyItem, "12: warning: " + emptyItem,
      "13: warning: the file's final line end makes an empty last item of section 1: the pilot "
      "must check off an empty row; end the file without a line end after its last line "
      "(tarnwick fix does)"},
     exitSuccess},
    // UTF-16 is named, with what to do, not taken for NUL bytes to delete; its other findings
    // wait for the conversion.
    {"utf16.txt",
     256,
     {"1: error: the file is UTF-16 little-endian with a byte order mark (Notepad's \"Unicode\"): "
      "the module reads it byte by byte, a NUL beside every letter, and the pilot sees none of its "
      "text; tarnwick fix converts it to Windows-1252 (or save it as \"ANSI\")",
      "7: error: no marker line (a line with an underscore) after the heading block; the module "
      "refuses the file"},
     exitFailure},
    {"utf16_big_endian.txt",
     256,
     {"1: error: the file is UTF-16 big-endian without a byte order mark (Notepad's \"Unicode big "
      "endian\"): the module reads it byte by byte, a NUL beside every letter, and the pilot sees "
      "none of its text; tarnwick fix converts it to Windows-1252 (or save it as \"ANSI\")",
      "7: error: no marker line (a line with an underscore) after the heading block; the module "
      "refuses the file"},
     exitFailure},
    {"tab.txt",
     256,
     {"10: warning: tab at character 6: the cockpit draws a tab as a box, not as space; write "
      "spaces instead",
      "11: warning: " + lowContrastNgOnBw,
      "11: warning: tab at character 10: the cockpit draws a tab as a box, not as space; write "
      "spaces instead"},
     exitSuccess},
    // A third line where the other sections leave theirs empty, or one with colour codes, is an
    // item that a forgotten third line swallowed.
    {"swallowed.txt",
     256,
     {"17: warning: the third line of section 3 is never shown, and it reads like an item: "
      "\"Crew ingress complete\" stands where the other sections leave it empty; if it is an "
      "item, put an empty line (or a subtitle) after the heading line",
      "21: warning: the third line of section 4 is never shown, and it reads like an item: "
      "\"*NGBWCoded third line\" is colour-coded; if it is an item, put an empty line (or a "
      "subtitle) after the heading line"},
     exitSuccess},
    {"repeats.txt",
     256,
     {"10: warning: tab at character 5: the cockpit draws a tab as a box, not as space; write "
      "spaces instead",
      "11: warning: tab at character 5: the cockpit draws a tab as a box, not as space; write "
      "spaces instead",
      "12: warning: tab at character 5: the cockpit draws a tab as a box, not as space; write "
      "spaces instead",
      "13: warning: tab at character 5: the cockpit draws a tab as a box, not as space; write "
      "spaces instead",
      "14: warning: tab at character 5: the cockpit draws a tab as a box, not as space; write "
      "spaces instead",
      "15: warning: 3 more warnings of this kind (tab), the first of them at this line"},
     exitSuccess},
    {"strike_width.txt",
     256,
     {"11: warning: " + longerThanLine7(3, 2, 36), "12: warning: " + lowContrastNgOnBw,
      "12: warning: " + longerThanLine7(4, 2, 36),
      "13: warning: item of 41 characters needs 290 pixels from the left edge: the display is 256 "
      "pixels wide, so the pilot sees only its first 36 characters, and once it is checked its "
      "stroke goes on past the 2 characters of line 7 with the text of the lines after it"},
     exitSuccess},
    // At 20 pixels only two characters fit: the heading row and every item are cut, and the
    // strike-through's pattern covers what is shown.
    {"strike_width.txt",
     20,
     {"8: warning: " + tooWide(7, 52, 20, 2, "heading line"),
      "11: warning: " + tooWide(3, 24, 20, 2), "12: warning: " + lowContrastNgOnBw,
      "12: warning: " + tooWide(4, 31, 20, 2), "13: warning: " + tooWide(41, 290, 20, 2)},
     exitSuccess},
    // Forty underscores need 3 + 40 x 7 = 283 pixels: one pixel less and the rows are cut.
    {"worked_example.txt",
     282,
     {"7: warning: " + tooWide(40, 283, 282, 39, "marker line"),
      "11: warning: " + lowContrastNgOnBw,
      "12: warning: " + tooWide(40, 283, 282, 39, "marker line"), "15: warning: " + finalLineEnd},
     exitSuccess},
    {"worked_example.txt",
     283,
     {"11: warning: " + lowContrastNgOnBw, "15: warning: " + finalLineEnd},
     exitSuccess},
    // A settings file: every line the module ignores, each an error.
    {"settings_bad_lines.cfg",
     256,
     {"3: error: no \"=\" in this line, so the module ignores it; write KEY = VALUE, for instance "
      "NextItem = marked",
      "4: error: no setting is called \"NextItems\", so the module ignores this line; the "
      "settings are NextItem, Undo, Complete and KeepPlace",
      "5: error: Complete has no value, so the module ignores this line and leaves Complete as it "
      "was; write Complete = shown or Complete = off",
      "6: error: KeepPlace takes on or off, not \"yes\", so the module ignores this line and "
      "leaves KeepPlace as it was",
      "7: error: the value of Undo is longer than 16 characters, so the module ignores this line "
      "and leaves Undo as it was; write Undo = on or Undo = off",
      "8: error: a NUL byte in this line, so the module ignores it; an editor that saves text "
      "writes none"},
     exitFailure},
};

class FixtureTest : public testing::TestWithParam<FixtureCase> {};

// The two lists must be equal, so an extra diagnostic fails the test just as a lost one does.
// Notes are not asked for, which is why a fixture with nothing but notes, such as latin1.txt,
// expects an empty list. Standard error must stay empty even for a refused file: findings belong
// to the report, and standard error is for files that cannot be read.
TEST_P(FixtureTest, GivesExactlyTheseDiagnosticsAndStatus) {
  const FixtureCase& fixtureCase = GetParam();
  const std::string path = fixture(fixtureCase.file);
  const RunResult result = run({path}, fixtureCase.width);
  // On a mismatch the whole output is shown too, since the summary often tells why a diagnostic is
  // missing.
  EXPECT_EQ(diagnosticsOf(result.out, path), fixtureCase.diagnostics) << result.out;
  EXPECT_EQ(result.status, fixtureCase.status);
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTest, testing::ValuesIn(fixtureCases));

TEST(CheckSettings, TheSummaryGivesTheSettingsTheModuleApplies) {
  const std::string path = fixture("settings_bad_lines.cfg");
  const RunResult result = run({path});
  EXPECT_NE(result.out.find(path + ": settings file: NextItem = marked, Undo = off, Complete = "
                                   "shown, KeepPlace = off; 6 errors\n"),
            std::string::npos)
      << result.out;
}

// The output is compared as a whole, so besides the right figures this demands that no diagnostic
// stands before the summary line.
TEST(CheckSettings, TheShippedFileIsClean) {
  const RunResult result = run({TARNWICK_SHIPPED_SETTINGS});
  EXPECT_EQ(result.status, exitSuccess);
  EXPECT_EQ(result.out, std::string(TARNWICK_SHIPPED_SETTINGS) +
                            ": settings file: NextItem = off, Undo = off, Complete = off, "
                            "KeepPlace = off; 0 errors\n");
}

TEST(CheckSettings, LinesPastTheLimitAreToldOnce) {
  const std::string path = temporaryPath("long.cfg");
  std::string bytes = "Undo = on\r\n";
  // Comment lines fill the file to at least 100 bytes past the capacity, so the KeepPlace line
  // added after the loop lies wholly outside what is read, while the Undo line at the start lies
  // inside.
  while (bytes.size() < static_cast<size_t>(settingsFileCapacity) + 100) {
    bytes += "; more\r\n";
  }
  bytes += "KeepPlace = on\r\n";
  std::ofstream(path, std::ios::binary) << bytes;
  const RunResult result = run({path});
  const std::vector<std::string> found = diagnosticsOf(result.out, path);
  // One diagnostic stands for everything past the limit, however many lines that is. The assertion
  // ends the test on another count, as found[0] is read next.
  ASSERT_EQ(found.size(), 1u) << result.out;
  EXPECT_NE(found[0].find("error: the module reads only the first 4096 bytes"), std::string::npos);
  // Undo = on was read, but KeepPlace is still off, which shows that the line past the limit had
  // no effect.
  EXPECT_NE(result.out.find("Undo = on, Complete = off, KeepPlace = off"), std::string::npos);
  EXPECT_EQ(result.status, exitFailure);
}

TEST(CheckSummary, GivesFiguresAndEachSectionWithItsPages) {
  const std::string path = fixture("clean.txt");
  EXPECT_EQ(run({path}).out,
            path +
                ": 9 lines after the heading block, 134 characters in them, 2 sections; 0 "
                "errors, 0 warnings, 0 notes\n"
                "  section 1 at line 7: \"FIRST SECTION\", 2 items, 1 page\n"
                "  section 2 at line 12: \"SECOND SECTION\", 1 item, 1 page\n");
}

// Section 2 has 2 items because the empty one made by the file's final line end counts as well.
// That makes 5 lines in either section, the 10 of the summary. The text up to the figures is
// matched without the counts of errors and warnings, which the fixture table covers.
TEST(CheckSummary, GivesTheModulesTablesForTheWorkedExample) {
  const std::string path = fixture("worked_example.txt");
  const std::string out = run({path}).out;
  EXPECT_NE(
      out.find(path + ": 10 lines after the heading block, 146 characters in them, 2 sections;"),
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
  // The last entry is the empty third line of the section, not an item, so the count of items must
  // come out as 0.
  lines.insert(lines.end(), {std::string(36, '_'), "EMPTY", ""});
  const std::string path = temporaryPath("fifteen_items.txt");
  std::ofstream file(path, std::ios::binary);
  for (size_t k = 0; k < lines.size(); ++k) {
    // The line feed goes before each line but the first, so none follows the last. One more at the
    // end would give the section called EMPTY an empty item and spoil its count.
    file << (k ? "\n" : "") << lines[k];
  }
  // Closed before the run, as text still in the stream's buffer would be missing from the file
  // that is checked.
  file.close();
  const std::string out = run({path}).out;
  std::remove(path.c_str());
  // 14 items fill the first page and the fifteenth needs another, so 15 items give 2 pages.
  EXPECT_NE(out.find("section 1 at line 7: \"FIFTEEN\", 15 items, 2 pages"), std::string::npos)
      << out;
  EXPECT_NE(out.find("section 2 at line 25: \"EMPTY\", 0 items, 1 page"), std::string::npos) << out;
}

// The stored lines of one section of `items` copies of `item`, and of `count` such sections.
std::vector<std::string> section(int items, const std::string& item) {
  // The fixed part is 3 lines holding 36 + 1 + 0 = 37 characters. The capacity figures below rest
  // on this: a section of n items has n + 3 lines and 37 characters besides those of its items.
  std::vector<std::string> lines = {std::string(36, '_'), "S", ""};
  lines.insert(lines.end(), static_cast<size_t>(items), item);
  return lines;
}

std::vector<std::string> sections(int count, int items, const std::string& item) {
  std::vector<std::string> lines;
  for (int k = 0; k < count; ++k) {
    // Sections follow each other with nothing between them, so k sections of n items have k x (n +
    // 3) stored lines, and the marker of the next one is the line right after.
    const std::vector<std::string> one = section(items, item);
    lines.insert(lines.end(), one.begin(), one.end());
  }
  return lines;
}

// Capacity files are written by the test: their size, not their bytes, is the point.
class CapacityTest : public testing::Test {
 protected:
  static constexpr const char* heading = "h1\nh2\nh3\nh4\nh5\nh6\n";

  std::string write(const std::string& name, const std::vector<std::string>& storedLines) {
    const std::string path = temporaryPath(name);
    // Noted before the file is opened, so that TearDown removes it however the test ends; TearDown
    // also runs after a failed assertion.
    written_.push_back(path);
    std::ofstream file(path, std::ios::binary);
    file << heading;
    for (size_t k = 0; k < storedLines.size(); ++k) {
      // No line feed after the last line: it would add an empty item and push a file that is
      // exactly at a limit over it. The stream closes when the function returns, so the caller
      // finds the file complete.
      file << (k ? "\n" : "") << storedLines[k];
    }
    return path;
  }

  void TearDown() override {
    for (const std::string& path : written_) {
      std::remove(path.c_str());
    }
  }

  // Unlike run, this calls the checker itself, so the document storage has to exist before the
  // call. It is released before the result goes back, and the tests read the result after that, so
  // a FileCheck must not point into the storage.
  FileCheck check(const std::string& path) {
    EXPECT_TRUE(createDocumentStorage());
    FileCheck result = checkChecklistFile(path, CheckSettings{});
    releaseDocumentStorage();
    return result;
  }

 private:
  std::vector<std::string> written_;
};

// One row per capacity: a file exactly at it loads, with the figure the module stores, and one
// unit more is refused with the module's own limit named at the line that crossed it.
struct CapacityCase {
  // Also the start of the names of the two files written for the row and of the test's own name,
  // so it must be unique in the table and hold only letters, digits and underscores.
  const char* name;
  std::vector<std::string> atLimit;
  std::vector<std::string> overLimit;
  // Picks the figure this capacity limits out of the result. The lambdas in the table capture
  // nothing, which is what lets them convert to a plain function pointer.
  size_t (*stored)(const FileCheck&);
  size_t limit;
  // The whole text expected for the file one unit over, so its figure is limit + 1 and its line is
  // the one where the limit is crossed.
  const char* diagnostic;
  const char* refusal;  // the start of the summary's reason
};

std::vector<std::string> textAtLimit() {
  // 36 + 1 characters of marker and heading, 97 items of 180, then one item making up the rest.
  std::vector<std::string> lines = section(97, std::string(180, 'x'));
  lines.push_back("ab");
  return lines;
}

std::vector<std::string> textOverLimit() {
  std::vector<std::string> lines = textAtLimit();
  lines.back() = "abc";
  return lines;
}

// GoogleTest finds this by its name and the type of its argument. Without it a failure would print
// the row as raw bytes.
void PrintTo(const CapacityCase& row, std::ostream* out) {
  *out << row.name;
}

const CapacityCase capacityCases[] = {
    {"lines", section(496, "i"), section(497, "i"),
     [](const FileCheck& c) { return static_cast<size_t>(c.storedLines); }, 499,
     "506: error: 500 lines after the heading block: the module holds at most 499 and refuses the "
     "file",
     "refuses this file (too many lines: "},
    {"text", textAtLimit(), textOverLimit(),
     [](const FileCheck& c) { return static_cast<size_t>(c.storedCharacters); }, 17499,
     "107: error: 17500 characters in the lines after the heading block: the module holds at most "
     "17499 and refuses the file",
     "refuses this file (too much text: "},
    {"sections", sections(50, 1, "i"), sections(51, 1, "i"),
     [](const FileCheck& c) { return c.sections.size(); }, 50,
     "207: error: 51 marker lines: the module holds at most 50 sections and refuses the file",
     "refuses this file (too many sections: "},
};

// CapacityTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class CapacityLimitTest : public CapacityTest, public testing::WithParamInterface<CapacityCase> {};

// The half at the limit uses check, because it needs the stored figure itself; the half above it
// uses run, because the wording and the exit status are what count there.
TEST_P(CapacityLimitTest, UpToTheLimitLoadsAndOneMoreIsRefused) {
  const CapacityCase& row = GetParam();
  const FileCheck atLimit = check(write(std::string(row.name) + "_at_limit.txt", row.atLimit));
  EXPECT_EQ(atLimit.outcome, LoadOutcome::loaded);
  EXPECT_EQ(row.stored(atLimit), row.limit);
  // Only errors are counted: a warning about the long items does not keep the file from loading.
  EXPECT_EQ(atLimit.count(Severity::error), 0);

  const std::string path = write(std::string(row.name) + "_over_limit.txt", row.overLimit);
  const RunResult result = run({path});
  // Exactly one diagnostic is expected. The items of 180 characters in the text row are far wider
  // than 256 pixels, yet for a file refused over a capacity no width warning is given.
  EXPECT_EQ(diagnosticsOf(result.out, path), std::vector<std::string>{row.diagnostic});
  EXPECT_EQ(result.status, exitFailure);
  // The summary must name the same capacity as the diagnostic, and only the start of the reason is
  // matched.
  EXPECT_NE(result.out.find(row.refusal), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Capacities, CapacityLimitTest, testing::ValuesIn(capacityCases),
                         [](const testing::TestParamInfo<CapacityCase>& param) {
                           // Makes the tests' names end in lines, text or sections instead of an
                           // index.
                           return std::string(param.param.name);
                         });

TEST_F(CapacityTest, TextCapacityCrossedFarDownIsToldAtItsOwnLine) {
  // Items of 9 characters after 37 of marker and heading: the 1,941st item, on line 1,950, is the
  // first past 17,499 characters, far past the lines whose details the walk keeps.
  const std::string path = write("text_far_down.txt", section(2000, std::string(9, 'x')));
  const std::vector<std::string> diagnostics = diagnosticsOf(run({path}).out, path);
  // Two, because 3 + 2,000 stored lines exceed the line capacity as well. That error comes earlier
  // in the file, at the 500th stored line, so the one about text is second.
  ASSERT_EQ(diagnostics.size(), 2u);
  EXPECT_EQ(
      diagnostics[1],
      "1950: error: 18037 characters in the lines after the heading block: the module holds at "
      "most 17499 and refuses the file");
}

TEST_F(CapacityTest, EveryExceededCapacityIsToldWithTheWholeFilesFigure) {
  // The module stops at the text limit; the figures come from reading on to the end.
  const std::string path = write("all_three.txt", sections(55, 7, std::string(170, 'x')));
  const RunResult result = run({path});
  EXPECT_EQ(diagnosticsOf(result.out, path),
            (std::vector<std::string>{
                "151: error: 67485 characters in the lines after the heading block: the module "
                "holds at most 17499 and "
                "refuses the file",
                "506: error: 550 lines after the heading block: the module holds at most 499 and "
                "refuses the file",
                "507: error: 55 marker lines: the module holds at most 50 sections and refuses "
                "the file"}));
  // Three limits are exceeded but the summary gives one reason, the limit met first when reading
  // from the top.
  EXPECT_NE(result.out.find("refuses this file (too much text: "), std::string::npos);
  EXPECT_EQ(result.status, exitFailure);
}

// The second file alone would give exitFailure, so the expected exitUsage also shows that a file
// that cannot be opened outweighs an error found in another.
TEST(CheckRun, AFileThatCannotBeOpenedGivesTwoAndTheOthersAreStillChecked) {
  const std::string missing = fixture("no_such_file.txt");
  const RunResult result = run({missing, fixture("no_marker.txt")});
  EXPECT_EQ(result.status, exitUsage);
  EXPECT_EQ(result.err, "tarnwick check: cannot open " + missing + ": No such file or directory\n");
  EXPECT_EQ(diagnosticsOf(result.out, fixture("no_marker.txt")).size(), 1u);
}

// The extension in any case: authors on Windows write MYLIST.TXT.
TEST(CheckRun, AFolderStandsForEachOfItsTxtFilesInNameOrder) {
  const std::filesystem::path folder = temporaryPath("folder");
  // Creates the folder and, inside it, a folder whose name ends in .txt, which must not be taken
  // for a checklist.
  std::filesystem::create_directories(folder / "inner.txt");
  // The files are copied out of name order, so a report in the order of creation would be caught.
  // copy_file throws if the target exists, so the folder must not be left over from before.
  std::filesystem::copy_file(fixture("no_marker.txt"), folder / "b.txt");
  std::filesystem::copy_file(fixture("clean.txt"), folder / "a.txt");
  std::filesystem::copy_file(fixture("clean.txt"), folder / "c.TXT");
  std::filesystem::copy_file(fixture("clean.txt"), folder / "notes.md");
  std::filesystem::copy_file(fixture("clean.txt"), folder / "notes.txt.bak");
  const RunResult result = run({folder.string()});
  // Removed before the checks, as the captured output is enough for them and a failure then leaves
  // nothing behind.
  std::filesystem::remove_all(folder);
  const size_t first =
      result.out.find((folder / "a.txt").string() + ": 9 lines after the heading block");
  const size_t second = result.out.find((folder / "b.txt").string() + ":7: error: no marker");
  const size_t third =
      result.out.find((folder / "c.TXT").string() + ": 9 lines after the heading block");
  EXPECT_NE(first, std::string::npos) << result.out;
  EXPECT_NE(second, std::string::npos) << result.out;
  EXPECT_NE(third, std::string::npos) << result.out;
  // Positions in the output stand for the order of the reports. They mean something only if the
  // texts were found, which the expectations above make sure of.
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_EQ(result.out.find("notes.txt.bak"), std::string::npos);
  EXPECT_EQ(result.out.find("notes.md"), std::string::npos);
  EXPECT_EQ(result.out.find("inner.txt"), std::string::npos);
  // The error comes from b.txt, the middle one, so the clean report after it must not reset the
  // status.
  EXPECT_EQ(result.status, exitFailure);
}

// With nothing to check, success would mislead a script that names the wrong folder, so the run
// gives the usage status and names the folder on standard error.
TEST(CheckRun, AFolderWithoutChecklistsIsAUsageError) {
  const std::filesystem::path folder = temporaryPath("empty_folder");
  std::filesystem::create_directories(folder);
  const RunResult result = run({folder.string()});
  std::filesystem::remove_all(folder);
  EXPECT_EQ(result.status, exitUsage);
  EXPECT_EQ(result.err, "tarnwick check: the folder " + folder.string() + " holds no .txt file\n");
}

// A folder that cannot be listed is named with the system's reason, not taken for an empty one.
TEST(CheckRun, AFolderThatCannotBeListedSaysWhy) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "running as root, which lists a folder of mode 000 all the same";
  }
  const std::filesystem::path folder = temporaryPath("locked_folder");
  std::filesystem::create_directories(folder);
  // A checklist inside makes the message for an empty folder untrue here, so that message would
  // fail the test. It has to be copied before the folder is locked.
  std::filesystem::copy_file(fixture("clean.txt"), folder / "a.txt");
  std::filesystem::permissions(folder, std::filesystem::perms::none);
  const RunResult result = run({folder.string(), fixture("clean.txt")});
  // The permissions must come back before remove_all, which has to list the folder to empty it.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(result.status, exitUsage);
  EXPECT_EQ(result.err, "tarnwick check: cannot open " + folder.string() + ": Permission denied\n");
  // The folder's failure does not end the run: the file named after it is still reported.
  EXPECT_NE(result.out.find(fixture("clean.txt") + ": 9 lines after the heading block"),
            std::string::npos)
      << result.out;
}

struct GateCase {
  const char* file;
  bool notes;
  bool strict;
  int status;
  // How many diagnostic lines are printed, which may be fewer than the summary counts, since notes
  // are counted even when they are not shown.
  int diagnostics;
  const char* figures;  // the end of the summary line
};

std::ostream& operator<<(std::ostream& out, const GateCase& gate) {
  return out << gate.file << (gate.notes ? " --notes" : "") << (gate.strict ? " --strict" : "");
}

// section_notes.txt has 1 warning and 3 notes, so 1 line is printed without notes and 4 with them.
// Strict changes the status but neither the lines nor the figures, and a file without warnings
// still succeeds under it.
const GateCase gateCases[] = {
    {"section_notes.txt", false, false, exitSuccess, 1,
     "0 errors, 1 warning, 3 notes (--notes shows them)"},
    {"section_notes.txt", true, false, exitSuccess, 4, "0 errors, 1 warning, 3 notes"},
    {"section_notes.txt", false, true, exitFailure, 1,
     "0 errors, 1 warning, 3 notes (--notes shows them)"},
    {"clean.txt", false, true, exitSuccess, 0, "0 errors, 0 warnings, 0 notes"},
    {"no_marker.txt", false, false, exitFailure, 1, "1 error, 0 warnings, 0 notes"},
};

class GateTest : public testing::TestWithParam<GateCase> {};

TEST_P(GateTest, NotesAreAskedForAndStrictFailsOnAWarning) {
  const GateCase& gate = GetParam();
  const std::string path = fixture(gate.file);
  const RunResult result = run({path}, 256, false, gate.notes, gate.strict);
  EXPECT_EQ(result.status, gate.status);
  EXPECT_EQ(diagnosticsOf(result.out, path).size(), static_cast<size_t>(gate.diagnostics))
      << result.out;
  // The line feed ties the figures to the end of the line. Without it "3 notes" would also match
  // "3 notes (--notes shows them)", and the row that asks for notes would pass with the hint still
  // there.
  EXPECT_NE(result.out.find(std::string(gate.figures) + "\n"), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Gates, GateTest, testing::ValuesIn(gateCases));

// The file with the error stands between one that is clean and one that has only warnings, so the
// status must be kept across files and not taken from the last.
TEST(CheckRun, AnyFileWithAnErrorGivesOne) {
  EXPECT_EQ(run({fixture("clean.txt"), fixture("no_marker.txt"), fixture("colours.txt")}).status,
            exitFailure);
}

TEST(CheckJson, ParsesBackWithTheSameDiagnosticsAndSummary) {
  const std::vector<std::string> files = {fixture("clean.txt"), fixture("colours.txt"),
                                          fixture("no_marker.txt"), fixture("latin1.txt"),
                                          fixture("no_such_file.txt")};
  const RunResult result = run(files, 256, true);
  // The last file does not exist, which gives the usage status for the whole run, above the
  // failure from no_marker.txt. The report must still be complete JSON with an entry for that
  // file.
  EXPECT_EQ(result.status, exitUsage);
  // This variable hides the function run from here on, which is why the function is called as
  // ::run further down. parse throws on malformed text, so a broken report fails the test here.
  const nlohmann::json run = nlohmann::json::parse(result.out);
  EXPECT_EQ(run["exitStatus"], exitUsage);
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
  // Each JSON diagnostic is put back into the text form "line:column: severity: message". The
  // column is left out where the JSON has none, as the text does: "10:2: warning" but "12:
  // warning".
  std::vector<std::string> fromJson;
  for (const nlohmann::json& diagnostic : colours["diagnostics"]) {
    const std::string column =
        diagnostic.contains("column") ? ":" + std::to_string(diagnostic["column"].get<int>()) : "";
    fromJson.push_back(std::to_string(diagnostic["line"].get<int>()) + column + ": " +
                       diagnostic["severity"].get<std::string>() + ": " +
                       diagnostic["message"].get<std::string>());
  }
  // Compared with a second run in text form, so the two outputs are held to each other and not to
  // a third copy of the messages.
  EXPECT_EQ(fromJson, diagnosticsOf(::run({files[1]}).out, files[1]));
  EXPECT_EQ(colours["warnings"], 10);
  EXPECT_EQ(colours["errors"], 0);

  const nlohmann::json& refused = run["files"][2];
  EXPECT_EQ(refused["loaded"], false);
  EXPECT_EQ(refused["outcome"], "noMarkerLine");
  EXPECT_EQ(refused["errors"], 1);
  EXPECT_EQ(refused["diagnostics"][0]["severity"], "error");
  EXPECT_EQ(refused["diagnostics"][0]["line"], 7);

  // 8-bit text reaches JSON as the Latin-1 characters it stands for.
  EXPECT_EQ(run["files"][3]["sections"][0]["heading"], "CAF\u00c9 ET TH\u00c9");

  // The whole object is compared, so a file that cannot be opened has these two keys and no
  // figures that could be taken for results. The path is pasted into the JSON text as it is, so it
  // must hold no quote or backslash.
  EXPECT_EQ(run["files"][4],
            nlohmann::json::parse(R"({"file": ")" + files[4] + R"(", "opened": false})"));
}

TEST(ShippedChecklists, EachChecksCleanWithoutWarningOrError) {
  const std::filesystem::path folder = std::string(TARNWICK_SOURCE_DIR) + "/Checklist";
  std::vector<std::filesystem::path> checklists;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // CMakeLists.txt has the same extension but is no checklist, so it is passed over by name.
    if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt") {
      checklists.push_back(entry.path());
    }
  }
  // Without this the test would pass having checked nothing, for instance if the folder's files
  // were moved.
  ASSERT_FALSE(checklists.empty()) << "no checklist in " << folder;
  for (const std::filesystem::path& checklist : checklists) {
    const RunResult result = run({checklist.string()});
    EXPECT_EQ(result.status, exitSuccess) << result.out;
    // The status alone is not enough, as warnings leave it at success. The colons keep the
    // summary's "0 warnings" from matching, and notes are allowed.
    EXPECT_EQ(result.out.find(": warning: "), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(": error: "), std::string::npos) << result.out;
  }
}

}  // namespace
