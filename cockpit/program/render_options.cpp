// The display size, the font and the shipped checklists' folder of `render` and `run`.
#include "cockpit/program/render_options.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// Turns a written display size into pixels, opens the font a display is drawn with, makes the
// folder for pictures and finds the folder of shipped checklists. Input that cannot be used comes
// back as an empty optional, a null pointer, false or an empty string, and functions given an
// error pointer put the reason there. Shipped files are looked for from the running program's own
// path, first in its folder and then in ../share/tarnwick, so the working directory plays no part.
std::optional<uint16_t> parseSide(const std::string& text) {
  // The length is bounded before std::stol, which throws on a number too large for a long. Digits
  // alone also rule out signs, blanks and a second 'x': in "256x256x2" the height reads "256x2"
  // and is refused.
  if (text.empty() || text.size() > std::to_string(maxDisplaySide).size() ||
      text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;
  }
  const long value = std::stol(text);
  // Zero passes the digit test, and so can a number above the limit that has no more digits than
  // it.
  if (value < 1 || value > maxDisplaySide) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

std::filesystem::path programFolder() {
  std::error_code failure;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
  return failure ? std::filesystem::path() : program.parent_path();
}

}  // namespace

std::string displaySizeHelp(const char* display) {
  return "Size of " + std::string(display) +
         ", WxH or N for N x N (the sizes pilots fly: 256, "
         "385, 512, 1024), each from 1 to " +
         std::to_string(maxDisplaySide) + " pixels";
}

std::string displaySizeError(const std::string& written) {
  return "--size wants WxH or N with W, H and N from 1 to " + std::to_string(maxDisplaySide) +
         ", not '" + written + "'";
}

const char fontOptionHelp[] =
    "Font file for the display, read with FreeType (default: the X11 misc-fixed 7x14 font, "
    "else DejaVu Sans Mono; under --host current today's host's font 0, Liberation Mono at "
    "(height x 9) / 200 pixels, a scalable font given here drawn at that size)";

bool makePictureFolder(const std::string& folder, bool* created, std::string* error) {
  std::error_code failure;
  *created = std::filesystem::create_directory(folder, failure);
  // A folder that already exists is no failure: create_directory then gives false, which is how
  // *created tells a new folder from an old one.
  if (!failure && !std::filesystem::is_directory(folder, failure)) {
    failure = std::make_error_code(std::errc::not_a_directory);
  }
  if (!failure) {
    return true;
  }
  *error = "cannot create the folder " + folder + ": " + failure.message();
  std::error_code ignored;
  const std::filesystem::file_status existing = std::filesystem::status(folder, ignored);
  // A dangling link also counts as existing when the folder is made, but its status finds nothing
  // there, so it keeps the first message.
  if (failure == std::errc::file_exists && std::filesystem::exists(existing) &&
      !std::filesystem::is_directory(existing)) {
    *error = "cannot use " + folder + " as the folder of pictures: it is there, and no folder";
  }
  if (failure == std::errc::no_such_file_or_directory) {
    *error += " (only the last folder is made: the one it is in must exist)";
  }
  return false;
}

std::optional<DisplaySize> parseDisplaySize(const std::string& written) {
  const size_t cross = written.find('x');
  if (cross == written.npos) {
    // One side for a square display, as pilots fly them: 256, 385, 512, 1024.
    const std::optional<uint16_t> side = parseSide(written);
    return side ? std::optional<DisplaySize>(DisplaySize{*side, *side}) : std::nullopt;
  }
  // "640x" leaves an empty height and "x480" an empty width; parseSide refuses both.
  const std::optional<uint16_t> width = parseSide(written.substr(0, cross));
  const std::optional<uint16_t> height = parseSide(written.substr(cross + 1));
  if (!width || !height) {
    return std::nullopt;
  }
  return DisplaySize{*width, *height};
}

namespace {

// The default font as the build inflated it, beside the program in a build tree and in
// <prefix>/share/tarnwick/fonts once installed: read as it lies, with nothing to inflate. None
// where the build had no gzipped font to inflate.
std::vector<std::string> shippedFontCandidates() {
#if defined(TARNWICK_SHIPPED_FONT)
  const std::filesystem::path folder = programFolder();
  // An empty folder joined with "fonts" would be a path relative to the working directory, so the
  // search ends here.
  if (folder.empty()) {
    return {};
  }
  std::vector<std::string> found;
  for (const std::filesystem::path& candidate :
       {folder / "fonts", folder / ".." / "share" / "tarnwick" / "fonts"}) {
    std::error_code failure;
    const std::filesystem::path font = candidate / TARNWICK_SHIPPED_FONT;
    if (std::filesystem::is_regular_file(font, failure)) {
      found.push_back(font.lexically_normal().string());
    }
  }
  return found;
#else
  return {};
#endif
}

}  // namespace

std::unique_ptr<GlyphFont> openDisplayFont(const std::string& path, std::string* error) {
  std::vector<std::string> candidates;
  if (path.empty()) {
    candidates = shippedFontCandidates();
    for (const std::string& fallback : GlyphFont::defaultCandidates()) {
      candidates.push_back(fallback);
    }
  } else {
    // A font named by the caller is the sole candidate: if it cannot be read the call fails, and
    // no other font takes its place.
    candidates.push_back(path);
  }
  std::unique_ptr<GlyphFont> font = GlyphFont::open(candidates, error);
  if (!font && path.empty()) {
    *error += " (install xfonts-base or fonts-dejavu-core, or name a font with --font)";
  }
  return font;
}

std::unique_ptr<GlyphFont> openFontZero(const std::string& path, int height, std::string* error) {
  const std::vector<std::string> candidates =
      path.empty() ? GlyphFont::courierMetricCandidates() : std::vector<std::string>{path};
  // By the help's (height x 9) / 200, a display 10 pixels high would want 90 / 200 of a pixel; the
  // font is asked for at 1 pixel at least.
  const int pixels = std::max(GlyphFont::fontZeroHeight(height), 1);
  std::unique_ptr<GlyphFont> font = GlyphFont::open(candidates, error, pixels);
  if (!font && path.empty()) {
    *error += " (install fonts-liberation, or name a font with --font)";
  }
  return font;
}

std::string shippedChecklistFolder() {
  const std::filesystem::path folder = programFolder();
  if (folder.empty()) {
    return std::string();
  }
  const std::filesystem::path candidates[] = {folder, folder / ".." / "share" / "tarnwick"};
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code failure;
    // What is returned is the folder that holds Checklist, not Checklist itself.
    if (std::filesystem::is_directory(candidate / "Checklist", failure)) {
      return candidate.lexically_normal().string();
    }
  }
  return std::string();
}
