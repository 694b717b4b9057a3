// Where a frame puts its text, in pixels from the display's top left corner.
#pragma once

#include "document/limits.h"

constexpr int textLeft = 3;
constexpr int headingRowPitch = 15;
constexpr int firstItemRowY = 45;
constexpr int itemRowPitch = 14;
constexpr int strikeThroughRise = 7;
constexpr int doneMarkLeft = 25;
// The row between the second heading row and the first item row, where the section's third line
// (never shown) would stand. Only today's host's frame draws there: why a name typed at the load
// prompt did not load.
constexpr int loadRefusalRowY = 30;
// Item rows lie one character cell of the host's font apart.
static_assert(itemRowPitch == displayCellHeight, "an item row is one cell high");

// The title text that the host draws in its own style.
constexpr char frameTitle[] = "Tarnwick V2.0";
constexpr char doneMark[] = "OK!";
constexpr int doneMarkLength = 3;

// Shown in the second heading row while no checklist is loaded: the host draws its title across
// the first.
constexpr char noChecklistNotice[] = "No checklist loaded: LOD loads one";
constexpr int noChecklistNoticeLength = sizeof(noChecklistNotice) - 1;
static_assert(textLeft + displayCellWidth * noChecklistNoticeLength <= layoutDisplayWidth,
              "the notice fits the display the layout is drawn for");

// Today's host draws on displays of any size with a font that grows with the display's height, so
// its frame places every text in proportion to the display: a position of this layout, made for
// layoutDisplayWidth pixels, times the display's side over that width, rounded to the nearest
// pixel with halves up. A side of 256 gives every position as it stands. Sides above 65,535 (no
// host opens one: the open message carries 16 bits a side) count as 65,535, so that the product
// stays within 32 bits.
constexpr uint32_t largestScaledSide = 0xFFFF;
constexpr int scaledPosition(int layoutPosition, uint32_t side) {
  const uint32_t position = layoutPosition > 0 ? static_cast<uint32_t>(layoutPosition) : 0;
  const uint32_t clamped = side < largestScaledSide ? side : largestScaledSide;
  const uint32_t layout = static_cast<uint32_t>(layoutDisplayWidth);
  return static_cast<int>((position * clamped + layout / 2) / layout);
}
static_assert(scaledPosition(227, 256) == 227 && scaledPosition(25, 256) == 25,
              "the layout's own size gives every position as it stands");
static_assert(scaledPosition(3, 512) == 6 && scaledPosition(45, 385) == 68,
              "positions scale with the display, to the nearest pixel");

// The place the pilot's settings draw in (document/pilot_settings.h).
//
// NextItem = marked: the item "OK!" checks next drawn in reverse on its own row (its colours in
// display/colours.h).
// Complete = shown: a finished section, then the whole checklist, said in the row under the
// page's last item row, where nothing else is drawn. (The row above the items, where the section's
// third line would be, is the Sketchpad frame's for a refused load.) In proportion to the display,
// as today's host draws, the row and its font (the display's height x 9 / 200) fit every display
// from 256 to 1024 pixels high.
constexpr int completeRowY = firstItemRowY + itemRowPitch * itemsPerPage;
static_assert(completeRowY + displayCellHeight <= layoutDisplayWidth,
              "the row lies within the display the layout is drawn for");
static_assert(completeRowY > loadRefusalRowY + displayCellHeight,
              "the row is not the refused load's");
static_assert(scaledPosition(completeRowY, 256) + 256 * 9 / 200 <= 256 &&
                  scaledPosition(completeRowY, 385) + 385 * 9 / 200 <= 385 &&
                  scaledPosition(completeRowY, 1024) + 1024 * 9 / 200 <= 1024,
              "the row and today's host's font fit the display at every size it flies");
constexpr char sectionCompleteNotice[] = "SECTION COMPLETE";
constexpr int sectionCompleteNoticeLength = sizeof(sectionCompleteNotice) - 1;
constexpr char checklistCompleteNotice[] = "CHECKLIST COMPLETE";
constexpr int checklistCompleteNoticeLength = sizeof(checklistCompleteNotice) - 1;
static_assert(textLeft + displayCellWidth * checklistCompleteNoticeLength <= layoutDisplayWidth,
              "the notice fits the display the layout is drawn for");
