// The sheet of every page: the module driven through each page, the frames laid out with captions.
#include "cockpit/program/page_sheet.h"

#include <memory>
#include <set>
#include <vector>

#include "cockpit/program/checklist_review.h"
#include "cockpit/program/page_sheet_layout.h"
#include "cockpit/program/render_options.h"
#include "cockpit/surfaces/cell_surface.h"
#include "cockpit/surfaces/cockpit_view.h"
#include "cockpit/surfaces/picture.h"
#include "cockpit/surfaces/png_file.h"
#include "display/layout.h"
#include "document/limits.h"
#include "standin/kernel/exit_codes.h"
#include "standin/kernel/host_constants.h"
#include "standin/linux/actions.h"

namespace {

// The heading line is drawn in the second heading row.
constexpr int headingRowY = headingRowPitch;

// Section is a place in a vector while ReviewedSection::number counts from 1, so messages and
// captions take the number from the review and add 1 to the page.
struct PageShot {
  int section;  // index into the review's sections
  int page;     // counted from 0
};

Action keyAction(DWORD code) {
  Action action;
  action.kind = Action::Kind::key;
  action.code = code;
  return action;
}

Action redrawAction() {
  Action action;
  action.kind = Action::Kind::redraw;
  return action;
}

// The pilot's way to every page in order, and which frames show one: the first page of a section
// right after the section is entered; each further page once the fourteen items of the page
// before it are checked and one redraw has shown them done and turned the page.
std::vector<Action> actionsThroughEveryPage(const ChecklistReview& review, int width, int height,
                                            std::vector<PageShot>* shots,
                                            std::set<int>* shotFrames) {
  Action open;
  open.kind = Action::Kind::open;
  open.width = static_cast<uint16_t>(width);
  open.height = static_cast<uint16_t>(height);
  // `frames` counts the redraws asked for, on the rule that a redraw action ends one frame and
  // that opening and keys end none; SheetSurfaces counts the frames it sees in the same way, and
  // the two counts must agree. For sections of 2 and 1 pages the redraws are frames 1 to 4: frame
  // 1 shows the first page, 2 turns it, 3 shows the second page and 4 the next section. That gives
  // shotFrames {1, 3, 4} and shots {0,0}, {0,1}, {1,0}.
  std::vector<Action> actions = {open};
  int frames = 0;
  for (size_t section = 0; section < review.sections.size(); ++section) {
    // The display opens on the first section, so the key that moves on is sent only from the
    // second section.
    if (section > 0) {
      actions.push_back(keyAction(controlFor(PilotAction::nextSection).keyCode));
    }
    for (int page = 0; page < review.sections[section].pages; ++page) {
      if (page > 0) {
        actions.insert(actions.end(), itemsPerPage,
                       keyAction(controlFor(PilotAction::checkItem).keyCode));
        actions.push_back(redrawAction());
        // The frame that turns the page is counted but not added to shotFrames, since it still
        // shows the old page with its items done.
        ++frames;
      }
      actions.push_back(redrawAction());
      shotFrames->insert(++frames);
      // Shots are added in rising frame order, so the n-th shot belongs to the n-th smallest
      // number in shotFrames; frameEnded relies on this.
      shots->push_back({static_cast<int>(section), page});
    }
  }
  return actions;
}

// Hears the text calls of a frame: the heading line drawn and whether any item is marked done.
class FrameWitness : public Surface {
 public:
  // Starting afresh here keeps the last frame's findings readable until the next frame begins.
  void beginFrame() override {
    heading.clear();
    doneMarks = 0;
  }
  void title(const char*) override {}
  void setBackgroundMode(int) override {}
  void setTextColour(COLORREF) override {}
  void setBackgroundColour(COLORREF) override {}
  void textOut(int x, int y, const char* text, int count) override {
    // The text comes with a length, so exactly `count` characters are taken and no terminator is
    // relied on. An empty call leaves the heading as it was.
    if (y == headingRowY && count > 0) {
      heading.assign(text, static_cast<size_t>(count));
    }
    // The column alone decides: whatever text starts at the done mark's x counts as a mark.
    if (x == doneMarkLeft) {
      ++doneMarks;
    }
  }

