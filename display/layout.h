// Where a frame puts its text, in pixels from the display's top left corner.
#pragma once

#include "boundary/host_api.h"
#include "document/limits.h"

constexpr int textLeft = 3;
constexpr int headingRowPitch = 15;
constexpr int firstItemRowY = 45;
constexpr int itemRowPitch = 14;
constexpr int strikeThroughRise = 7;
constexpr int doneMarkLeft = 25;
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

// The place the pilot's settings draw in (document/pilot_settings.h).
//
// NextItem = marked: the item "OK!" checks next in reverse, as a bar of its own colour with the
// text in black (a colour-coded item: its text colour as the bar, its background as the text), so
// that the eye finds it at a glance, in plain and colour-coded items alike.
constexpr COLORREF nextItemText = 0x000000;
constexpr COLORREF nextItemBar = 0x00FF00;  // a plain item's bar: the heading colour, the brighter
// Complete = shown: a finished section, then the whole checklist, said in the row under the
// page's last item row, where nothing else is drawn. (The row above the items, where the section's
// third line would be, is the Sketchpad frame's for a refused load.) In proportion to the display,
// as today's host draws, the row and its font fit every display from 256 to 1024 pixels high.
constexpr int completeRowY = firstItemRowY + itemRowPitch * itemsPerPage;
static_assert(completeRowY + displayCellHeight <= layoutDisplayWidth,
              "the row lies within the display the layout is drawn for");
constexpr char sectionCompleteNotice[] = "SECTION COMPLETE";
constexpr int sectionCompleteNoticeLength = sizeof(sectionCompleteNotice) - 1;
constexpr char checklistCompleteNotice[] = "CHECKLIST COMPLETE";
constexpr int checklistCompleteNoticeLength = sizeof(checklistCompleteNotice) - 1;
static_assert(textLeft + displayCellWidth * checklistCompleteNoticeLength <= layoutDisplayWidth,
              "the notice fits the display the layout is drawn for");
