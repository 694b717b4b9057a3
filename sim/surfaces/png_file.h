// PNG files of rendered frames, written and read with libpng.
#pragma once

#include <string>

#include "sim/surfaces/raster_surface.h"

// Writes `frame` as an 8-bit RGB PNG. The bytes depend on the pixels alone (no time stamp), so the
// same frame always gives the same file. The file appears whole or not at all: it is written
// beside `path` and renamed over it. On failure gives false and says why in `error`, with the
// system's reason, and any earlier file at `path` is untouched.
bool writePng(const std::string& path, const RgbFrame& frame, std::string* error);

// Reads an 8-bit RGB PNG as written by writePng (other PNG kinds are converted to it).
bool readPng(const std::string& path, RgbFrame* frame, std::string* error);
