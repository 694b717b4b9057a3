// The display code linked straight into the test: allocations, the colour table, the button menu
// and the paths the load prompt builds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "boundary/display_reserve.h"
#include "boundary/module_entry.h"
#include "boundary/tarnwick_mfd.h"
#include "display/colours.h"
#include "display/controls.h"
#include "display/layout.h"
#include "display/load_refusal.h"
#include "display/pad_text.h"
#include "document/assert.h"
#include "document/checklist_document.h"
#include "document/checklist_progress.h"
#include "document/pilot_settings.h"
#include "standin/kernel/host_constants.h"
#include "tests/display/test_host.h"

namespace {

const std::string fixtures = TARNWICK_DISPLAY_FIXTURES;

VESSEL* const noVessel = nullptr;
constexpr WPARAM square256 = 256 << 16 | 256;

// A fresh module start for each test: init, then the test, then exit.
class Linked : public testing::Test {
 protected:
  void SetUp() override { testHost.resetCounts(); }
  void TearDown() override {
    opcDLLExit(nullptr);
    testHost.resetCounts();
  }

  void startWith(const std::string& fixture) {
    opcDLLInit(nullptr);
    ASSERT_EQ(loadChecklist((fixtures + "/" + fixture + "/Checklist/spccheck.txt").c_str()), 0);
  }

  static MFD* openDisplay() {
    return reinterpret_cast<MFD*>(
        onModeMessage(1, 0, square256, reinterpret_cast<LPARAM>(noVessel)));
  }
};

// A host that is given no display object writes into address 0: when the allocator has nothing,
// the object comes from the reserve, as many as a host has displays, and goes back to it.
TEST_F(Linked, WithoutMemoryTheDisplaysComeFromTheReserve) {
  startWith("looks");
  testHost.refuseAllocations = true;
  const int allocations = testHost.allocations;
  std::vector<MFD*> reserved;
  for (int k = 0; k < displayReserveCount; ++k) {
    reserved.push_back(openDisplay());
    ASSERT_NE(reserved.back(), nullptr) << "display " << k;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(reserved.back()) % (2 * sizeof(void*)), 0u);
  }
  EXPECT_EQ(testHost.allocations, allocations + displayReserveCount);  // asked each time
  EXPECT_EQ(onModeMessage(1, 0, square256, 0), 0) << "the reserve holds no more";
  const int releases = testHost.releases;
  MFD* const freed = reserved[3];
  delete freed;  // back to the reserve, not to the allocator
  EXPECT_EQ(testHost.releases, releases);
  reserved[3] = openDisplay();
  EXPECT_EQ(reserved[3], freed);
  // Every reserved display draws like any other.
  reserved[0]->Redraw(testDeviceContext());
  EXPECT_GT(testHost.textCalls, 0);
  testHost.refuseAllocations = false;
  MFD* const allocated = openDisplay();
  ASSERT_NE(allocated, nullptr);
  delete allocated;  // back to the module's allocator
  EXPECT_EQ(testHost.releases, releases + 1);
  for (MFD* display : reserved) {
    delete display;
  }
  EXPECT_EQ(testHost.releases, releases + 1);
}

