// Where a frame puts its text, in pixels from the display's top left corner.
#pragma once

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
