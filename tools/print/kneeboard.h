// The kneeboard: the loaded checklist as a pilot meets it, section after section, in the form the
// printed page shows it: each section's heading and its items, a colour-coded item with its two
// colours and without its codes.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "boundary/host_api.h"

struct KneeboardItem {
  std::string text;  // UTF-8, as the cockpit draws the item's bytes
  bool coded = false;
  COLORREF textColour = 0;  // a colour-coded item's own colours
  COLORREF background = 0;
};

struct KneeboardSection {
  int32_t number;      // counted from 1
  std::string marker;  // the marker line, when it holds more than underscores and spaces
  std::string heading;
  std::vector<KneeboardItem> items;
};

// Every section of the checklist the module has loaded (checklistDocument), in the order NXT
// shows them, with the lines the display draws: the marker and heading rows and the items; the
// file's heading block and each section's third line are never shown, so they are not here.
std::vector<KneeboardSection> kneeboardSections();

// A line's bytes as the cockpit draws them (Windows-1252), in UTF-8 for the page; a control byte
// or a byte Windows-1252 leaves undefined is written as \xNN, so that it shows.
std::string pageText(const char* bytes, int32_t length);
