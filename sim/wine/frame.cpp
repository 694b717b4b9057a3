// The Wine host's memory device context and its BMP files.
#include "sim/wine/frame.h"

#include "sim/wine/output.h"
#include "sim/wine/system.h"

namespace {

constexpr int fontHeight = -14;  // a character height of 14 pixels, the item row pitch
const char fontFace[] = "Courier New";
// Today's host's font 0, in the face Wine finds on Debian for Courier New's metrics.
const char fontZeroFace[] = "Liberation Mono";

#pragma pack(push, 1)
// Unpacked, `size` would be aligned to offset 4 and the header would grow from 14 to 16 bytes.
struct BitmapFileHeader {
  uint16_t type;
  uint32_t size;
  uint16_t reserved1;
  uint16_t reserved2;
  uint32_t pixelOffset;
};
#pragma pack(pop)
static_assert(sizeof(BitmapFileHeader) == 14, "the BMP file header is packed");

// Rows of 32-bit pixels need no padding. The largest frame, 4096 x 4096, takes 67108864 bytes,
// well within 32 bits.
uint32_t pixelBytes(const Frame& frame) {
  return static_cast<uint32_t>(frame.width) * static_cast<uint32_t>(frame.height) * 4;
}

// Both the DIB section and the BMP file take their format from here, so the pixels can be written
// out just as they lie in memory.
BITMAPINFOHEADER frameFormat(const Frame& frame) {
  BITMAPINFOHEADER format{};
  format.biSize = sizeof format;
  format.biWidth = frame.width;
  format.biHeight = -frame.height;  // top-down rows
  format.biPlanes = 1;
  format.biBitCount = 32;
  format.biCompression = BI_RGB;
  format.biSizeImage = pixelBytes(frame);
  return format;
}

int clampedSide(int side) {
  return side < 1 ? 1 : (side > largestFrameSide ? largestFrameSide : side);
}

// A short write counts as a failure too.
bool writeAll(HANDLE file, const void* bytes, uint32_t count) {
  DWORD written = 0;
  return WriteFile(file, bytes, count, &written, nullptr) != 0 && written == count;
}

// The frame's old contents are overwritten, not released, so a frame in use must be destroyed
// first. If any step fails, destroyFrame releases what was created and leaves the frame zeroed.
bool createFrameWithFont(Frame* frame, int width, int height, int characterHeight,
                         const char* face) {
  *frame = Frame{};
  frame->width = clampedSide(width);
  frame->height = clampedSide(height);
  frame->dc = CreateCompatibleDC(nullptr);
  const BITMAPINFOHEADER format = frameFormat(*frame);
  void* bits = nullptr;
  if (frame->dc != nullptr) {
    frame->bitmap = CreateDIBSection(frame->dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  }
  // Unsmoothed glyphs keep every text pixel in exactly the colour the module set.
  frame->font =
      CreateFontA(characterHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, face);
  if (frame->dc == nullptr || frame->bitmap == nullptr || bits == nullptr ||
      frame->font == nullptr) {
    errorOut.text("orbiter: cannot set up the frame's device context").line();
    destroyFrame(frame);
    return false;
  }
  // The pixels belong to the DIB section and are gone once the bitmap is deleted.
  frame->pixels = static_cast<uint32_t*>(bits);
  // The objects replaced here are kept because destroyFrame must select them back before it
  // deletes the frame's own.
  frame->previousBitmap = SelectObject(frame->dc, frame->bitmap);
  frame->previousFont = SelectObject(frame->dc, frame->font);
  clearFrame(frame);
  return true;
}

}  // namespace

bool createFrame(Frame* frame) {
  return createFrameWithFont(frame, frameSize, frameSize, fontHeight, fontFace);
}

bool createFontZeroFrame(Frame* frame, int width, int height) {
  // A height of 256 gives 2304 / 200 = 11 pixels. Below 23 the division gives 0, which the next
  // call raises to 1, as a height of 0 would ask GDI for a default size.
  const int fontZero = clampedSide(height) * 9 / 200;
  // A negative height asks for the character height (the em), the larger reading of the host's.
  if (!createFrameWithFont(frame, width, height, -(fontZero > 0 ? fontZero : 1), fontZeroFace)) {
    return false;
  }
  frame->fontZero = true;
  return true;
}

// The sides are clamped as at creation, so a display 5000 wide matches its frame of 4096. Limiting
// the unsigned value before the cast keeps a huge one from turning negative.
bool isFontZeroFrameFor(const Frame& frame, uint32_t width, uint32_t height) {
  const auto side = [](uint32_t value) {
    return clampedSide(value > largestFrameSide ? largestFrameSide : static_cast<int>(value));
  };
  return frame.fontZero && frame.width == side(width) && frame.height == side(height);
}

// GDI objects must be selected out before they are deleted, hence the order. The null checks let a
// half-built frame through, and the final reset makes a second call harmless.
void destroyFrame(Frame* frame) {
  if (frame->dc != nullptr && frame->previousBitmap != nullptr) {
    SelectObject(frame->dc, frame->previousBitmap);
    SelectObject(frame->dc, frame->previousFont);
  }
  if (frame->font != nullptr) {
    DeleteObject(frame->font);
  }
  if (frame->bitmap != nullptr) {
    DeleteObject(frame->bitmap);
  }
  if (frame->dc != nullptr) {
    DeleteDC(frame->dc);
  }
  *frame = Frame{};
}

void clearFrame(Frame* frame) {
  // GDI may hold back drawing calls; without the flush, earlier ones could land on top of the
  // cleared pixels.
  GdiFlush();
  const int count = frame->width * frame->height;
  for (int k = 0; k < count; ++k) {
    frame->pixels[k] = 0;
  }
}

bool writeFrame(const Frame& frame, const char* path) {
  // Drawing still batched by GDI must reach the pixels before they are read.
  GdiFlush();
  const BITMAPINFOHEADER format = frameFormat(frame);
  const uint32_t bytes = pixelBytes(frame);
  constexpr uint32_t headerBytes = sizeof(BitmapFileHeader) + sizeof(BITMAPINFOHEADER);
  // The pixels start after 14 + 40 = 54 bytes, so a 256 x 256 frame makes a file of 262198 bytes.
  // The type is "BM" in little-endian order.
  const BitmapFileHeader header = {0x4D42, headerBytes + bytes, 0, 0, headerBytes};
  HANDLE file =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errorOut.text("orbiter: cannot write the frame '").text(path).text("'").line();
    return false;
  }
  // The first failed write stops the rest, but the handle is closed either way.
  const bool written = writeAll(file, &header, sizeof header) &&
                       writeAll(file, &format, sizeof format) &&
                       writeAll(file, frame.pixels, bytes);
  CloseHandle(file);
  if (!written) {
    errorOut.text("orbiter: cannot write the frame '").text(path).text("'").line();
  }
  return written;
}
