// The Wine host's memory device context and its BMP files.
#include "sim/wine/frame.h"

#include "sim/wine/output.h"
#include "sim/wine/system.h"

namespace {

constexpr int fontHeight = -14;  // a character height of 14 pixels, the item row pitch
const char fontFace[] = "Courier New";

#pragma pack(push, 1)
struct BitmapFileHeader {
  uint16_t type;
  uint32_t size;
  uint16_t reserved1;
  uint16_t reserved2;
  uint32_t pixelOffset;
};
#pragma pack(pop)
// With ordinary alignment, two bytes of padding after `type` would shift every later field in the
// file.
static_assert(sizeof(BitmapFileHeader) == 14, "the BMP file header is packed");

constexpr uint32_t pixelBytes = frameSize * frameSize * 4;

// Describes both the DIB section and the BMP file, so the pixels can be written out exactly as
// they lie in memory.
BITMAPINFOHEADER frameFormat() {
  BITMAPINFOHEADER format{};
  format.biSize = sizeof format;
  format.biWidth = frameSize;
  format.biHeight = -frameSize;  // top-down rows
  format.biPlanes = 1;
  format.biBitCount = 32;
  format.biCompression = BI_RGB;
  format.biSizeImage = pixelBytes;
  return format;
}

// WriteFile can succeed with fewer bytes than asked for, so the count is compared too.
bool writeAll(HANDLE file, const void* bytes, uint32_t count) {
  DWORD written = 0;
  return WriteFile(file, bytes, count, &written, nullptr) != 0 && written == count;
}

}  // namespace

// Tries to make all the parts and checks them together. On failure destroyFrame releases whatever
// was made and leaves the frame zeroed.
bool createFrame(Frame* frame) {
  *frame = Frame{};
  frame->dc = CreateCompatibleDC(nullptr);
  const BITMAPINFOHEADER format = frameFormat();
  void* bits = nullptr;
  if (frame->dc != nullptr) {
    frame->bitmap = CreateDIBSection(frame->dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  }
  // Unsmoothed glyphs keep every text pixel in exactly the colour the module set.
  frame->font =
      CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, fontFace);
  if (frame->dc == nullptr || frame->bitmap == nullptr || bits == nullptr ||
      frame->font == nullptr) {
    errorOut.text("orbiter: cannot set up the frame's device context").line();
    destroyFrame(frame);
    return false;
  }
  // This memory belongs to the DIB section: it is valid only until the bitmap is deleted and is
  // never freed by itself.
  frame->pixels = static_cast<uint32_t*>(bits);
  // SelectObject gives back the object it replaces, which destroyFrame needs to put back before it
  // deletes ours.
  frame->previousBitmap = SelectObject(frame->dc, frame->bitmap);
  frame->previousFont = SelectObject(frame->dc, frame->font);
  clearFrame(frame);
  return true;
}

// Copes with a frame that is only partly set up, and zeroes it at the end, so a second call does
// nothing.
void destroyFrame(Frame* frame) {
  // A bitmap or font should not be deleted while a device context has it selected, so the earlier
  // ones go back first. Both selections happen together in createFrame, so one test covers them.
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
  // GDI may hold drawing calls back in a batch. Without the flush, earlier text could still land
  // on the pixels after they are cleared.
  GdiFlush();
  for (int k = 0; k < frameSize * frameSize; ++k) {
    frame->pixels[k] = 0;
  }
}

bool writeFrame(const Frame& frame, const char* path) {
  // Finishes any batched drawing before the pixels are read directly from memory.
  GdiFlush();
  const BITMAPINFOHEADER format = frameFormat();
  // The file is 14 + 40 + 262144 = 262198 bytes long, with the pixels starting at byte 54.
  const BitmapFileHeader header = {0x4D42, sizeof(BitmapFileHeader) + sizeof format + pixelBytes, 0,
                                   0, sizeof(BitmapFileHeader) + sizeof format};
  HANDLE file =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errorOut.text("orbiter: cannot write the frame '").text(path).text("'").line();
    return false;
  }
  // The parts must follow in this order, and the first failure stops the rest. The handle is
  // closed either way, and a failed write can leave an incomplete file behind.
  const bool written = writeAll(file, &header, sizeof header) &&
                       writeAll(file, &format, sizeof format) &&
                       writeAll(file, frame.pixels, pixelBytes);
  CloseHandle(file);
  if (!written) {
    errorOut.text("orbiter: cannot write the frame '").text(path).text("'").line();
  }
  return written;
}
