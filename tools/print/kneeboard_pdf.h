// The kneeboard as a PDF, drawn with Cairo in a scalable font read with FreeType.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/print/kneeboard.h"
#include "tools/print/kneeboard_layout.h"

// The font of a kneeboard: a face for the items and one, emboldened, for the headings.
class PrintFont;

// Reads the font file (a regular file, bounded in size) and refuses one FreeType cannot read or
// cannot scale (a bitmap font); null with the reason in `error`.
std::shared_ptr<PrintFont> openPrintFont(const std::string& path, std::string* error);

// The scalable font the display's pictures fall back to, which the kneeboard uses unless told.
const char* defaultPrintFontPath();

struct KneeboardDocument {
  std::string fileName;  // the checklist's name as the footer shows it
  std::string checksum;  // its SHA-256, in hexadecimal
  std::vector<KneeboardSection> sections;
};

// Lays the kneeboard out and writes it as a PDF of `paper` to `path`, under a temporary name
// beside it and renamed into place, so that a failed write leaves an earlier file as it was; only
// a regular file (or nothing) at `path` is replaced, keeping its owner and mode. Gives false with
// the file (`shownAs`) and the reason in `error`; `pages` is the number of pages written.
bool writeKneeboardPdf(const std::string& path, const std::string& shownAs,
                       const KneeboardDocument& document, const Paper& paper, const PrintFont& font,
                       int* pages, std::string* error);
