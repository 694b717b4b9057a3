// The raster surface: the module's text calls drawn as glyphs into an RGB frame.
#include "sim/surfaces/raster_surface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string.h>

#include <algorithm>
#include <utility>

#include "sim/surfaces/picture.h"
#include "tools/authoring/regular_file.h"

namespace {

// One entry for each value a uint8_t can hold, so glyphs_ can be indexed by a byte without a range
// check.
constexpr int glyphCount = 256;

// The Windows ANSI code page differs from Latin-1 only in 0x80 to 0x9F; 0 marks an unused byte.
constexpr uint32_t windowsExtras[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code point a byte stands for, or 0 when it stands for nothing printable.
uint32_t codePointOf(uint8_t byte) {
  // The result is Unicode, whose first 256 code points match Latin-1, so most bytes pass through:
  // 0x41 gives 0x41. Byte 0x80 takes entry 0 of the table and gives 0x20AC, while 0x81 takes entry
  // 1 and gives 0, which renderGlyph refuses and fromFace turns into a hollow box.
  if (byte < 0x20 || byte == 0x7F) {
    return 0;
  }
  if (byte >= 0x80 && byte < 0xA0) {
    return windowsExtras[byte - 0x80];
  }
  return byte;
}

// DejaVu Sans Mono's advance is 0.602 of its pixel size: 12 pixels gives a 7-pixel cell.
constexpr FT_UInt scalablePixelSize = 12;

// No font we can use is anywhere near this; a larger file is not read at all.
constexpr size_t largestFontBytes = 64 << 20;

// Reads a whole font file through the tools' one bounded opening, so that a FIFO or a device named
// as the font is refused at once instead of hanging the program.
bool readFontFile(const std::string& path, std::string* bytes, std::string* error) {
  FileBytes file = readRegularFile(path, largestFontBytes, true);
  if (file.fault == FileFault::missing || file.fault == FileFault::cannotOpen) {
    *error = "cannot open font " + path + ": " + file.reason;
    return false;
  }
  if (file.fault == FileFault::tooLarge) {
    *error = "font " + path + " is larger than " + std::to_string(largestFontBytes >> 20) + " MiB";
    return false;
  }
  if (file.fault != FileFault::none) {
    *error = "cannot read font " + path + ": " + file.reason;
    return false;
  }
  *bytes = std::move(file.bytes);
  return true;
}

// FreeType measures in 1/64 pixel, so adding 32 before the shift rounds to the nearest pixel,
// halves upwards: 480 (7.5 pixels) gives 8, 479 gives 7 and -160 (-2.5 pixels) gives -2.
int roundedPixels(FT_Pos value) {
  return static_cast<int>((value + 32) >> 6);
}

// A COLORREF holds red in its lowest byte, then green, then blue, so 0x0000FF is pure red.
// RgbFrame stores the three in that same order, and at() puts them back together.
uint8_t redOf(COLORREF colour) {
  return static_cast<uint8_t>(colour & 0xFF);
}
uint8_t greenOf(COLORREF colour) {
  return static_cast<uint8_t>((colour >> 8) & 0xFF);
}
uint8_t blueOf(COLORREF colour) {
  return static_cast<uint8_t>((colour >> 16) & 0xFF);
}

// The two weights add up to 255, so the result stays within a byte, and 127 makes the division
// round to nearest. Coverage 255 gives exactly `over` and 0 gives exactly `under`; white over
// black at 128 is (32640 + 127) / 255 = 128.
uint8_t mix(uint8_t under, uint8_t over, uint8_t coverage) {
  const int value = (over * coverage + under * (255 - coverage) + 127) / 255;
  return static_cast<uint8_t>(value);
}

}  // namespace

// The buffer is sized from the members, already clamped, not from the parameters. That relies on
// width and height being declared before pixels in the struct, since members are initialised in
// declaration order. A negative size gives an empty frame.
RgbFrame::RgbFrame(int frameWidth, int frameHeight)
    : width(std::max(frameWidth, 0)),
      height(std::max(frameHeight, 0)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0) {}

void RgbFrame::fill(COLORREF colour) {
  // The rectangle starts at `top`, not 0, because fillRect takes the picture's coordinates; from
  // 0, a lower band would be filled only in part or not at all.
  fillRect(0, top, width, height, colour);
}

void RgbFrame::fillRect(int left, int rectTop, int rectWidth, int rectHeight, COLORREF colour) {
  // Clips the rectangle to the rows and columns held here. With top 100 and height 50, a rectangle
  // from row 90 that is 20 high paints rows 100 to 109. An empty or fully outside rectangle leaves
  // the loops with nothing to do.
  const int x0 = std::max(left, 0);
  const int y0 = std::max(rectTop, top);
  const int x1 = std::min(left + rectWidth, width);
  const int y1 = std::min(rectTop + rectHeight, top + height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      uint8_t* pixel = &pixels[(static_cast<size_t>(y - top) * width + x) * 3];
      pixel[0] = redOf(colour);
      pixel[1] = greenOf(colour);
      pixel[2] = blueOf(colour);
    }
  }
}