// Today's host redraws only on its schedule; a display asks for the redraw that shows a key, a
// button or a load. Not before the host has written its own pointer into the object: the request
// goes through it.
TEST_F(Linked, ADisplayAsksForARedrawOnlyOnceTheHostHasAdoptedIt) {
  startWith("looks");
  MFD* first = openDisplay();
  MFD* second = openDisplay();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->ConsumeKeyBuffered(27));
  EXPECT_TRUE(testHost.redrawRequests.empty()) << "asked before the host wrote its fields";
  writeHostBaseFields(first);
  writeHostBaseFields(second);
  const struct {
    const char* what;
    bool (*press)(MFD*);
    size_t requests;
  } cases[] = {
      {"a consumed key", [](MFD* d) { return d->ConsumeKeyBuffered(13); }, 1},
      {"a consumed button", [](MFD* d) { return d->ConsumeButton(2, buttonPressed); }, 1},
      {"the load key", [](MFD* d) { return d->ConsumeKeyBuffered(38); }, 1},
      {"a key it does not take", [](MFD* d) { return d->ConsumeKeyBuffered(14); }, 0},
      {"a button released", [](MFD* d) { return d->ConsumeButton(2, 0); }, 0},
  };
  for (const auto& c : cases) {
    testHost.redrawRequests.clear();
    EXPECT_EQ(c.press(first), c.requests > 0) << c.what;
    EXPECT_EQ(testHost.redrawRequests, std::vector<const MFD*>(c.requests, first)) << c.what;
  }
  // A load changes every display: each asks, in opening order, loaded or not.
  for (std::string entry : {"spccheck.txt", "missing.txt"}) {
    testHost.redrawRequests.clear();
    onLoadPrompt(nullptr, entry.data(), nullptr);
    EXPECT_EQ(testHost.redrawRequests, (std::vector<const MFD*>{first, second})) << entry;
  }
  delete first;
  testHost.redrawRequests.clear();
  std::string entry = "spccheck.txt";
  onLoadPrompt(nullptr, entry.data(), nullptr);
  EXPECT_EQ(testHost.redrawRequests, std::vector<const MFD*>{second}) << "a closed one asks not";
  delete second;
}

// Today's host sends the extended open (4, a record of the size and the mode) first and falls back
// to message 1 only when it gives 0; so does every message but 1, and none makes anything.
TEST_F(Linked, OnlyMessageOneMakesADisplayTheExtendedOpenGivesNothing) {
  startWith("looks");
  MFDMODESPECEX mode = {"Tarnwick", 23, nullptr, onModeMessage};
  MFDMODEOPENSPEC opening = {256, 256, &mode};
  const struct {
    UINT message;
    WPARAM wordParameter;
  } cases[] = {{modeMessageOpenedExtended, reinterpret_cast<WPARAM>(&opening)},
               {0, square256},
               {2, square256},
               {3, square256},
               {5, reinterpret_cast<WPARAM>(&opening)},
               {0xFFFFFFFFu, square256}};
  for (const auto& c : cases) {
    const int allocations = testHost.allocations;
    EXPECT_EQ(onModeMessage(c.message, 0, c.wordParameter, 0), 0) << "message " << c.message;
    EXPECT_EQ(testHost.allocations, allocations) << "message " << c.message;
  }
  MFD* display = openDisplay();
  ASSERT_NE(display, nullptr);
  delete display;
}

TEST_F(Linked, WithoutASketchpadTheSketchpadFrameDrawsNothing) {
  startWith("looks");
  TarnwickMFD* display = static_cast<TarnwickMFD*>(openDisplay());
  ASSERT_NE(display, nullptr);
  EXPECT_FALSE(display->Update(nullptr));
  EXPECT_EQ(testHost.titles, 0);
  EXPECT_EQ(testHost.textCalls, 0);
  delete display;
}

TEST_F(Linked, AFrameAllocatesNothingAndMakesAtMost44TextCalls) {
  startWith("pages");
  MFD* display = openDisplay();
  ASSERT_NE(display, nullptr);
  for (int check = 0; check <= 14; ++check) {
    const int allocations = testHost.allocations;
    const int releases = testHost.releases;
    const int texts = testHost.textCalls;
    display->Redraw(testDeviceContext());
    EXPECT_EQ(testHost.allocations, allocations) << check << " checked";
    EXPECT_EQ(testHost.releases, releases) << check << " checked";
    // Page 0 with `check` items done: 2 heading rows, 14 rows, 2 more calls per checked row. The
    // frame after the 14th check still shows the whole page: the most a frame draws, 44.
    const int expected = 2 + 14 + 2 * check;
    EXPECT_EQ(testHost.textCalls - texts, expected) << check << " checked";
    display->ConsumeKeyBuffered(27);
  }
  delete display;
}

