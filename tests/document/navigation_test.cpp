// The pilot's progress through a loaded checklist, as a table of action sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checklist_files.h"
#include "document_fixture.h"

namespace tarnwick_test {
namespace {

// Runs rows of pilot actions against a real loaded checklist and compares the progress after each
// step. A row gives item counts per section, from which a file is written and loaded; its steps
// then call the navigation functions in turn. These functions take no arguments and work on the
// global progress and document, so each step starts where the previous one ended, and a fresh load
// separates the rows. Expected places are relative to the section, and are turned into stored line
// numbers only when compared.
enum class Action {
  check,
  next,
  previous,
  redraw,      // what the display does after drawing a frame: apply a pending turn
  reload,      // load the same checklist again
  failedLoad,  // try to load a file that does not exist
  uncheck,     // the UND button
};

// Where the pilot stands, with the line counted as an item of the shown section.
struct Place {
  // Zero-based, and used directly as the index into the document's section tables.
  int32_t section;
  // Also the number of items checked so far, so it equals the item count once all are checked: 15
  // in a section of 15.
  int32_t item;  // currentLine - (marker line + 3)
  // Zero-based, fourteen items to a page. It stays on the old page until a pending turn is
  // applied.
  int32_t page;
  bool turnPending;
};

struct Step {
  Action action;
  // The place is compared only after the last repetition, so a state in between needs a step of
  // its own; hence 13 checks and then 1 in several rows.
  int32_t times;
  Place expected;
};

struct NavigationCase {
  const char* name;
  // One count per section. A section takes three lines plus its count, so -1 stands for two lines
  // and -2 for the marker line alone.
  std::vector<int32_t> itemCounts;
  std::vector<Step> steps;
};

// A check asks for a turn when it completes a page and items remain: the 28th of 29 does, the 28th
// of 28 does not. The turn waits for a redraw, so a second check before it still gives one turn.
// Unchecking compares the item's page with the shown one: with page 0 shown, going from 15 to 14
// keeps the turn, since item 14 belongs to page 1, and going to 13 drops it.
const NavigationCase navigationCases[] = {
    {"14 items: the 14th asks no turn",
     {14},
     {{Action::check, 13, {0, 13, 0, false}},
      {Action::check, 1, {0, 14, 0, false}},
      {Action::check, 1, {0, 14, 0, false}},
      {Action::redraw, 1, {0, 14, 0, false}}}},
    {"15 items: the 14th asks a turn, page 1 holds the 15th alone",
     {15},
     {{Action::check, 13, {0, 13, 0, false}},
      {Action::check, 1, {0, 14, 0, true}},
      {Action::redraw, 1, {0, 14, 1, false}},
      {Action::check, 1, {0, 15, 1, false}},
      {Action::check, 1, {0, 15, 1, false}},
      {Action::redraw, 1, {0, 15, 1, false}}}},
    {"28 items: the 28th on page 1 asks no turn",
     {28},
     {{Action::check, 14, {0, 14, 0, true}},
      {Action::redraw, 1, {0, 14, 1, false}},
      {Action::check, 13, {0, 27, 1, false}},
      {Action::check, 1, {0, 28, 1, false}}}},
    {"29 items: the 28th asks the turn to page 2",
     {29},
     {{Action::check, 14, {0, 14, 0, true}},
      {Action::redraw, 1, {0, 14, 1, false}},
      {Action::check, 14, {0, 28, 1, true}},
      {Action::redraw, 1, {0, 28, 2, false}}}},
    {"two checks before a redraw: one turn",
     {20},
     {{Action::check, 13, {0, 13, 0, false}},
      {Action::check, 2, {0, 15, 0, true}},
      {Action::redraw, 1, {0, 15, 1, false}},
      {Action::redraw, 1, {0, 15, 1, false}}}},
    {"checking the last item keeps a pending turn",
     {15},
     {{Action::check, 15, {0, 15, 0, true}}, {Action::redraw, 1, {0, 15, 1, false}}}},
    {"leaving a section and coming back unchecks it",
     {3, 4, 5},
     {{Action::next, 1, {1, 0, 0, false}},
      {Action::check, 2, {1, 2, 0, false}},
      {Action::next, 1, {2, 0, 0, false}},
      {Action::previous, 1, {1, 0, 0, false}},
      {Action::previous, 1, {0, 0, 0, false}}}},
    {"no section before the first or after the last: checks stay",
     {3, 4},
     {{Action::check, 1, {0, 1, 0, false}},
      {Action::previous, 1, {0, 1, 0, false}},
      {Action::next, 1, {1, 0, 0, false}},
      {Action::check, 2, {1, 2, 0, false}},
      {Action::next, 1, {1, 2, 0, false}}}},
    {"one section: neither section change does anything",
     {5},
     {{Action::check, 2, {0, 2, 0, false}},
      {Action::next, 1, {0, 2, 0, false}},
      {Action::previous, 1, {0, 2, 0, false}}}},
    {"sections without items: nothing to check",
     {0, -1, -2, 1},
     {{Action::check, 1, {0, 0, 0, false}},
      {Action::next, 1, {1, 0, 0, false}},
      {Action::check, 1, {1, 0, 0, false}},
      {Action::next, 1, {2, 0, 0, false}},
      {Action::check, 1, {2, 0, 0, false}},
      {Action::next, 1, {3, 0, 0, false}},
      {Action::check, 2, {3, 1, 0, false}}}},
    {"a section change drops a pending turn",
     {15, 15},
     {{Action::check, 14, {0, 14, 0, true}},
      {Action::next, 1, {1, 0, 0, false}},
      {Action::check, 14, {1, 14, 0, true}},
      {Action::previous, 1, {0, 0, 0, false}},
      {Action::redraw, 1, {0, 0, 0, false}}}},
    {"a section change that cannot happen keeps a pending turn",
     {15},
     {{Action::check, 14, {0, 14, 0, true}},
      {Action::next, 1, {0, 14, 0, true}},
      {Action::previous, 1, {0, 14, 0, true}}}},
    {"a load starts again and drops a pending turn",
     {3, 15},
     {{Action::next, 1, {1, 0, 0, false}},
      {Action::check, 14, {1, 14, 0, true}},
      {Action::reload, 1, {0, 0, 0, false}}}},
    {"a failed load changes nothing",
     {3, 15},
     {{Action::next, 1, {1, 0, 0, false}},
      {Action::check, 14, {1, 14, 0, true}},
      {Action::failedLoad, 1, {1, 14, 0, true}},
      {Action::redraw, 1, {1, 14, 1, false}},
      {Action::failedLoad, 1, {1, 14, 1, false}}}},
    {"uncheck: nothing at the first item, then one item back at a time",
     {5},
     {{Action::uncheck, 1, {0, 0, 0, false}},
      {Action::check, 3, {0, 3, 0, false}},
      {Action::uncheck, 1, {0, 2, 0, false}},
      {Action::uncheck, 5, {0, 0, 0, false}}}},
    {"uncheck: the page follows the first unchecked item back",
     {30},
     {{Action::check, 14, {0, 14, 0, true}},
      {Action::redraw, 1, {0, 14, 1, false}},
      {Action::check, 14, {0, 28, 1, true}},
      {Action::redraw, 1, {0, 28, 2, false}},
      {Action::uncheck, 1, {0, 27, 1, false}},
      {Action::uncheck, 13, {0, 14, 1, false}},
      {Action::uncheck, 1, {0, 13, 0, false}}}},
    {"uncheck: a pending turn is dropped once the item is on the shown page again",
     {20},
     {{Action::check, 15, {0, 15, 0, true}},
      {Action::uncheck, 1, {0, 14, 0, true}},
      {Action::uncheck, 1, {0, 13, 0, false}},
      {Action::redraw, 1, {0, 13, 0, false}}}},
    {"uncheck after every item of a full page is checked",
     {14},
     {{Action::check, 14, {0, 14, 0, false}}, {Action::uncheck, 1, {0, 13, 0, false}}}},
    {"uncheck in a section without items does nothing",
     {0, 2},
     {{Action::uncheck, 1, {0, 0, 0, false}},
      {Action::next, 1, {1, 0, 0, false}},
      {Action::check, 2, {1, 2, 0, false}},
      {Action::uncheck, 1, {1, 1, 0, false}}}},
};

class NavigationTest : public DocumentTest {
 protected:
  // Returns void because a failing ASSERT returns from the function it stands in; it ends this
  // action, not the calling test.
  void perform(Action action) {
    switch (action) {
      case Action::check:
        checkItem();
        break;
      case Action::next:
        nextSection();
        break;
      case Action::previous:
        previousSection();
        break;
      case Action::redraw:
        applyPendingPageTurn();
        break;
      case Action::reload:
        // Reads the file the row was loaded from, so path_ must be set before the first step.
        ASSERT_EQ(loadChecklist(path_.c_str()), 0);
        break;
      case Action::failedLoad:
        // Nothing writes this name into the folder, so the load must return 1.
        ASSERT_EQ(loadChecklist((folder_.path() / "missing.txt").c_str()), 1);
        break;
      case Action::uncheck:
        uncheckItem();
        break;
    }
  }