void RgbFrame::blend(int x, int y, COLORREF colour, uint8_t coverage) {
  // Clipping each pixel here lets drawText pass glyphs that hang over an edge of the frame or band
  // without checks of its own.
  if (x < 0 || y < top || x >= width || y >= top + height || coverage == 0) {
    return;
  }
  uint8_t* pixel = &pixels[(static_cast<size_t>(y - top) * width + x) * 3];
  pixel[0] = mix(pixel[0], redOf(colour), coverage);
  pixel[1] = mix(pixel[1], greenOf(colour), coverage);
  pixel[2] = mix(pixel[2], blueOf(colour), coverage);
}

COLORREF RgbFrame::at(int x, int y) const {
  // Unlike blend, this does not clip: x must lie in 0 to width - 1 and y in top to top + height -
  // 1.
  const uint8_t* pixel = &pixels[(static_cast<size_t>(y - top) * width + x) * 3];
  return static_cast<COLORREF>(pixel[0]) | static_cast<COLORREF>(pixel[1]) << 8 |
         static_cast<COLORREF>(pixel[2]) << 16;
}

// Turns a FreeType face into the 256 glyphs of a GlyphFont, then lets the face go.
class GlyphFontLoader {
 public:
  // Sets `error` only when it gives null. The finished font holds its own copies of the coverage
  // values, so it needs neither the library, the face nor the file's bytes once this returns.
  static std::unique_ptr<GlyphFont> load(const std::string& path, std::string* error,
                                         int pixelSize) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
      *error = "cannot start FreeType";
      return nullptr;
    }
    // The bytes outlive the face, which reads them in place.
    std::string bytes;
    if (!readFontFile(path, &bytes, error)) {
      FT_Done_FreeType(library);
      return nullptr;
    }
    FT_Face face = nullptr;
    std::unique_ptr<GlyphFont> font;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
      *error = "font " + path + " is no font FreeType can read";
    } else if (!setSize(face, pixelSize)) {
      *error = "font " + path + " has no usable size";
    } else {
      font = fromFace(face, path);
    }
    // The face stays null when FreeType could not open the font. Otherwise it is released here,
    // before its library and while `bytes` still exists.
    if (face != nullptr) {
      FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return font;
  }

 private:
  static bool setSize(FT_Face face, int pixelSize) {
    if (FT_IS_SCALABLE(face)) {
      // Width 0 tells FreeType to use the height for both. A pixelSize of 0 or less falls back to
      // the default size.
      const FT_UInt size = pixelSize > 0 ? static_cast<FT_UInt>(pixelSize) : scalablePixelSize;
      return FT_Set_Pixel_Sizes(face, 0, size) == 0;
    }
    // A bitmap font cannot be scaled, so the first size it carries is taken and pixelSize is
    // ignored.
    return face->num_fixed_sizes > 0 && FT_Select_Size(face, 0) == 0;
  }

  static std::unique_ptr<GlyphFont> fromFace(FT_Face face, const std::string& path) {
    // FT_Get_Char_Index looks characters up in the selected map, and codePointOf gives Unicode, so
    // this must come before the first renderGlyph.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    std::unique_ptr<GlyphFont> font(new GlyphFont());
    font->path_ = path;
    // These metrics belong to the size chosen in setSize, which therefore has to succeed first.
    const FT_Size_Metrics& metrics = face->size->metrics;
    const int ascent = roundedPixels(metrics.ascender);
    // At least 1, because drawText and RasterSurface::record divide by the cell width.
    font->cellWidth_ = std::max(roundedPixels(metrics.max_advance), 1);
    // The descender is negative below the baseline, so subtracting it adds to the height: ascent
    // 11 and descender -3 give 14. A scalable face uses its own line height instead, just below.
    font->cellHeight_ = std::max(ascent - roundedPixels(metrics.descender), 1);
    if (FT_IS_SCALABLE(face)) {
      font->cellHeight_ = std::max(roundedPixels(metrics.height), 1);
    }
    font->glyphs_.resize(glyphCount);
    for (int byte = 0; byte < glyphCount; ++byte) {
      const uint8_t value = static_cast<uint8_t>(byte);
      // renderGlyph may have filled in part of the glyph before failing, so the box replaces the
      // entry as a whole.
      if (!renderGlyph(face, codePointOf(value), ascent, &font->glyphs_[value])) {
        font->glyphs_[value] = placeholder(font->cellWidth_, ascent);
      }
    }
    return font;
  }

  static bool renderGlyph(FT_Face face, uint32_t codePoint, int ascent, Glyph* glyph) {
    if (codePoint == 0) {
      return false;
    }
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Two-level glyphs, as the host's text without font smoothing: every pixel is either the
    // text colour or left as it was.
    const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
    // Index 0 is FreeType's "missing glyph", which would otherwise be drawn in the font's own
    // style instead of as our box.
    if (index == 0 || FT_Load_Glyph(face, index, flags) != 0) {
      return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph->left = slot->bitmap_left;
    // bitmap_top counts upwards from the baseline, while our rows count down from the cell's top:
    // ascent 11 and bitmap_top 9 give row 2. The value may be negative for a glyph taller than the
    // ascent.
    glyph->top = ascent - slot->bitmap_top;
    glyph->width = static_cast<int>(bitmap.width);
    glyph->height = static_cast<int>(bitmap.rows);
    glyph->coverage.assign(static_cast<size_t>(glyph->width) * glyph->height, 0);
    for (int row = 0; row < glyph->height; ++row) {
      // Rows are stepped by the pitch because FreeType may pad them beyond the bytes the width
      // needs.
      const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      for (int column = 0; column < glyph->width; ++column) {
        uint8_t coverage = 0;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          // Eight pixels to a byte, the leftmost in the highest bit: column 10 is in byte 1 under
          // mask 0x20.
          coverage = (source[column / 8] & (0x80 >> (column % 8))) != 0 ? 255 : 0;
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
          coverage = source[column];
        } else {
          return false;
        }
        glyph->coverage[static_cast<size_t>(row) * glyph->width + column] = coverage;
      }
    }
    // A glyph without pixels, such as a space, also ends here with empty coverage, so it draws
    // nothing rather than a box.
    return true;
  }

  // A hollow box from one pixel below the cell's top to the baseline.
  static Glyph placeholder(int cellWidth, int ascent) {
    Glyph box;
    box.left = 1;
    box.top = 1;
    // Leaves one column free on each side, so that neighbouring boxes stay apart: a 7-pixel cell
    // gets a box in columns 1 to 5. The minimum of 1 keeps the box visible in very small cells.
    box.width = std::max(cellWidth - 2, 1);
    box.height = std::max(ascent - 1, 1);
    box.coverage.assign(static_cast<size_t>(box.width) * box.height, 0);
    for (int row = 0; row < box.height; ++row) {
      for (int column = 0; column < box.width; ++column) {
        const bool edge =
            row == 0 || row == box.height - 1 || column == 0 || column == box.width - 1;
        box.coverage[static_cast<size_t>(row) * box.width + column] = edge ? 255 : 0;
      }
    }
    return box;
  }
};

