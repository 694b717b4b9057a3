// `tarnwick run` without a terminal, and the character cells that the terminal view shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/surfaces/cell_surface.h"
#include "tests/support/program_run.h"

namespace {

TEST(RunCommand, WithoutATerminalOnStandardInputSaysSoAndExits2) {
  // The missing terminal is reported the same way whether or not a host folder is named.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{TARNWICK_PROGRAM, "run", "--dir", TARNWICK_BUILD_FOLDER},
        std::vector<std::string>{TARNWICK_PROGRAM, "run"}}) {
    const ProgramRun run = runProgram(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.size();
    EXPECT_NE(run.err.find("not a terminal"), std::string::npos) << run.err;
  }
}

TEST(RunCommand, RefusesARefreshIntervalOutsideItsRange) {
  // The accepted range is 0.05 to 10 seconds: one value lies below it, one above, and one is no
  // number.
  for (const char* seconds : {"0.01", "11", "soon"}) {
    const ProgramRun run = runProgram({TARNWICK_PROGRAM, "run", "--refresh", seconds});
    EXPECT_EQ(run.exitCode, 2) << seconds;
    EXPECT_NE(run.err.find("--refresh"), std::string::npos) << seconds << ": " << run.err;
  }
}

// The module's own positions on a 256 x 256 display land in the cells a pilot expects.
TEST(CellView, ItemRowsStrikeThroughAndDoneMarkShareTheRowsCells) {
  CellSurface cells(256, 256);
  cells.beginFrame();
  cells.setBackgroundMode(TRANSPARENT);
  cells.setTextColour(0x00FF00);
  cells.textOut(3, 0, "_____", 5);
  cells.textOut(3, 15, "HEAD", 4);
  cells.setTextColour(0x00C000);
  cells.textOut(3, 45, "Item one", 8);
  // y = 38 divided by the cell height of 14 would give row 2, yet these underscores must strike
  // the item in row 3, seven pixels lower. The count is 8 although the string has nine
  // underscores, so column 8 stays unstruck.
  cells.textOut(3, 45 - 7, "_________", 8);
  cells.setTextColour(0xFFFFFF);
  // 25 / 7 rounds down to column 3, so the three characters replace "m o" of "Item one", and the
  // row reads "IteOK!ne".
  cells.textOut(25, 45, "OK!", 3);
  // Only whole cells count: 256 / 7 gives 36 columns and 256 / 14 gives 18 rows.
  EXPECT_EQ(cells.columns(), 36);
  EXPECT_EQ(cells.rows(), 18);
  EXPECT_EQ(cells.rowText(0).substr(0, 6), "_____ ");
  EXPECT_EQ(cells.rowText(1).substr(0, 5), "HEAD ");
  EXPECT_EQ(cells.rowText(3).substr(0, 9), "IteOK!ne ");  // x = 25 lies in the fourth cell
  for (int column = 0; column < 8; ++column) {
    EXPECT_TRUE(cells.cell(column, 3).struck) << column;  // the blank between the words too
  }
  EXPECT_FALSE(cells.cell(8, 3).struck);
  EXPECT_EQ(cells.cell(3, 3).text, 0xFFFFFFu);
  EXPECT_FALSE(cells.cell(0, 0).struck);  // underscores on nothing are underscores
}

TEST(CellView, OpaqueTextFillsItsCellsAndNothingElseIsTouched) {
  CellSurface cells(256, 256);
  cells.beginFrame();
  cells.setBackgroundMode(OPAQUE);
  cells.setBackgroundColour(0x0000C0);
  cells.setTextColour(0xFFFFFF);
  cells.textOut(3, 59, "WARN", 4);
  // Row 5 must stay blank after both calls, as a count of 0 or less may not even fill a
  // background.
  cells.textOut(3, 73, "none", 0);
  cells.textOut(3, 73, "none", -1);
  // 250 / 7 rounds down to 35, the last column, so one character fits.
  cells.textOut(250, 87, "clipped", 7);
  // A negative position has to round down, not towards zero: -20 / 7 gives column -3, which puts
  // "t" in column 0. Rounding towards zero would start at -2 and show "f" there.
  cells.textOut(-20, 101, "left", 4);
  EXPECT_EQ(cells.rowText(4).substr(0, 5), "WARN ");
  EXPECT_EQ(cells.cell(3, 4).background, 0x0000C0u);
  EXPECT_EQ(cells.cell(4, 4).background, 0x000000u);
  EXPECT_EQ(cells.rowText(5), std::string(36, ' '));
  EXPECT_EQ(cells.rowText(6).substr(35), "c");
  EXPECT_EQ(cells.rowText(7), "t" + std::string(35, ' '));  // the rest lies left of the grid
}

TEST(CellView, BytesOutsidePrintableAsciiStayVisible) {
  EXPECT_EQ(cellCharacter('A'), "A");
  EXPECT_EQ(cellCharacter(0xE9), "\u00e9");
  // 0x80 is the euro sign in Windows-1252, not the Latin-1 control character. 0x81 has no
  // character there, so it gets the same middle dot as the control bytes.
  EXPECT_EQ(cellCharacter(0x80), "\u20ac");
  EXPECT_EQ(cellCharacter(0x81), "\u00b7");
  EXPECT_EQ(cellCharacter(0x09), "\u00b7");
  EXPECT_EQ(cellCharacter(0x7F), "\u00b7");
}

}  // namespace
