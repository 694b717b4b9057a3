// The pictures of `tarnwick render`, read back from its PNG files: what a pilot would see. The
// pixel positions below are those of the 7x14 bitmap font (xfonts-base) that the layout was made
// for, so every render here names that font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cockpit/surfaces/picture.h"
#include "cockpit/surfaces/png_file.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

constexpr COLORREF black = 0x000000;
constexpr COLORREF headingGreen = 0x00FF00;
constexpr COLORREF itemGreen = 0x00C000;
constexpr COLORREF white = 0xFFFFFF;
constexpr COLORREF codedRed = 0x0000C0;  // the background code NR
constexpr int cellWidth = 7;
constexpr int cellHeight = 14;

// Item row p starts at y = 45 + 14 p.
int itemRowY(int row) {
  return 45 + 14 * row;
}

struct Rendered {
  int exitCode = -1;
  fs::path picture;
  std::vector<RgbFrame> frames;
};

// Runs `tarnwick render` in `checklistFolder` with the actions and reads every frame back.
Rendered render(const std::string& checklistFolder, const std::vector<std::string>& actions,
                const std::vector<std::string>& options = {}, const std::string& tag = "") {
  const fs::path folder = scratchFolder(tag);
  Rendered result;
  result.picture = folder / "picture.png";
  std::vector<std::string> arguments = {TARNWICK_PROGRAM,
                                        "render",
                                        "--dir",
                                        checklistFolder,
                                        "--frames",
                                        (folder / "frames").string(),
                                        "-o",
                                        result.picture.string(),
                                        "--font",
                                        TARNWICK_TEST_FONT};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), actions.begin(), actions.end());
  result.exitCode = runProgram(arguments).exitCode;
  for (int index = 1;; ++index) {
    char name[32];
    snprintf(name, sizeof name, "frame-%04d.png", index);
    RgbFrame frame;
    std::string error;
    if (!readPng((folder / "frames" / name).string(), &frame, &error)) {
      break;
    }
    result.frames.push_back(std::move(frame));
  }
  return result;
}

const std::string fixtures = TARNWICK_RENDER_FIXTURES;

// Renders the fixture checklist "frames.txt": section 0 holds a plain item, an item coded white
// on red (NR) and another plain one; section 1 holds one item.
Rendered renderFixture(std::vector<std::string> actions, const std::string& tag = "") {
  std::vector<std::string> all = {"open", "key:0:38", "input:frames.txt"};
  all.insert(all.end(), actions.begin(), actions.end());
  all.push_back("redraw:0");
  return render(fixtures, all, {}, tag);
}

int countColour(const RgbFrame& frame, int left, int top, int width, int height, COLORREF colour) {
  int count = 0;
  for (int y = top; y < top + height && y < frame.height; ++y) {
    for (int x = left; x < left + width && x < frame.width; ++x) {
      count += frame.at(x, y) == colour ? 1 : 0;
    }
  }
  return count;
}

// The most pixels of `colour` that any one pixel row of the band holds between x = 3 and `right`.
int busiestRow(const RgbFrame& frame, int top, int height, int right, COLORREF colour) {
  int busiest = 0;
  for (int y = top; y < top + height; ++y) {
    busiest = std::max(busiest, countColour(frame, 3, y, right - 3, 1, colour));
  }
  return busiest;
}

TEST(RenderedFrame, IsTheDisplayExactlyAndStartsBlackAroundTheText) {
  const Rendered rendered = renderFixture({});
  ASSERT_EQ(rendered.exitCode, 0);
  ASSERT_FALSE(rendered.frames.empty());
  const RgbFrame& frame = rendered.frames.back();
  EXPECT_EQ(frame.width, 256);
  EXPECT_EQ(frame.height, 256);
  EXPECT_EQ(frame.at(0, 40), black);
  EXPECT_EQ(frame.at(255, 255), black);
}