std::vector<std::string> GlyphFont::defaultCandidates() {
  return {TARNWICK_BITMAP_FONT, TARNWICK_SCALABLE_FONT};
}

std::vector<std::string> GlyphFont::courierMetricCandidates() {
  return {TARNWICK_COURIER_METRIC_FONT};
}

std::unique_ptr<GlyphFont> GlyphFont::open(const std::vector<std::string>& paths,
                                           std::string* error, int pixelSize) {
  std::string reasons;
  for (const std::string& path : paths) {
    std::string reason;
    std::unique_ptr<GlyphFont> font = GlyphFontLoader::load(path, &reason, pixelSize);
    if (font) {
      return font;
    }
    // Reasons are gathered for every path that fails, but reach `error` only when none loads; a
    // later success leaves `error` untouched.
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  *error = paths.empty() ? std::string("no font given") : reasons;
  return nullptr;
}

void GlyphFont::drawText(RgbFrame& frame, int x, int y, const char* text, int count,
                         COLORREF colour, const COLORREF* background) const {
  if (count <= 0) {
    return;
  }
  // Past the frame's right edge nothing more can show; this also bounds the work for huge counts.
  const int64_t room = std::max<int64_t>(int64_t{frame.width} - x, 0) / cellWidth_ + 1;
  // With a frame 256 wide, x = 25 and 7-pixel cells, room is 231 / 7 + 1 = 34; the extra cell
  // covers the one cut by the edge. A negative x enlarges the room, since the cells left of the
  // frame count too.
  const int visible = static_cast<int>(std::min<int64_t>(count, room));
  // The whole run is filled before any glyph is drawn, so a glyph reaching into the next cell is
  // not wiped by that cell's background.
  if (background != nullptr) {
    frame.fillRect(x, y, visible * cellWidth_, cellHeight_, *background);
  }
  for (int index = 0; index < visible; ++index) {
    // char may be signed, and without the cast a byte from 0x80 up could become a negative index.
    const Glyph& shape = glyphs_[static_cast<uint8_t>(text[index])];
    const int left = x + index * cellWidth_ + shape.left;
    const int top = y + shape.top;
    for (int row = 0; row < shape.height; ++row) {
      for (int column = 0; column < shape.width; ++column) {
        frame.blend(left + column, top + row, colour,
                    shape.coverage[static_cast<size_t>(row) * shape.width + column]);
      }
    }
  }
}

RasterSurface::RasterSurface(const GlyphFont& font, int width, int height) : font_(font) {
  recording_.width = std::max(width, 0);
  recording_.height = std::max(height, 0);
}

void RasterSurface::setFrameEndListener(std::function<void(const FrameRecording&)> listener) {
  frameEndListener_ = std::move(listener);
}

RgbFrame RasterSurface::frame() const {
  return paintWhole(ScreenPicture(recording_, font_));
}

// Every frame gets a fresh device context with the system's defaults, and a black display.
void RasterSurface::beginFrame() {
  // The base call that follows resets the text settings; without it, colours set in one frame
  // would carry into the next.
  recording_.texts.clear();
  PaintingSurface::beginFrame();
}

void RasterSurface::endFrame() {
  // Calling an empty std::function would throw. The listener receives a reference to the recording
  // that the next beginFrame clears, so it must copy whatever it wants to keep.
  if (frameEndListener_) {
    frameEndListener_(recording_);
  }
}

// Only the bytes that can show are kept: past the frame's right edge nothing more can, and text
// drawn wholly above or below the frame never shows.
void RasterSurface::record(int x, int y, const char* text, int count, COLORREF colour,
                           const COLORREF* background) {
  // With 14-pixel cells, text at y = -14 is dropped and text at y = -13 is kept.
  if (count <= 0 || y + font_.cellHeight() <= 0 || y >= recording_.height) {
    return;
  }
  const int64_t room = std::max<int64_t>(int64_t{recording_.width} - x, 0) / font_.cellWidth() + 1;
  const size_t visible = static_cast<size_t>(std::min<int64_t>(count, room));
  DrawnText drawn;
  drawn.x = x;
  drawn.y = y;
  // Copied by length, since the text need not be terminated and the caller's buffer may change
  // before the frame is painted.
  drawn.text.assign(text, visible);
  drawn.colour = colour;
  // Kept as a separate flag because 0 is itself a valid background, black.
  drawn.opaque = background != nullptr;
  drawn.background = background != nullptr ? *background : 0;
  recording_.texts.push_back(std::move(drawn));
}

void RasterSurface::title(const char* text) {
  if (text == nullptr) {
    return;
  }
  const int length = static_cast<int>(strnlen(text, 256));
  // Ten characters of 7 pixels in a 256-pixel frame start at 256 - 2 - 70 = 184. A title too wide
  // for the frame is moved to x = 0 below, so that its beginning shows and its end is cut.
  const int x = recording_.width - titleRightMargin - length * font_.cellWidth();
  record(std::max(x, 0), 0, text, length, titleColour, nullptr);
}

void RasterSurface::sketchpadTitle(const char* text) {
  // Set before the null check, so the colour stays changed for later text even when there is no
  // title to draw.
  changeSettings().textColour = sketchpadTitleColour;
  if (text == nullptr) {
    return;
  }
  const int length = static_cast<int>(strnlen(text, 256));
  record(font_.cellWidth() / 2, 0, text, length, sketchpadTitleColour, nullptr);
}

void RasterSurface::textOut(int x, int y, const char* text, int count) {
  if (text == nullptr || count <= 0) {
    return;
  }
  const TextSettings& now = settings();
  const bool opaque = now.backgroundMode == OPAQUE;
  // The pointer leads into the live settings; record copies the colour before it returns, so later
  // changes do not affect text already recorded.
  record(x, y, text, count, now.textColour, opaque ? &now.backgroundColour : nullptr);
}
