// Drawing the kneeboard's pages with Cairo into a PDF that is written beside its place and renamed
// into it.
#include "tools/print/kneeboard_pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/authoring/regular_file.h"
#include "tools/authoring/replace_file.h"
#include "tools/authoring/text_encoding.h"
#include "tools/check/colour_contrast.h"

// A face of the font as Cairo draws it; it holds the file's bytes, which FreeType reads in place.
class PrintFont {
 public:
  // Gives up only this object's references; Cairo may hold others. Destroying a null face does
  // nothing, so a font that failed to open halfway can be destroyed too.
  ~PrintFont() {
    cairo_font_face_destroy(regular);
    cairo_font_face_destroy(bold);
  }
  cairo_font_face_t* regular = nullptr;
  cairo_font_face_t* bold = nullptr;
};

namespace {

// No font we can use is anywhere near this; a larger file is not read at all.
constexpr size_t largestFontBytes = 64 << 20;

// Text on a colour-coded item's band reads well from this contrast on, on paper as on a screen.
constexpr double leastPrintedContrast = 4.5;

constexpr COLORREF black = 0x000000;
constexpr COLORREF white = 0xFFFFFF;
constexpr double greyLevel = 0.35;  // the marker lines, the section labels, the footer

// Cairo keeps a face as long as it likes (its caches); the face's FreeType face and the bytes go
// with the last reference.
struct FaceHolder {
  FT_Face face;
  // The regular and the bold face each have a holder, and the bytes stay until both are gone.
  std::shared_ptr<const std::string> bytes;
};

// Cairo calls this when the face's last reference goes. The FreeType face is closed first, because
// it reads the bytes that the holder keeps alive.
void releaseFace(void* holder) {
  auto* held = static_cast<FaceHolder*>(holder);
  FT_Done_Face(held->face);
  delete held;
}

FT_Library freeType() {
  // Started once and kept for the program's life: Cairo's caches may hold faces until its end.
  static FT_Library library = [] {
    // A failed start is kept as null and not tried again; cairoFace then reports the font as
    // unreadable.
    FT_Library started = nullptr;
    return FT_Init_FreeType(&started) == 0 ? started : nullptr;
  }();
  return library;
}

// Opens a FreeType face of its own over the shared bytes and wraps it for Cairo. The caller gets
// one reference to the result, or null with the reason in error. This function must close the
// FreeType face itself on every failure until the holder is attached; from then on releaseFace
// does it.
cairo_font_face_t* cairoFace(const std::shared_ptr<const std::string>& bytes, bool emboldened,
                             std::string* error, const std::string& path) {
  FT_Face face = nullptr;
  if (freeType() == nullptr ||
      FT_New_Memory_Face(freeType(), reinterpret_cast<const FT_Byte*>(bytes->data()),
                         static_cast<FT_Long>(bytes->size()), 0, &face) != 0) {
    *error = "font " + path + " is no font FreeType can read";
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    *error = "font " + path + " is a bitmap font; print needs a scalable one (TrueType, OpenType)";
    return nullptr;
  }
  cairo_font_face_t* cairo = cairo_ft_font_face_create_for_ft_face(face, 0);
  // Cairo tells user data apart by the key's address, so the key is static and its content does
  // not matter.
  static cairo_user_data_key_t holderKey;
  auto* holder = new FaceHolder{face, bytes};
  if (cairo_font_face_set_user_data(cairo, &holderKey, holder, releaseFace) !=
      CAIRO_STATUS_SUCCESS) {
    // The holder was not attached, so Cairo will not call releaseFace and it is called by hand,
    // after the Cairo face that uses the FreeType face is given up.
    cairo_font_face_destroy(cairo);
    releaseFace(holder);
    *error = "out of memory for the font " + path;
    return nullptr;
  }
  if (emboldened) {
    // The heavier strokes are made from the same outlines, so one font file serves both body and
    // headings.
    cairo_ft_font_face_set_synthesize(cairo, CAIRO_FT_SYNTHESIZE_BOLD);
  }
  return cairo;
}

void setColour(cairo_t* cr, COLORREF colour) {
  // A COLORREF has red in its lowest byte: 0x0000FF gives 1, 0, 0, which is pure red.
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       ((colour >> 16) & 0xFF) / 255.0);
}

// The colour-coded item's text colour, or black or white where it would not read on its band.
COLORREF printedTextColour(const KneeboardItem& item) {
  if (contrastRatio(item.textColour, item.background) >= leastPrintedContrast) {
    return item.textColour;
  }
  // Only the text colour gives way, the band keeps its own; on a tie black is taken.
  return contrastRatio(black, item.background) >= contrastRatio(white, item.background) ? black
                                                                                        : white;
}