TEST(RenderedFrame, BothHeadingRowsCarryTheHeadingColour) {
  const Rendered rendered = renderFixture({});
  ASSERT_FALSE(rendered.frames.empty()) << "no frame drawn";
  const RgbFrame& frame = rendered.frames.back();
  // The marker line's underscores in the first row, "HEADING ONE" in the second.
  EXPECT_GT(countColour(frame, 3, 0, 30 * cellWidth, 15, headingGreen), 30 * cellWidth / 2);
  EXPECT_GT(countColour(frame, 3, 15, 11 * cellWidth, cellHeight, headingGreen), 40);
  // The third line of a section is never shown.
  EXPECT_EQ(countColour(frame, 0, 29, 256, 45 - 29 - 7, headingGreen), 0);
}

TEST(RenderedFrame, CheckedItemIsMarkedWhiteAndStruckThroughAboveItsRow) {
  const Rendered unchecked = renderFixture({}, "unchecked");
  const Rendered checked = renderFixture({"key:0:27"}, "checked");
  ASSERT_EQ(checked.exitCode, 0);
  ASSERT_FALSE(unchecked.frames.empty() || checked.frames.empty()) << "no frame drawn";
  const RgbFrame& before = unchecked.frames.back();
  const RgbFrame& after = checked.frames.back();
  const int y = itemRowY(0);
  // "OK!" in white from x = 25 over the row.
  EXPECT_EQ(countColour(before, 0, y, 256, cellHeight, white), 0);
  EXPECT_GT(countColour(after, 25, y, 3 * cellWidth, cellHeight, white), 15);
  EXPECT_EQ(countColour(after, 0, y, 25, cellHeight, white), 0);
  // The strike-through: the marker line's underscores, drawn 7 above the row for the 16
  // characters of "Plain first item", cross the row's text: one pixel row holds a line of at
  // least 5 pixels in every character cell, which no row of the plain text holds.
  const int right = 3 + 16 * cellWidth;
  const int strikePixels = 16 * 5;
  EXPECT_LT(busiestRow(before, y - 7, cellHeight + 7, right, itemGreen), strikePixels);
  EXPECT_GE(busiestRow(after, y - 7, cellHeight, right, itemGreen), strikePixels);
  // It is as long as the item's text and no longer.
  EXPECT_EQ(busiestRow(after, y - 7, cellHeight + 7, 256, itemGreen),
            busiestRow(after, y - 7, cellHeight + 7, right, itemGreen));
  // The second item stays unchecked: no mark in its row.
  EXPECT_EQ(countColour(after, 0, itemRowY(1), 256, cellHeight, white),
            countColour(before, 0, itemRowY(1), 256, cellHeight, white));
}

TEST(RenderedFrame, UncheckedColourCodedItemFillsItsCellsWithItsBackground) {
  const Rendered rendered = renderFixture({});
  ASSERT_FALSE(rendered.frames.empty()) << "no frame drawn";
  const RgbFrame& frame = rendered.frames.back();
  const int y = itemRowY(1);
  const int textWidth = 14 * cellWidth;  // "Red coded item"
  int background = 0;
  int text = 0;
  for (int row = y; row < y + cellHeight; ++row) {
    for (int x = 3; x < 3 + textWidth; ++x) {
      const COLORREF pixel = frame.at(x, row);
      background += pixel == codedRed ? 1 : 0;
      text += pixel == white ? 1 : 0;
      ASSERT_TRUE(pixel == codedRed || pixel == white) << "at " << x << "," << row;
    }
  }
  EXPECT_GT(background, text);
  EXPECT_GT(text, 0);
  // The fill covers the cells of the shown text and nothing beside them.
  EXPECT_EQ(frame.at(2, y + 5), black);
  EXPECT_EQ(frame.at(3 + textWidth, y + 5), black);
}

