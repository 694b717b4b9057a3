// `tarnwick render --all-pages`: the sheet of every page, read back from its PNG file. Each tile
// must be the very frame a pilot sees on reaching that page, and each caption the text it names,
// drawn in the display's font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/program/page_sheet_layout.h"
#include "sim/surfaces/png_file.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::string program = TARNWICK_PROGRAM;
const std::string font = TARNWICK_TEST_FONT;
// Three sections: ALPHA CHECKS of 16 items (2 pages), BRAVO CHECKS of 3 (1 page), CHARLIE CHECKS
// of 30 (3 pages).
const std::string pagesFixture = std::string(TARNWICK_RENDER_FIXTURES) + "/pages.txt";

constexpr int displaySide = 256;
constexpr COLORREF checkedMark = 0xFFFFFF;  // the colour of the OK! mark

RgbFrame readPicture(const fs::path& path) {
  RgbFrame frame;
  std::string error;
  EXPECT_TRUE(readPng(path.string(), &frame, &error)) << error;
  return frame;
}

// The last frame of `tarnwick render --checklist` after the actions: the display itself.
// `settings`: a settings file for --settings, or none.
RgbFrame pilotFrame(const std::vector<std::string>& actions, const fs::path& folder,
                    const std::string& settings = "") {
  fs::remove_all(folder);
  std::vector<std::string> arguments = {
      program, "render",   "--checklist",   pagesFixture, "--font",
      font,    "--frames", folder.string(), "-o",         (folder / "cockpit.png").string()};
  if (!settings.empty()) {
    arguments.insert(arguments.end(), {"--settings", settings});
  }
  arguments.insert(arguments.end(), actions.begin(), actions.end());
  const ProgramRun run = runProgram(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<fs::path> frames;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("frame-", 0) == 0) {
      frames.push_back(entry.path());
    }
  }
  std::sort(frames.begin(), frames.end());
  return frames.empty() ? RgbFrame() : readPicture(frames.back());
}

// How a pilot reaches page `page` (from 0) of section `section` (from 0): next section until it
// shows, then fourteen checks and a redraw for each page turn; the last redraw shows the page.
std::vector<std::string> reachPage(int section, int page) {
  std::vector<std::string> actions = {"open"};
  for (int k = 0; k < section; ++k) {
    actions.push_back("key:0:13");
  }
  for (int turn = 0; turn < page; ++turn) {
    actions.insert(actions.end(), 14, "key:0:27");
    actions.push_back("redraw:0");
  }
  actions.push_back("redraw:0");
  return actions;
}

// The pixels where two frames of one size differ, and the first of them.
std::string differences(const RgbFrame& one, const RgbFrame& other) {
  int count = 0;
  std::string first;
  for (int y = 0; y < one.height; ++y) {
    for (int x = 0; x < one.width; ++x) {
      if (one.at(x, y) != other.at(x, y)) {
        if (count++ == 0) {
          first = " first at " + std::to_string(x) + "," + std::to_string(y);
        }
      }
    }
  }
  return std::to_string(count) + " pixels differ" + first;
}

RgbFrame cut(const RgbFrame& sheet, SheetPoint at, int width, int height) {
  RgbFrame part(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF pixel = sheet.at(at.x + x, at.y + y);
      part.fillRect(x, y, 1, 1, pixel);
    }
  }
  return part;
}

struct SheetPage {
  int section;
  int page;
  std::string title;  // the caption's first row
  std::string count;  // its second row
};

const std::vector<SheetPage> expectedPages = {
    {0, 0, "Section 1: ALPHA CHECKS", "page 1 of 2"},
    {0, 1, "Section 1: ALPHA CHECKS", "page 2 of 2"},
    {1, 0, "Section 2: BRAVO CHECKS", "page 1 of 1"},
    {2, 0, "Section 3: CHARLIE CHECKS", "page 1 of 3"},
    {2, 1, "Section 3: CHARLIE CHECKS", "page 2 of 3"},
    {2, 2, "Section 3: CHARLIE CHECKS", "page 3 of 3"},
};