// A Sketchpad that answers the version query as the standard 3D client's pad for a display does
// (UTF-8) or measures it as an older pad would, and keeps every text it is handed.
class RecordingPad : public oapi::Sketchpad {
 public:
  struct Handed {
    int x;
    int y;
    std::string bytes;  // the `length` bytes handed over
    bool terminated;    // a NUL right after them
    const char* at;     // where they were handed over
  };
  explicit RecordingPad(bool readsUtf8) : Sketchpad(nullptr), readsUtf8_(readsUtf8) {}
  oapi::Font* SetFont(oapi::Font*) override { return nullptr; }
  oapi::Pen* SetPen(oapi::Pen*) override { return nullptr; }
  oapi::Brush* SetBrush(oapi::Brush*) override { return nullptr; }
  void SetTextAlign(TAlign_horizontal, TAlign_vertical) override {}
  DWORD SetTextColor(DWORD) override { return 0; }
  DWORD SetBackgroundColor(DWORD) override { return 0; }
  void SetBackgroundMode(BkgMode) override {}
  DWORD GetCharSize() override { return 0; }
  DWORD GetTextWidth(const char* text, int) override {
    return readsUtf8_ ? 2 : static_cast<DWORD>(7 * std::string(text).size());
  }
  void SetOrigin(int, int) override {}
  void GetOrigin(int*, int*) const override {}
  bool Text(int x, int y, const char* text, int length) override {
    texts.push_back(Handed{x, y, std::string(text, static_cast<size_t>(std::max(length, 0))),
                           length > 0 && text[length] == '\0', text});
    lengths.push_back(length);
    return true;
  }
  std::vector<Handed> texts;
  std::vector<int> lengths;

 private:
  bool readsUtf8_;
};

bool hasByteAbove7F(const std::string& bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) > 0x7F) {
      return true;
    }
  }
  return false;
}

// Every frame of the rows that broke, unchecked and checked: the pad that reads UTF-8 gets each
// byte above 0x7F as the UTF-8 of its code point in a terminated copy (the same buffers every
// frame, made at start: nothing is allocated), ASCII in place; a pad that draws bytes gets the
// bytes in place; neither gets a text of no characters.
TEST_F(Linked, TheSketchpadFrameHandsEachPadTheTextInTheFormItReads) {
  startWith("broken");
  TarnwickMFD* display = static_cast<TarnwickMFD*>(openDisplay());
  ASSERT_NE(display, nullptr);
  for (int check = 0; check <= 9; ++check) {
    for (const bool utf8 : {true, false}) {
      RecordingPad pad(utf8);
      const int allocations = testHost.allocations;
      display->Update(&pad);
      EXPECT_EQ(testHost.allocations, allocations);
      ASSERT_FALSE(pad.texts.empty());
      for (const int length : pad.lengths) {
        EXPECT_GT(length, 0);
      }
      for (const RecordingPad::Handed& text : pad.texts) {
        const bool inStore = text.at >= checklistDocument.text &&
                             text.at + text.bytes.size() <= checklistDocument.text + textCapacity;
        if (utf8 && hasByteAbove7F(text.bytes)) {
          EXPECT_TRUE(text.terminated) << text.bytes;
          EXPECT_FALSE(inStore) << text.bytes;
        } else if (text.bytes != "OK!") {
          EXPECT_TRUE(inStore) << "a copy of " << text.bytes;
        }
      }
      if (utf8) {
        // "Heading 090\xB0 true" goes as UTF-8.
        bool degree = false;
        for (const RecordingPad::Handed& text : pad.texts) {
          degree = degree || text.bytes == "Heading 090\xC2\xB0 true";
        }
        EXPECT_TRUE(degree);
      }
    }
    display->ConsumeKeyBuffered(27);
  }
  delete display;
}

