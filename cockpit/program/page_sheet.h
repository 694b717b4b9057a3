// `tarnwick render --all-pages`: every page of every section of a checklist in one picture, each
// page as the pilot reaches it (none of its items checked yet), for reviewing a whole checklist at
// a glance.
#pragma once

#include <ostream>
#include <string>

#include "cockpit/surfaces/raster_surface.h"

struct PageSheetRequest {
  std::string modulePath;
  std::string workingFolder;  // empty: the current folder
  std::string startFolder;    // the private start folder of --checklist, or empty
  std::string checklist;      // the file the module starts on, as the program's own path
  int displayWidth = 256;
  int displayHeight = 256;
  int scale = 1;
  std::string output;           // absolute
  std::string outputAsWritten;  // for messages
};

// Checks the file with check's rules for its sections and pages, drives the module through every
// page as the pilot would (next section, then checks and a redraw for each page turn), copies
// each page's frame onto the sheet under its caption and writes the sheet as PNG. Gives the exit
// code: 1 a file the module refuses or a sheet that cannot be written, 2 a file that cannot be
// read, a sheet larger than largestPicturePixels, or a module that cannot be loaded.
int renderPageSheet(const PageSheetRequest& request, const GlyphFont& font, std::ostream& errors);

// What --help says about --all-pages.
extern const char allPagesOptionHelp[];