TEST(RenderedFrame, CheckedColourCodedItemLosesItsColours) {
  const Rendered rendered = renderFixture({"key:0:27", "key:0:27"});
  ASSERT_FALSE(rendered.frames.empty()) << "no frame drawn";
  const RgbFrame& frame = rendered.frames.back();
  EXPECT_EQ(countColour(frame, 0, itemRowY(1), 256, cellHeight, codedRed), 0);
  EXPECT_GT(countColour(frame, 25, itemRowY(1), 3 * cellWidth, cellHeight, white), 15);
}

TEST(RenderedFrame, RowsPastTheSectionsEndStayBlack) {
  for (const std::vector<std::string>& actions :
       {std::vector<std::string>{}, std::vector<std::string>{"key:0:13"}}) {
    const Rendered rendered = renderFixture(actions, std::to_string(actions.size()));
    ASSERT_FALSE(rendered.frames.empty()) << "no frame drawn";
    const RgbFrame& frame = rendered.frames.back();
    const int items = actions.empty() ? 3 : 1;
    const int firstEmpty = itemRowY(items);
    EXPECT_EQ(countColour(frame, 0, firstEmpty, 256, 256 - firstEmpty, black),
              256 * (256 - firstEmpty))
        << "section with " << items << " items";
  }
}

std::vector<uint8_t> fileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

TEST(RenderedPicture, SameActionsGiveTheSameBytes) {
  const std::vector<std::string> actions = {"key:0:27", "redraw:0", "key:0:13", "key:0:27"};
  const Rendered first = render(TARNWICK_BUILD_FOLDER, actions, {"--scale", "2"}, "first");
  const Rendered second = render(TARNWICK_BUILD_FOLDER, actions, {"--scale", "2"}, "second");
  const std::vector<uint8_t> firstBytes = fileBytes(first.picture);
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_FALSE(firstBytes.empty());
  EXPECT_EQ(firstBytes, fileBytes(second.picture));
  ASSERT_EQ(first.frames.size(), second.frames.size());
  ASSERT_FALSE(first.frames.empty()) << "no frame drawn";
  EXPECT_EQ(first.frames.back().pixels, second.frames.back().pixels);
}

// Pixels that no filter or match of the encoder makes simple: a pattern that changes along every
// row and column, with runs of one colour between, across several bands of rows.
class PatternPicture : public Picture {
 public:
  int width() const override { return 1100; }
  int height() const override { return 1000; }
  void paintRows(RgbFrame& band) const override {
    for (int row = 0; row < band.height; ++row) {
      const int y = band.top + row;
      for (int x = 0; x < band.width; ++x) {
        const uint32_t mixed = static_cast<uint32_t>(x * 2654435761u) ^
                               static_cast<uint32_t>(y * 40503u) ^ static_cast<uint32_t>(x * y);
        const COLORREF colour = (x / 37 + y / 23) % 3 == 0 ? 0x00C000 : (mixed & 0xFFFFFF);
        band.pixels[(static_cast<size_t>(row) * band.width + x) * 3 + 0] = colour & 0xFF;
        band.pixels[(static_cast<size_t>(row) * band.width + x) * 3 + 1] = (colour >> 8) & 0xFF;
        band.pixels[(static_cast<size_t>(row) * band.width + x) * 3 + 2] = (colour >> 16) & 0xFF;
      }
    }
  }
};

// Whatever the encoder's settings, a picture decodes to exactly the pixels it was painted with.
TEST(RenderedPicture, AWrittenPictureDecodesToThePixelsPainted) {
  const PatternPicture picture;
  const fs::path path = scratchFolder("pattern") / "pattern.png";
  std::string error;
  ASSERT_TRUE(writePng(path.string(), picture, &error)) << error;
  RgbFrame decoded;
  ASSERT_TRUE(readPng(path.string(), &decoded, &error)) << error;
  const RgbFrame painted = paintWhole(picture);
  ASSERT_EQ(decoded.width, painted.width);
  ASSERT_EQ(decoded.height, painted.height);
  EXPECT_TRUE(decoded.pixels == painted.pixels);
}