// A pad that writes every call of a frame down as a line of text.
class TracingPad : public RecordingPad {
 public:
  explicit TracingPad(bool readsUtf8) : RecordingPad(readsUtf8) {}
  DWORD SetTextColor(DWORD colour) override {
    trace += "colour " + std::to_string(colour) + "\n";
    return 0;
  }
  DWORD SetBackgroundColor(DWORD colour) override {
    trace += "background " + std::to_string(colour) + "\n";
    return 0;
  }
  void SetBackgroundMode(BkgMode mode) override { trace += "mode " + std::to_string(mode) + "\n"; }
  bool Text(int x, int y, const char* text, int length) override {
    trace += "text " + std::to_string(x) + " " + std::to_string(y) + " " +
             std::string(text, static_cast<size_t>(std::max(length, 0))) + "\n";
    return true;
  }
  std::string trace;
};

std::string sketchpadTrace(TarnwickMFD& display, bool readsUtf8) {
  TracingPad pad(readsUtf8);
  display.Update(&pad);
  return pad.trace;
}

// A Sketchpad frame makes its calls from the list it worked out for the previous frame when
// nothing it shows has changed. After each change below, the next frame's calls are those of a
// frame whose list is worked out afresh (after a frame of another size): no change is missed.
TEST_F(Linked, ASketchpadFrameAfterEachChangeDrawsWhatAFreshFrameDraws) {
  startWith("broken");
  TarnwickMFD* display = static_cast<TarnwickMFD*>(openDisplay());
  TarnwickMFD* other = reinterpret_cast<TarnwickMFD*>(
      onModeMessage(1, 0, 300 << 16 | 300, reinterpret_cast<LPARAM>(noVessel)));
  ASSERT_NE(display, nullptr);
  ASSERT_NE(other, nullptr);
  const std::string pages = fixtures + "/pages/Checklist/spccheck.txt";
  struct Change {
    const char* name;
    void (*apply)();
  };
  const Change changes[] = {
      {"nothing", [] {}},
      {"check", [] { checkItem(); }},
      {"check again", [] { checkItem(); }},
      {"uncheck", [] { uncheckItem(); }},
      {"next item marked", [] { pilotSettings.nextItemMarked = true; }},
      {"complete shown", [] { pilotSettings.completeShown = true; }},
      {"refused name", [] { noteNameTooLong(); }},
      {"refusal forgotten", [] { forgetLoadRefusal(); }},
      {"next section", [] { nextSection(); }},
      {"previous section", [] { previousSection(); }},
      {"settings off", [] { pilotSettings = PilotSettings{}; }},
  };
  bool readsUtf8 = true;
  for (int round = 0; round < 2; ++round) {
    for (const Change& change : changes) {
      change.apply();
      const bool turnPending = checklistProgress.pageTurnPending;
      const std::string kept = sketchpadTrace(*display, readsUtf8);
      sketchpadTrace(*other, readsUtf8);
      const std::string fresh = sketchpadTrace(*display, readsUtf8);
      if (!turnPending) {
        EXPECT_EQ(kept, fresh) << change.name << ", round " << round;
      }
      EXPECT_FALSE(fresh.empty()) << change.name;
    }
    // The second round: another pad, then another document.
    readsUtf8 = false;
    EXPECT_EQ(sketchpadTrace(*display, true), sketchpadTrace(*display, true));
    ASSERT_EQ(loadChecklist(pages.c_str()), 0);
  }
  pilotSettings = PilotSettings{};
  delete other;
  delete display;
}