// The footer's name of a file: as it is when it is UTF-8, else its bytes read as Windows-1252.
std::string shownName(const std::string& name) {
  // Cairo takes text as UTF-8 only, and a file name may hold other bytes.
  return printableUtf8(isValidUtf8(name) ? name : windows1252AsUtf8(name.data(), name.size()));
}

// Draws the pages on one Cairo context.
class PageDrawer {
 public:
  // Everything but the context pointer is held by reference, so the font, paper, style and
  // document must outlive the drawer.
  PageDrawer(cairo_t* cr, const PrintFont& font, const Paper& paper, const PageStyle& style,
             const KneeboardDocument& document)
      : cr_(cr), font_(font), paper_(paper), style_(style), document_(document) {}

  // The layout measures through this, so lines are cut for the very fonts they are drawn in. It
  // changes the context's font and size, which does no harm to drawing because text sets both
  // again.
  double width(const std::string& text, double size, bool heading) const {
    cairo_set_font_face(cr_, heading ? font_.bold : font_.regular);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    // The advance counts spaces at the ends, which the width of the ink would leave out.
    return extents.x_advance;
  }

  void draw(const KneeboardPage& page, int number, int count) const {
    for (const PlacedHeading& heading : page.headings) {
      drawHeading(heading);
    }
    for (const PlacedItem& item : page.items) {
      drawItem(item);
    }
    drawFooter(number, count);
    // Emits the page and leaves a blank one for the next call.
    cairo_show_page(cr_);
  }

 private:
  void text(double x, double baseline, const std::string& words, double size, bool heading) const {
    cairo_set_font_face(cr_, heading ? font_.bold : font_.regular);
    cairo_set_font_size(cr_, size);
    cairo_move_to(cr_, x, baseline);
    cairo_show_text(cr_, words.c_str());
  }

  void grey() const { cairo_set_source_rgb(cr_, greyLevel, greyLevel, greyLevel); }

  void rule(double y, double lineWidth) const {
    cairo_set_line_width(cr_, lineWidth);
    cairo_move_to(cr_, style_.margin, y);
    cairo_line_to(cr_, paper_.width - style_.margin, y);
    cairo_stroke(cr_);
  }

  // Follows the heights the layout reserved. With one marker line and one heading line at top 30,
  // the marker's baseline is 39, the heading's 53 and the rule lies at 59; the first item starts
  // at 63.
  void drawHeading(const PlacedHeading& heading) const {
    double y = heading.top;
    grey();
    for (const std::string& line : heading.markerLines) {
      y += style_.markerLeading;
      text(style_.margin, y - 2, line, style_.markerSize, false);
    }
    const std::string label = "section " + std::to_string(heading.section->number) + " of " +
                              std::to_string(document_.sections.size()) +
                              (heading.continued ? ", continued" : "");
    // Right-aligned on the baseline of the first heading line, in the labelRoom that the layout
    // kept free of heading text.
    text(paper_.width - style_.margin - width(label, style_.markerSize, false),
         y + style_.headingLeading - 4, label, style_.markerSize, false);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    for (const std::string& line : heading.headingLines) {
      y += style_.headingLeading;
      text(style_.margin, y - 4, line, style_.headingSize, true);
    }
    rule(y + style_.ruleGap / 2 - 1, 0.8);
  }

  void drawItem(const PlacedItem& placed) const {
    const KneeboardItem& item = *placed.item;
    const double x = style_.margin + style_.itemIndent;
    const double box = style_.bodySize * 0.72;
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, 0.8);
    // The box stands on the first line's baseline. At bodySize 10 it is 7.2 points wide and ends
    // 8.7 from the margin, clear of the text at 15.
    cairo_rectangle(cr_, style_.margin + 1.5, placed.top + style_.bodyLeading - 3 - box, box, box);
    cairo_stroke(cr_);
    double top = placed.top;
    for (const std::string& line : placed.lines) {
      // An empty line would otherwise show as a bare band 4 points wide.
      if (item.coded && !line.empty()) {
        setColour(cr_, item.background);
        // The band is filled before the text, since Cairo paints over what is there. It is half a
        // point shorter than the leading, which leaves a thin gap between lines.
        cairo_rectangle(cr_, x - 2, top + 0.5, width(line, style_.bodySize, false) + 4,
                        style_.bodyLeading - 0.5);
        cairo_fill(cr_);
        setColour(cr_, printedTextColour(item));
      }
      text(x, top + style_.bodyLeading - 3, line, style_.bodySize, false);
      cairo_set_source_rgb(cr_, 0, 0, 0);
      top += style_.bodyLeading;
    }
  }

  void drawFooter(int number, int count) const {
    // On a5 the rule lies at 547.28 and the two lines at 556.28 and 565.28, the last exactly on
    // the bottom margin.
    double y = contentBottom(paper_, style_) + style_.ruleGap;
    grey();
    rule(y, 0.4);
    y += style_.footerLeading;
    text(style_.margin, y, shownName(document_.fileName), style_.footerSize, false);
    const std::string page = "page " + std::to_string(number) + " of " + std::to_string(count);
    text(paper_.width - style_.margin - width(page, style_.footerSize, false), y, page,
         style_.footerSize, false);
    y += style_.footerLeading;
    text(style_.margin, y, "SHA-256 " + document_.checksum, style_.footerSize, false);
  }

  cairo_t* cr_;
  const PrintFont& font_;
  const Paper& paper_;
  const PageStyle& style_;
  const KneeboardDocument& document_;
};