  std::string heading;
  int doneMarks = 0;
};

// Draws each frame of the one display and copies the frames that show a page onto the sheet.
class SheetSurfaces : public SurfaceFactory {
 public:
  SheetSurfaces(const GlyphFont& font, const ChecklistReview& review, std::vector<PageShot> shots,
                std::set<int> shotFrames)
      : font_(font),
        review_(review),
        shots_(std::move(shots)),
        shotFrames_(std::move(shotFrames)) {}

  // Another call replaces the raster and the tee, so the surface returned before is gone by then.
  // The witness and the frame count carry on across calls. The listener holds `this`, so the
  // object must stay where it is while frames are drawn.
  Surface& surfaceFor(int, DWORD width, DWORD height) override {
    raster_ =
        std::make_unique<RasterSurface>(font_, static_cast<int>(width), static_cast<int>(height));
    raster_->setFrameEndListener([this](const FrameRecording& frame) { frameEnded(frame); });
    tee_ = std::make_unique<TeeSurface>(*raster_, witness_);
    return *tee_;
  }

  int pagesPlaced() const { return placed_; }
  // Empty while every page showed what the check said it would.
  const std::string& mismatch() const { return mismatch_; }
  // Each page's frame, in the order of the shots.
  const std::vector<FrameRecording>& pages() const { return pages_; }
  const std::vector<PageShot>& shots() const { return shots_; }

 private:
  void frameEnded(const FrameRecording& frame) {
    // The count goes up first, so frames that show no page are numbered too. The second test keeps
    // placed_ within shots_.
    if (shotFrames_.count(++frames_) == 0 || placed_ >= static_cast<int>(shots_.size())) {
      return;
    }
    const PageShot& shot = shots_[placed_];
    const ReviewedSection& section = review_.sections[shot.section];
    // The raster's frame ends before the witness hears of it, so it still holds this frame.
    if (mismatch_.empty() && witness_.heading != section.heading) {
      mismatch_ = "section " + std::to_string(section.number) +
                  " shows another heading than the file has: it changed while it was drawn";
    }
    if (mismatch_.empty() && witness_.doneMarks > 0) {
      mismatch_ = "page " + std::to_string(shot.page + 1) + " of section " +
                  std::to_string(section.number) + " shows checked items";
    }
    // pages_ grows together with placed_, so a page's index is also its shot's index; paintRows
    // looks both up with one number.
    pages_.push_back(frame);
    ++placed_;
  }

  const GlyphFont& font_;
  const ChecklistReview& review_;
  std::vector<PageShot> shots_;
  std::set<int> shotFrames_;
  std::vector<FrameRecording> pages_;
  std::unique_ptr<RasterSurface> raster_;
  FrameWitness witness_;
  // Declared after the raster and the witness it is built on, so it is destroyed before them.
  std::unique_ptr<TeeSurface> tee_;
  int frames_ = 0;
  int placed_ = 0;
  std::string mismatch_;
};

// The sheet, painted a band of rows at a time from the pages' recorded frames.
class SheetPicture : public Picture {
 public:
  SheetPicture(const GlyphFont& font, const SheetLayout& layout, const ChecklistReview& review,
               const SheetSurfaces& surfaces)
      : font_(font), layout_(layout), review_(review), surfaces_(surfaces) {}

  int width() const override { return static_cast<int>(layout_.width); }
  int height() const override { return static_cast<int>(layout_.height); }

  void paintRows(RgbFrame& band) const override {
    band.fill(sheetBackground);
    for (size_t page = 0; page < surfaces_.pages().size(); ++page) {
      const SheetPoint caption = layout_.captionAt(static_cast<int>(page));
      // Skips a tile wholly below or wholly above the band. For a band of rows 100 to 149, a tile
      // starting at row 150 is skipped, and so is one 40 rows high starting at row 60, whose last
      // row is 99. A tile crossing an edge is handed over in each band it touches, at its place on
      // the sheet.
      if (caption.y >= band.top + band.height || caption.y + layout_.tileHeight() <= band.top) {
        continue;
      }
      const PageShot& shot = surfaces_.shots()[page];
      placeCaption(band, review_.sections[shot.section], shot.page, caption);
      const SheetPoint display = layout_.displayAt(static_cast<int>(page));
      paintPlaced(ScreenPicture(surfaces_.pages()[page], font_), display.x, display.y, band);
    }
  }