// Without --font the program reads the default font as the build inflated it beside the program,
// so that no start inflates it again; the picture is byte for byte the one the gzipped font gives.
TEST(RenderedPicture, TheInflatedDefaultFontDrawsWhatTheGzippedOneDraws) {
  const std::string font = TARNWICK_TEST_FONT;
  if (font.size() < 3 || font.compare(font.size() - 3, 3, ".gz") != 0) {
    GTEST_SKIP() << "the default font " << font << " is not gzipped: nothing is inflated";
  }
  const fs::path inflated = fs::path(TARNWICK_BUILD_FOLDER) / "fonts" /
                            fs::path(font.substr(0, font.size() - 3)).filename();
  EXPECT_TRUE(fs::is_regular_file(inflated)) << inflated;
  const fs::path folder = scratchFolder("default-font");
  const std::string byDefault = (folder / "default.png").string();
  const std::string named = (folder / "named.png").string();
  const std::vector<std::string> actions = {"key:0:27", "key:0:13", "redraw:0"};
  std::vector<std::string> first = {TARNWICK_PROGRAM,      "render", "--dir",
                                    TARNWICK_BUILD_FOLDER, "-o",     byDefault};
  first.insert(first.end(), actions.begin(), actions.end());
  std::vector<std::string> second = {TARNWICK_PROGRAM, "render", "--dir", TARNWICK_BUILD_FOLDER,
                                     "--font",         font,     "-o",    named};
  second.insert(second.end(), actions.begin(), actions.end());
  ASSERT_EQ(runProgram(first).exitCode, 0);
  ASSERT_EQ(runProgram(second).exitCode, 0);
  const std::vector<uint8_t> defaultBytes = fileBytes(byDefault);
  ASSERT_FALSE(defaultBytes.empty());
  EXPECT_EQ(defaultBytes, fileBytes(named));
}

// The frame with the boxes where either host writes its title painted black: the legacy host's
// right-aligned in the top row, today's host's from half a character on the left.
RgbFrame withoutTitles(RgbFrame frame) {
  const int titleWidth = 13 * cellWidth;  // "Tarnwick V2.0"
  frame.fillRect(frame.width - 2 - titleWidth, 0, titleWidth, cellHeight, black);
  frame.fillRect(cellWidth / 2, 0, titleWidth, cellHeight, black);
  return frame;
}

// Today's host draws through its Sketchpad: at 256 x 256 and with the same font every frame is,
// pixel for pixel, the legacy host's, but for where each host writes its own title. The actions
// reach a colour-coded item on its background, a checked one, the page turn of the flight
// checklist and another section.
TEST(RenderedPicture, TheSketchpadFrameIsTheDeviceContextFramePixelForPixel) {
  const struct {
    const char* folder;
    std::vector<std::string> actions;
  } cases[] = {
      {fixtures.c_str(),
       {"open", "key:0:38", "input:frames.txt", "redraw:0", "key:0:27", "key:0:27", "redraw:0",
        "key:0:13", "redraw:0"}},
      {TARNWICK_BUILD_FOLDER,
       {"redraw:0", "key:0:27", "key:0:27", "key:0:27", "key:0:27", "redraw:0", "redraw:0",
        "key:0:13", "key:0:12", "redraw:0"}},
      // The rows that broke in today's host's pad: the pad that reads UTF-8 draws each of them,
      // unchecked and checked, glyph for glyph as GDI draws the Windows-1252 bytes.
      {TARNWICK_BROKEN_ROWS,
       {"redraw:0", "key:0:27", "key:0:27", "key:0:27", "key:0:27", "redraw:0", "key:0:27",
        "key:0:27", "key:0:27", "key:0:27", "key:0:27", "redraw:0"}},
  };
  int index = 0;
  for (const auto& c : cases) {
    const std::string tag = std::to_string(index++);
    const Rendered legacy = render(c.folder, c.actions, {"--host", "legacy"}, "legacy" + tag);
    const Rendered current = render(c.folder, c.actions, {"--host", "current"}, "current" + tag);
    ASSERT_EQ(legacy.exitCode, 0);
    ASSERT_EQ(current.exitCode, 0);
    ASSERT_FALSE(legacy.frames.empty());
    ASSERT_EQ(current.frames.size(), legacy.frames.size()) << c.folder;
    for (size_t frame = 0; frame < legacy.frames.size(); ++frame) {
      EXPECT_GT(countColour(current.frames[frame], 0, 0, 256, 256, headingGreen), 0);
      EXPECT_EQ(withoutTitles(current.frames[frame]).pixels,
                withoutTitles(legacy.frames[frame]).pixels)
          << c.folder << ", frame " << frame;
      EXPECT_NE(current.frames[frame].pixels, legacy.frames[frame].pixels) << "the titles differ";
    }
    EXPECT_FALSE(fileBytes(current.picture).empty()) << c.folder;
  }
}

