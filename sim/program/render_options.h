// What `tarnwick render` and `tarnwick run` share: the display size option, the font and the
// folder of the shipped checklists.
#pragma once

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>

#include "sim/surfaces/raster_surface.h"

// A picture over this many pixels is refused before anything is allocated for it: at 3 bytes a
// pixel, twice over (the display's frame and the scaled picture), it stays well under a gigabyte.
// Every picture `render` writes keeps to it, a sheet of every page included.
constexpr int64_t largestPicturePixels = 64'000'000;

struct DisplaySize {
  uint16_t width = 256;
  uint16_t height = 256;
};

// The longest side of a display that `render` and `run` open.
constexpr long maxDisplaySide = 4096;

// "WxH", each from 1 to maxDisplaySide, or "N" for N x N.
std::optional<DisplaySize> parseDisplaySize(const std::string& written);
// The --size option's help, for `display` ("the display"), and its message for a size refused.
std::string displaySizeHelp(const char* display);
std::string displaySizeError(const std::string& written);

extern const char fontOptionHelp[];

// Makes the folder the pictures go in (--frames, --png-dir) unless it is there, and only that
// folder: its parent must exist, so that a mistyped path cannot make folders all over the disk.
// `created` tells whether this call made it. On failure gives false and why in `error`.
bool makePictureFolder(const std::string& folder, bool* created, std::string* error);

// The named font, or the default ones when `path` is empty; on failure null and why in `error`.
std::unique_ptr<GlyphFont> openDisplayFont(const std::string& path, std::string* error);
// Today's host's font 0 for a display `height` pixels high: the named font, or the face
// metric-compatible with Courier New, at (height x 9) / 200 pixels (at least 1).
std::unique_ptr<GlyphFont> openFontZero(const std::string& path, int height, std::string* error);

// The folder that holds the shipped Checklist/ folder for this program: the program's own folder
// in a build tree, <prefix>/share/tarnwick once installed. Empty when neither holds one.
std::string shippedChecklistFolder();