 private:
  void placeCaption(RgbFrame& band, const ReviewedSection& section, int page, SheetPoint at) const {
    const std::string lines[captionTextRows] = {
        "Section " + std::to_string(section.number) + ": " + section.heading,
        "page " + std::to_string(page + 1) + " of " + std::to_string(section.pages)};
    // Whole character cells only: a tile 250 pixels wide with cells of 8 takes 31 characters, and
    // a longer heading is cut there so that it does not run into the next tile.
    const int fits = layout_.tileWidth() / font_.cellWidth();
    for (int row = 0; row < captionTextRows; ++row) {
      const int count = std::min(static_cast<int>(lines[row].size()), fits);
      font_.drawText(band, at.x, at.y + row * font_.cellHeight(), lines[row].data(), count,
                     captionColour, nullptr);
    }
  }

  const GlyphFont& font_;
  const SheetLayout& layout_;
  const ChecklistReview& review_;
  const SheetSurfaces& surfaces_;
};

// The total sizes the sheet and is later the number of pages that must have been placed; it equals
// the number of shots, as both come from the same page counts.
int pageCount(const ChecklistReview& review) {
  int pages = 0;
  for (const ReviewedSection& section : review.sections) {
    pages += section.pages;
  }
  return pages;
}

}  // namespace

const char allPagesOptionHelp[] =
    "Draw every page of every section, as the pilot reaches it (nothing on it checked), in one "
    "picture with a caption per page; takes no actions";

// Everything that can be refused from the review alone is refused before the module is run, and
// the picture is written only after every page has been placed and matched.
int renderPageSheet(const PageSheetRequest& request, const GlyphFont& font, std::ostream& errors) {
  const ChecklistReview review = reviewChecklist(request.checklist, request.displayWidth);
  if (!review.checked) {
    errors << "tarnwick render: " << review.problem << '\n';
    return exitUsage;
  }
  if (!review.loads) {
    errors << "tarnwick render: " << request.checklist << ": " << review.refusal
           << "; `tarnwick check " << request.checklist << "` says why\n";
    return exitFailure;
  }
  const int pages = pageCount(review);
  const SheetLayout layout =
      sheetLayout(pages, request.displayWidth, request.displayHeight, font.cellHeight());
  // The scale applies to both sides, so it counts twice: a sheet of 1000 x 800 at scale 2 has
  // 3,200,000 pixels.
  const int64_t scaledPixels = layout.width * layout.height * request.scale * request.scale;
  if (scaledPixels > largestPicturePixels) {
    errors << "tarnwick render: the sheet of " << pages << " pages would be "
           << layout.width * request.scale << " x " << layout.height * request.scale
           << " pixels, more than the " << largestPicturePixels / 1'000'000
           << " million pixels a picture may have; choose a smaller --size or --scale\n";
    return exitUsage;
  }
  std::vector<PageShot> shots;
  std::set<int> shotFrames;
  const std::vector<Action> actions = actionsThroughEveryPage(
      review, request.displayWidth, request.displayHeight, &shots, &shotFrames);
  SheetSurfaces surfaces(font, review, std::move(shots), std::move(shotFrames));
  ActionSession session;
  session.modulePath = request.modulePath;
  session.workingFolder = request.workingFolder;
  session.startFolder = request.startFolder;
  // The run's result comes back through this object: as the module draws, it collects the pages
  // and any mismatch, which are read once runActions has returned.
  session.surfaces = &surfaces;
  session.errors = &errors;
  session.program = "tarnwick render";
  const int exitCode = runActions(session, actions);
  if (exitCode != exitSuccess) {
    return exitCode;
  }
  // Since frameEnded never places more pages than there are shots, a differing count can only mean
  // too few.
  if (!surfaces.mismatch().empty() || surfaces.pagesPlaced() != pages) {
    errors << "tarnwick render: " << request.checklist << ": "
           << (surfaces.mismatch().empty() ? "the module showed fewer pages than the file has"
                                           : surfaces.mismatch())
           << '\n';
    return exitFailure;
  }
  std::string error;
  // The picture keeps references to the layout, the review and the collected pages, so all of them
  // must live until writePng returns.
  const SheetPicture sheet(font, layout, review, surfaces);
  if (!writePng(request.output, ScaledPicture(sheet, request.scale), &error,
                request.outputAsWritten)) {
    errors << "tarnwick render: " << error << '\n';
    return exitFailure;
  }
  return exitSuccess;
}