// At every display size from 256 to 1,024 (square), the layout's rows in proportion keep clear of
// one another and inside the display in a Courier New face of (height x 9) / 200 pixels, taking
// that height as the em (the larger reading: a cell of 2,320/2,048 em, ascent and descent), and
// the module's own texts fit across it (an advance of 1,229/2,048 em, rounded as GDI rounds).
TEST(SketchpadLayout, EverySizeFrom256To1024KeepsTheRowsApartAndInside) {
  std::vector<int> rows = {0, headingRowPitch, loadRefusalRowY};
  for (int p = 0; p < itemsPerPage; ++p) {
    rows.push_back(firstItemRowY + itemRowPitch * p);
  }
  for (uint32_t side = 256; side <= 1024; ++side) {
    const int em = static_cast<int>(side * 9 / 200);
    const int cell = (em * 2320 + 2047) / 2048;
    const int advance = (em * 1229 + 1024) / 2048;
    for (size_t k = 0; k + 1 < rows.size(); ++k) {
      EXPECT_GE(scaledPosition(rows[k + 1], side) - scaledPosition(rows[k], side), cell)
          << "rows " << rows[k] << " and " << rows[k + 1] << " at " << side;
    }
    EXPECT_LE(scaledPosition(rows.back(), side) + cell, static_cast<int>(side)) << side;
    const int left = scaledPosition(textLeft, side);
    EXPECT_LE(left + advance * longestRefusalWords, static_cast<int>(side)) << side;
    EXPECT_LE(left + advance * noChecklistNoticeLength, static_cast<int>(side)) << side;
    EXPECT_LE(scaledPosition(doneMarkLeft, side) + advance * doneMarkLength,
              static_cast<int>(side));
  }
}

TEST_F(Linked, ASecondInitAllocatesNothingAndLoadsNothing) {
  startWith("looks");
  const int allocations = testHost.allocations;
  testHost.openedPaths.clear();
  opcDLLInit(nullptr);
  EXPECT_EQ(testHost.allocations, allocations);
  EXPECT_TRUE(testHost.openedPaths.empty());
}

TEST_F(Linked, WithoutDocumentStorageTheDisplaySaysNothingIsLoaded) {
  testHost.refuseAllocations = true;
  opcDLLInit(nullptr);
  testHost.refuseAllocations = false;
  EXPECT_EQ(checklistDocument.lastSection, -1);
  MFD* display = openDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(display->ConsumeKeyBuffered(27));
  EXPECT_TRUE(display->ConsumeKeyBuffered(13));
  display->Redraw(testDeviceContext());
  EXPECT_EQ(testHost.titles, 1);
  EXPECT_EQ(testHost.textCalls, 1);
  EXPECT_EQ(onLoadPrompt(nullptr, const_cast<char*>("spccheck.txt"), nullptr), false);
  delete display;
}

TEST_F(Linked, ButtonMenuWithoutAPlaceStillCountsFour) {
  startWith("looks");
  MFD* display = openDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->ButtonMenu(nullptr), 4);
  const MFDBUTTONMENU* menu = nullptr;
  ASSERT_EQ(display->ButtonMenu(&menu), 4);
  ASSERT_NE(menu, nullptr);
  const struct {
    const char* line1;
    char selection;
  } expected[] = {
      {"Next Section", '+'}, {"Previous Section", '-'}, {"Checked!", ']'}, {"Load Checklist", 'L'}};
  for (int k = 0; k < 4; ++k) {
    // Packed records: copy each field out before comparing, as references would be misaligned.
    const char* line1 = menu[k].line1;
    const char* line2 = menu[k].line2;
    const char selection = menu[k].selchar;
    EXPECT_STREQ(line1, expected[k].line1);
    EXPECT_EQ(line2, nullptr);
    EXPECT_EQ(selection, expected[k].selection);
  }
  // The host reads the records back to back without gaps.
  EXPECT_EQ(reinterpret_cast<const char*>(&menu[1]) - reinterpret_cast<const char*>(&menu[0]),
            static_cast<ptrdiff_t>(2 * sizeof(void*) + 1));
  delete display;
}

TEST_F(Linked, LoadPromptPathsAreTheFolderAndTheEntry) {
  startWith("looks");
  const std::string fifty(50, 'f');
  const std::string fiftyOne(51, 'f');
  const struct {
    std::string entry;
    bool opened;
  } cases[] = {{fifty, true},
               {fiftyOne, false},
               {"", true},
               {"spccheck.txt", true},
               {"Mixed Case.TXT ", true}};
  for (const auto& c : cases) {
    testHost.openedPaths.clear();
    std::string entry = c.entry;
    onLoadPrompt(nullptr, entry.data(), nullptr);
    if (c.opened) {
      ASSERT_EQ(testHost.openedPaths.size(), 1u) << c.entry;
      EXPECT_EQ(testHost.openedPaths[0], "Checklist\\" + c.entry);
    } else {
      EXPECT_TRUE(testHost.openedPaths.empty()) << c.entry;
    }
  }
}