  void expectAt(const Place& place) {
    // Keeps the table read below from going past the last loaded section.
    ASSERT_LE(place.section, checklistDocument.lastSection);
    const int32_t firstItemLine = checklistDocument.sectionFirstLine[place.section] + 3;
    EXPECT_EQ(checklistProgress.section, place.section);
    EXPECT_EQ(checklistProgress.currentLine, firstItemLine + place.item);
    EXPECT_EQ(checklistProgress.page, place.page);
    EXPECT_EQ(checklistProgress.pageTurnPending, place.turnPending);
  }

  std::string path_;
};

TEST_F(NavigationTest, ActionsMoveTheProgressAsTheTableSays) {
  for (const NavigationCase& c : navigationCases) {
    SCOPED_TRACE(c.name);
    path_ = folder_.write("checklist.txt", checklistWithSections(c.itemCounts));
    ASSERT_EQ(loadChecklist(path_.c_str()), 0);
    ASSERT_EQ(checklistDocument.lastSection, static_cast<int32_t>(c.itemCounts.size()) - 1);
    // A load must reset the progress left by the previous row, which may have ended on a later
    // page or with a turn pending.
    expectAt({0, 0, 0, false});
    for (size_t step = 0; step < c.steps.size(); ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      for (int32_t k = 0; k < c.steps[step].times; ++k) {
        perform(c.steps[step].action);
      }
      expectAt(c.steps[step].expected);
    }
  }
}

// Checks the generated file itself, as the table relies on its shape: counts 0, -1 and -2 take 3,
// 2 and 1 lines, which puts the markers at 0, 3, 5 and 6.
TEST_F(NavigationTest, TheSectionsOfTheTableAreWhereTheFileHasThem) {
  path_ = folder_.write("checklist.txt", checklistWithSections({0, -1, -2, 14}));
  ASSERT_EQ(loadChecklist(path_.c_str()), 0);
  EXPECT_EQ(shownContent().sectionFirstLine, (std::vector<int32_t>{0, 3, 5, 6}));
  EXPECT_EQ(shownContent().sectionItemCount, (std::vector<int32_t>{0, -1, -2, 14}));
}

TEST_F(NavigationTest, BeforeAnyLoadNavigationChangesNothing) {
  // The pending turn is set because a section change that happened would drop it, and so be
  // noticed.
  checklistProgress = {0, 3, 0, true};
  // The first round runs before the storage is released and the second after it; the second
  // release finds nothing left to free.
  for (int round = 0; round < 2; ++round) {
    checkItem();
    nextSection();
    previousSection();
    EXPECT_EQ(checklistProgress.section, 0);
    EXPECT_EQ(checklistProgress.currentLine, 3);
    EXPECT_EQ(checklistProgress.page, 0);
    EXPECT_TRUE(checklistProgress.pageTurnPending);
    // Without storage at all there are no tables to read either.
    releaseDocumentStorage();
    EXPECT_EQ(checklistDocument.lastSection, -1);
  }
  // A good checklist is refused too once the storage is gone.
  EXPECT_EQ(loadChecklist(folder_.write("checklist.txt", checklistWithSections({2})).c_str()), 1);
}

}  // namespace
}  // namespace tarnwick_test