// Where Cairo's output goes: the replacement, until a write fails.
struct PdfSink {
  Replacement* replacement;
  // Being empty means that no write has failed; both writeChunk and drawPdf test for that.
  std::string reason;
};

cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<PdfSink*>(closure);
  // After one failure no later chunk is tried, so the first reason is kept and nothing is written
  // after a gap.
  if (!sink->reason.empty() || !writeReplacement(sink->replacement, data, length, &sink->reason)) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// Draws every page into the replacement; false with the reason when Cairo or a write fails.
bool drawPdf(Replacement* replacement, const KneeboardDocument& document, const Paper& paper,
             const PrintFont& font, int* pages, std::string* reason) {
  // Must live until the surface is finished, as Cairo may write through it up to then.
  PdfSink sink{replacement, std::string()};
  // On failure Cairo returns a surface in an error state, not null, so the status read after
  // finishing covers this call too.
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(writeChunk, &sink, paper.width, paper.height);
  const std::string title = shownName(document.fileName);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "tarnwick print");
  cairo_t* cr = cairo_create(surface);
  const PageStyle style;
  const PageDrawer drawer(cr, font, paper, style, document);
  // All pages are laid out before the first is drawn, because each footer gives the page count.
  const std::vector<KneeboardPage> laidOut =
      layOutKneeboard(document.sections, paper, style,
                      [&drawer](const std::string& text, double size, bool heading) {
                        return drawer.width(text, size, heading);
                      });
  for (size_t page = 0; page < laidOut.size(); ++page) {
    drawer.draw(laidOut[page], static_cast<int>(page) + 1, static_cast<int>(laidOut.size()));
  }
  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF, so a write can still fail here; the status is read
  // after it and before the surface is given up.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  *pages = static_cast<int>(laidOut.size());
  // Looked at first, because Cairo's own status would say only that a write failed, not why.
  if (!sink.reason.empty()) {
    *reason = sink.reason;
    return false;
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    *reason = cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace

const char* defaultPrintFontPath() {
  return TARNWICK_SCALABLE_FONT;
}

std::shared_ptr<PrintFont> openPrintFont(const std::string& path, std::string* error) {
  FileBytes file = readRegularFile(path, largestFontBytes, true);
  if (file.fault == FileFault::missing || file.fault == FileFault::cannotOpen) {
    *error = "cannot open font " + path + ": " + file.reason;
    return nullptr;
  }
  if (file.fault == FileFault::tooLarge) {
    *error = "font " + path + " is larger than " + std::to_string(largestFontBytes >> 20) + " MiB";
    return nullptr;
  }
  if (file.fault != FileFault::none) {
    *error = "cannot read font " + path + ": " + file.reason;
    return nullptr;
  }
  // One copy of the file serves both faces, which share its ownership through their holders.
  auto bytes = std::make_shared<const std::string>(std::move(file.bytes));
  auto font = std::make_shared<PrintFont>();
  font->regular = cairoFace(bytes, false, error, path);
  // Bold is tried only once the regular face exists, so error keeps the first reason and a bold
  // face implies a regular one.
  font->bold = font->regular != nullptr ? cairoFace(bytes, true, error, path) : nullptr;
  return font->bold != nullptr ? font : nullptr;
}

// Draws into a replacement for path, which is committed only after the whole PDF is written.
// shownAs serves only to name the file in messages.
bool writeKneeboardPdf(const std::string& path, const std::string& shownAs,
                       const KneeboardDocument& document, const Paper& paper, const PrintFont& font,
                       int* pages, std::string* error) {
  Replacement replacement;
  std::string reason;
  if (!beginReplacement(path, &replacement, &reason)) {
    *error = "cannot create " + shownAs + ": " + replacement.why;
    return false;
  }
  if (!drawPdf(&replacement, document, paper, font, pages, &reason)) {
    // An incomplete PDF is given up here and never reaches the commit.
    abandonReplacement(&replacement);
    *error = "cannot write " + shownAs + ": " + reason;
    return false;
  }
  if (!commitReplacement(&replacement, &reason)) {
    *error = "cannot write " + shownAs + ": " + reason;
    return false;
  }
  return true;
}