TEST(RenderedPicture, ShowsTheDisplayScaledInItsBezelWithTheButtonLabels) {
  const Rendered plain = render(TARNWICK_BUILD_FOLDER, {}, {}, "plain");
  const Rendered scaled = render(TARNWICK_BUILD_FOLDER, {}, {"--scale", "3"}, "scaled");
  RgbFrame picture;
  RgbFrame enlarged;
  std::string error;
  ASSERT_TRUE(readPng(plain.picture.string(), &picture, &error)) << error;
  ASSERT_TRUE(readPng(scaled.picture.string(), &enlarged, &error)) << error;
  EXPECT_GT(picture.width, 256);
  EXPECT_GT(picture.height, 256);
  EXPECT_EQ(enlarged.width, 3 * picture.width);
  // Enlarged without blurring: every pixel becomes a 3 x 3 block of the same colour.
  for (int y = 0; y < picture.height; y += 5) {
    for (int x = 0; x < picture.width; x += 5) {
      ASSERT_EQ(enlarged.at(3 * x + 2, 3 * y + 1), picture.at(x, y));
    }
  }
  // The labels "NXT" to "LOD" are drawn left of the screen, in light grey on the bezel.
  const int labelPixels = countColour(picture, 0, 0, 40, picture.height, 0xE0E0E0);
  EXPECT_GT(labelPixels, 4 * 20);
}