class PageSheet : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = scratchFolder();
    const ProgramRun run =
        runProgram({program, "render", "--all-pages", "--checklist", pagesFixture, "--font", font,
                    "-o", (folder_ / "sheet.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    sheet_ = readPicture(folder_ / "sheet.png");
    std::string error;
    font_ = GlyphFont::open({font}, &error);
    ASSERT_TRUE(font_) << error;
    layout_ = sheetLayout(static_cast<int>(expectedPages.size()), displaySide, displaySide,
                          font_->cellHeight());
  }

  fs::path folder_;
  RgbFrame sheet_;
  std::unique_ptr<GlyphFont> font_;
  SheetLayout layout_;
};

// On a display narrower than its captions, each caption is cut at its tile's edge: the margins
// and the gaps between tiles keep the sheet's background.
TEST(PageSheetLayout, CaptionsStayWithinTheirTiles) {
  const fs::path folder = scratchFolder();
  const int narrow = 120;  // 17 characters; "Section 3: CHARLIE CHECKS" has 25
  const ProgramRun run =
      runProgram({program, "render", "--all-pages", "--checklist", pagesFixture, "--font", font,
                  "--size", std::to_string(narrow) + "x" + std::to_string(displaySide), "-o",
                  (folder / "sheet.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const RgbFrame sheet = readPicture(folder / "sheet.png");
  std::string error;
  const std::unique_ptr<GlyphFont> glyphs = GlyphFont::open({font}, &error);
  ASSERT_TRUE(glyphs) << error;
  const SheetLayout layout = sheetLayout(6, narrow, displaySide, glyphs->cellHeight());
  ASSERT_EQ(sheet.width, layout.width);
  ASSERT_EQ(sheet.height, layout.height);
  int outside = 0;
  int stray = 0;
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      bool inTile = false;
      for (int page = 0; page < 6; ++page) {
        const SheetPoint at = layout.captionAt(page);
        inTile = inTile || (x >= at.x && x < at.x + layout.tileWidth() && y >= at.y &&
                            y < at.y + layout.tileHeight());
      }
      if (!inTile) {
        ++outside;
        stray += sheet.at(x, y) != sheetBackground ? 1 : 0;
      }
    }
  }
  EXPECT_GT(outside, 0);
  EXPECT_EQ(stray, 0);
}

TEST_F(PageSheet, EachTileIsThePageAsThePilotReachesIt) {
  for (size_t k = 0; k < expectedPages.size(); ++k) {
    const SheetPage& page = expectedPages[k];
    SCOPED_TRACE(page.title + ", " + page.count);
    const RgbFrame tile =
        cut(sheet_, layout_.displayAt(static_cast<int>(k)), displaySide, displaySide);
    const RgbFrame pilot =
        pilotFrame(reachPage(page.section, page.page), folder_ / ("pilot-" + std::to_string(k)));
    ASSERT_EQ(pilot.width, displaySide);
    ASSERT_EQ(pilot.height, displaySide);
    EXPECT_TRUE(tile.pixels == pilot.pixels) << differences(tile, pilot);
    // Reached, not yet worked: no item of the page is marked done.
    int marks = 0;
    for (int y = 0; y < tile.height; ++y) {
      for (int x = 0; x < tile.width; ++x) {
        marks += tile.at(x, y) == checkedMark ? 1 : 0;
      }
    }
    EXPECT_EQ(marks, 0) << "pixels in the white of an OK! mark";
  }
}

// The pilot's settings apply to the sheet as to the cockpit: with NextItem = marked each tile is
// the page as the pilot reaches it with the setting, its first item marked.
TEST_F(PageSheet, EachTileTakesThePilotsSettings) {
  const fs::path settings = folder_ / "Tarnwick.cfg";
  {
    std::ofstream out(settings, std::ios::binary);
    out << "NextItem = marked\r\n";
  }
  const ProgramRun run =
      runProgram({program, "render", "--all-pages", "--checklist", pagesFixture, "--settings",
                  settings.string(), "--font", font, "-o", (folder_ / "marked.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const RgbFrame marked = readPicture(folder_ / "marked.png");
  for (size_t k = 0; k < expectedPages.size(); ++k) {
    const SheetPage& page = expectedPages[k];
    SCOPED_TRACE(page.title + ", " + page.count);
    const SheetPoint at = layout_.displayAt(static_cast<int>(k));
    const RgbFrame tile = cut(marked, at, displaySide, displaySide);
    const RgbFrame pilot = pilotFrame(reachPage(page.section, page.page),
                                      folder_ / ("marked-" + std::to_string(k)), settings);
    EXPECT_TRUE(tile.pixels == pilot.pixels) << differences(tile, pilot);
    EXPECT_FALSE(tile.pixels == cut(sheet_, at, displaySide, displaySide).pixels);
  }
}

TEST_F(PageSheet, EachCaptionReadsSectionHeadingAndPage) {
  const int cell = font_->cellHeight();
  for (size_t k = 0; k < expectedPages.size(); ++k) {
    const SheetPage& page = expectedPages[k];
    RgbFrame expected(displaySide, 2 * cell);
    expected.fill(sheetBackground);
    font_->drawText(expected, 0, 0, page.title.data(), static_cast<int>(page.title.size()),
                    captionColour, nullptr);
    font_->drawText(expected, 0, cell, page.count.data(), static_cast<int>(page.count.size()),
                    captionColour, nullptr);
    const RgbFrame caption =
        cut(sheet_, layout_.captionAt(static_cast<int>(k)), displaySide, 2 * cell);
    EXPECT_TRUE(caption.pixels == expected.pixels)
        << page.title << ", " << page.count << ": " << differences(caption, expected);
  }
}

struct RefusedSheet {
  std::vector<std::string> arguments;  // after "tarnwick render --all-pages -o FILE"
  int exitCode;
  std::string message;  // part of standard error
};

// Nothing is written when the sheet cannot be what was asked for.
TEST(PageSheetRefusal, SaysWhyAndWritesNothing) {
  const fs::path folder = scratchFolder();
  const fs::path refusedFile = folder / "no_marker.txt";
  {
    std::FILE* file = std::fopen(refusedFile.c_str(), "wb");
    std::fputs("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nno marker\r\nat all", file);
    std::fclose(file);
  }
  const std::vector<RefusedSheet> cases = {
      {{"--checklist", pagesFixture, "key:0:27"}, 2, "--all-pages takes no actions"},
      {{"--checklist", pagesFixture, "--size", "4096x4096"}, 2, "choose a smaller --size"},
      {{"--checklist", pagesFixture, "--scale", "16"}, 2, "choose a smaller --size or --scale"},
      {{"--checklist", refusedFile.string()}, 1, "the module refuses this file"},
      {{"--checklist", (folder / "missing.txt").string()}, 2, "missing.txt"},
      {{"--checklist", pagesFixture, "--frames", folder.string()}, 2, "--frames"},
      // Without --checklist the sheet is of --dir's default checklist, which this folder lacks.
      {{"--dir", TARNWICK_RENDER_FIXTURES}, 2, "Checklist/spccheck.txt"},
  };
  for (const RefusedSheet& refused : cases) {
    SCOPED_TRACE(refused.message);
    std::vector<std::string> arguments = {
        program, "render", "--all-pages", "--font", font, "-o", (folder / "sheet.png").string()};
    arguments.insert(arguments.end(), refused.arguments.begin(), refused.arguments.end());
    const ProgramRun run = runProgram(arguments);
    EXPECT_EQ(run.exitCode, refused.exitCode);
    EXPECT_NE(run.err.find(refused.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder / "sheet.png"));
  }
}

}  // namespace