TEST(ColourCodes, TheTableOfCodesAndValues) {
  const struct {
    const char* code;
    COLORREF value;
  } cases[] = {
      {"LB", 0x800000},
      {"NB", 0xC00000},
      {"BB", 0xFF0000},
      {"LC", 0x808000},
      {"NC", 0xC0C000},
      {"BC", 0xFFFF00},
      {"LG", 0x008000},
      {"NG", 0x00C000},
      {"BG", 0x00FF00},
      {"LM", 0x800080},
      {"NM", 0xC000C0},
      {"BM", 0xFF00FF},
      {"LR", 0x000080},
      {"NR", 0x0000C0},
      {"BR", 0x0000FF},
      {"LW", 0x808080},
      {"NW", 0xC0C0C0},
      {"BW", 0xFFFFFF},
      {"LY", 0x008080},
      {"NY", 0x00C0C0},
      {"BY", 0x00FFFF},
      // Anything else is black.
      {"bb", 0},
      {"Bb", 0},
      {"nG", 0},
      {"XB", 0},
      {"BX", 0},
      {"BK", 0},
      {"GB", 0},
      {"\xC2G", 0},
      {"B\xC7", 0},
      {"  ", 0},
      {"B", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(colourOfCode(c.code), c.value) << c.code;
  }
  // Only an intensity letter makes the second character count: one character is enough to read.
  const char lone[1] = {'x'};
  EXPECT_EQ(colourOfCode(lone), 0u);
  // The display class gives the same colours.
  TarnwickMFD display(256, 256, nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(display.colourFromCode(c.code), c.value) << c.code;
  }
  EXPECT_EQ(headingColour, colourOfCode("BG"));
  EXPECT_EQ(itemColour, colourOfCode("NG"));
  EXPECT_EQ(doneMarkColour, colourOfCode("BW"));
}

}  // namespace

// Where the pilot stands, broken from outside, as a fault in the module could break it: the next
// entry that reads it stops the module, which from then on draws nothing, takes no key and opens
// no file.
TEST(LinkedStop, AProgressOutOfRangeStopsTheModuleSafely) {
  struct Breakage {
    const char* name;
    ChecklistProgress progress;
  };
  const Breakage breakages[] = {
      {"a section past the last", {50, 3, 0, false}},
      {"a negative section", {-1, 3, 0, false}},
      {"an item before the section's first", {0, 0, 0, false}},
      {"a page past the items", {0, 3, 7, false}},
  };
  for (const Breakage& breakage : breakages) {
    EXPECT_EXIT(
        {
          opcDLLInit(nullptr);
          const std::string checklist = fixtures + "/pages/Checklist/spccheck.txt";
          if (loadChecklist(checklist.c_str()) != 0) {
            exit(1);
          }
          MFD* display = reinterpret_cast<MFD*>(onModeMessage(1, 0, square256, 0));
          checklistProgress = breakage.progress;
          testHost.resetCounts();
          display->Redraw(testDeviceContext());
          const bool drewNothing = testHost.titles == 0 && testHost.textCalls == 0;
          const bool tookNoKey = !display->ConsumeKeyBuffered(27) &&
                                 !display->ConsumeButton(3, 1) && testHost.inputBoxes == 0;
          testHost.openedPaths.clear();
          const bool openedNothing =
              loadChecklist(checklist.c_str()) == 1 && testHost.openedPaths.empty();
          exit(moduleStopped() && drewNothing && tookNoKey && openedNothing ? 0 : 2);
        },
        testing::ExitedWithCode(0), "")
        << breakage.name;
  }
}