// Today's host at the sizes pilots fly, `--size N` for N x N: each frame is the display's size,
// cleared to black, its title in (224, 224, 224) on the top rows from the left, and the first
// item row, in proportion to the display, lit in the item colour while the rows above the
// heading's second row stay clear of it. With its default font (Liberation Mono at
// (N x 9) / 200), so no --font here.
TEST(RenderedPicture, TodaysHostDrawsEverySizePilotsFlyInProportion) {
  for (const int side : {256, 385, 512, 1024}) {
    const fs::path folder = scratchFolder("size" + std::to_string(side));
    const ProgramRun run =
        runProgram({TARNWICK_PROGRAM, "render", "--dir", TARNWICK_BUILD_FOLDER, "--host", "current",
                    "--size", std::to_string(side), "--frames", (folder / "frames").string(), "-o",
                    (folder / "picture.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    RgbFrame frame;
    std::string error;
    ASSERT_TRUE(readPng((folder / "frames" / "frame-0001.png").string(), &frame, &error)) << error;
    ASSERT_EQ(frame.width, side);
    ASSERT_EQ(frame.height, side);
    const int row = (45 * side + 128) / 256;
    const int pitch = (14 * side + 128) / 256;
    EXPECT_GT(countColour(frame, 0, 0, side / 2, side / 20, 0xE0E0E0), 20) << side;
    const int refusalRow = (30 * side + 128) / 256;
    EXPECT_GT(countColour(frame, 0, row, side, pitch, itemGreen), side / 8) << side;
    EXPECT_EQ(countColour(frame, 0, refusalRow, side, row - refusalRow, itemGreen), 0) << side;
  }
}

TEST(RenderCommand, SaysWhatIsWrongWithABadSizeOrFont) {
  const fs::path folder = scratchFolder();
  const std::vector<std::string> program = {
      TARNWICK_PROGRAM,     "render", "-o", (folder / "x.png").string(), "--dir",
      TARNWICK_BUILD_FOLDER};
  auto withOptions = [&program](std::vector<std::string> options) {
    options.insert(options.begin(), program.begin(), program.end());
    return options;
  };
  EXPECT_EQ(runProgram(withOptions({"--size", "0x10"})).exitCode, 2);
  EXPECT_EQ(runProgram(withOptions({"--size", "0"})).exitCode, 2);
  EXPECT_EQ(runProgram(withOptions({"--size", "4097"})).exitCode, 2);
  const std::string missingFont = (folder / "missing" / "font.pcf").string();
  const ProgramRun noFont = runProgram(withOptions({"--font", missingFont}));
  EXPECT_EQ(noFont.exitCode, 1);
  EXPECT_NE(noFont.err.find(missingFont), std::string::npos) << noFont.err;
  EXPECT_FALSE(fs::exists(folder / "x.png"));
}

std::vector<std::string> shippedChecklists() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(TARNWICK_BUILD_FOLDER) / "Checklist")) {
    if (entry.path().extension() == ".txt") {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ShippedChecklists, EachLoadsThroughThePrompt) {
  const std::vector<std::string> names = shippedChecklists();
  ASSERT_GE(names.size(), 3u);
  for (const std::string& name : names) {
    const ProgramRun run = runProgram({TARNWICK_PROGRAM, "trace", "--dir", TARNWICK_BUILD_FOLDER,
                                       "open", "key:0:38", "input:" + name});
    ASSERT_EQ(run.exitCode, 0) << name;
    const std::string& trace = run.out;
    EXPECT_NE(trace.find("> input \"" + name + "\"\n= true\n"), std::string::npos) << trace;
  }
}

// Every page of every section of spccheck.txt, on a display twice as wide as the real one: any
// text that ran past x = 256 on the real display leaves pixels right of it here.
TEST(ShippedChecklists, NoTextOfTheFlightChecklistRunsPastTheDisplaysRightEdge) {
  std::vector<std::string> actions = {"open:512:256"};
  for (int section = 0; section < 12; ++section) {
    for (int item = 0; item < 30; ++item) {
      actions.push_back("redraw:0");
      actions.push_back("key:0:27");
    }
    actions.push_back("redraw:0");
    actions.push_back("key:0:13");
  }
  const Rendered rendered = render(TARNWICK_BUILD_FOLDER, actions);
  ASSERT_EQ(rendered.exitCode, 0);
  ASSERT_EQ(rendered.frames.size(), 12u * 31u + 1u);  // and the closing frame
  int sectionsWithText = 0;
  for (size_t index = 0; index < rendered.frames.size(); ++index) {
    const RgbFrame& frame = rendered.frames[index];
    // The host's title sits at the right end of the top row; nothing else may pass x = 256.
    const int titleLeft = 512 - 2 - 13 * cellWidth;
    ASSERT_EQ(countColour(frame, 256, 0, titleLeft - 256, cellHeight, black),
              (titleLeft - 256) * cellHeight)
        << "frame " << index + 1;
    ASSERT_EQ(countColour(frame, 256, cellHeight, 256, 256 - cellHeight, black),
              256 * (256 - cellHeight))
        << "frame " << index + 1;
    sectionsWithText += countColour(frame, 3, 15, 250, cellHeight, headingGreen) > 0 ? 1 : 0;
  }
  EXPECT_EQ(sectionsWithText, static_cast<int>(rendered.frames.size()));
}

}  // namespace
