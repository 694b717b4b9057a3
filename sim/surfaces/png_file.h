// PNG files of rendered frames, written and read with libpng.
#pragma once

#include <string>

#include "sim/surfaces/picture.h"

// Writes `picture` as an 8-bit RGB PNG, painted and encoded a band of rows at a time. The bytes
// depend on the pixels alone (no time stamp), so the same picture always gives the same file. The
// file appears whole or not at all, and only in place of a regular file: it is written beside
// `path` (beside the end of its symbolic links) and renamed over it, keeping the owner and mode of
// the file it replaces. On failure gives false and says why in `error`, with the system's reason,
// and any earlier file at `path` is untouched. Messages name the file as `shownAs` when one is
// given (the path as the user wrote it, where `path` is made absolute). `path` "-" writes the
// picture to standard output, which must not be a terminal.
constexpr const char* standardOutputName = "-";
bool writePng(const std::string& path, const Picture& picture, std::string* error,
              const std::string& shownAs = std::string());

// Reads an 8-bit RGB PNG as written by writePng (other PNG kinds are converted to it).
bool readPng(const std::string& path, RgbFrame* frame, std::string* error);
