// `tarnwick render`: the actions of `trace`, and the display as a pilot would see it, as PNG.
#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boundary/start_checklist.h"
#include "cockpit/program/commands.h"
#include "cockpit/program/page_sheet.h"
#include "cockpit/program/preview_checklist.h"
#include "cockpit/program/render_options.h"
#include "cockpit/program/session_options.h"
#include "cockpit/surfaces/cockpit_view.h"
#include "cockpit/surfaces/png_file.h"
#include "cockpit/surfaces/raster_surface.h"
#include "standin/kernel/exit_codes.h"
#include "standin/linux/actions.h"
#include "standin/linux/stand_in_host.h"
#include "tools/authoring/usage_error.h"

namespace {

// The command line fills one of these, and runRender works on its own copy, in which it makes the
// output paths absolute.
struct RenderOptions {
  std::string folder;
  std::string modulePath;
  HostStyle hostStyle = HostStyle::legacy;
  std::string size = "256x256";
  std::string output = "tarnwick.png";
  std::string outputAsWritten;  // for messages: output is made absolute
  std::string framesFolder;
  std::string font;
  int scale = 1;
  std::string checklist;
  std::string settings;
  bool allPages = false;
  std::vector<std::string> actions;
};

// The limit and the exit codes are spliced in from their constants, so the text follows when they
// change. The limit is divided as an integer, so a part of a million is dropped.
std::string renderHelp() {
  return R"(Actions are those of `tarnwick trace` (see `tarnwick trace --help`).
Unless an action opens a display, display 0 is opened first, at --size. Unless the actions end
with a redraw, one more frame of the display opened last is drawn at the end, so the picture
shows the state the actions left. The picture is that last frame in the cockpit: the screen in
its bezel with the button labels beside the buttons (0 to 5 down the left, 6 to 11 down the
right). --frames writes every frame as DIR/frame-0001.png, ... at exactly the display's size.
Relative output paths are taken from the current folder, not from --dir.
--all-pages draws, instead of the actions, every page of every section as the pilot reaches it,
in reading order: a tile per page, the display's frame under a caption (section number and
heading, page k of n). The sections and pages are those `tarnwick check` finds in the file the
module starts on (--checklist FILE, else Checklist/)" TARNWICK_START_CHECKLIST_NAME
         R"( under --dir); a file the module
refuses is not drawn.
A picture, the bezel and --scale counted, may hold at most )" +
         std::to_string(largestPicturePixels / 1'000'000) + R"( million pixels; a larger --size,
--scale or open:W:H is refused before anything is drawn. Every PNG is written under a temporary
name beside its place and renamed into it, so a failed write leaves an earlier file untouched;
only a regular file is replaced (a symbolic link's target, keeping its owner and mode), never a
folder, a device or a FIFO.
Exit status: )" +
         std::to_string(exitSuccess) + " done; " + std::to_string(exitFailure) +
         R"( a PNG cannot be written, no font can be read, or (--all-pages) the
module refuses the file; )" +
         std::to_string(exitUsage) +
         R"( a malformed action or option, a picture over the bound, an unknown
display, a checklist file that cannot be opened, or a module that cannot be loaded.)";
}

// Stands in for the surface of a display whose picture is refused: nothing is drawn or kept.
class RefusedSurface : public Surface {
 public:
  void title(const char*) override {}
  void setBackgroundMode(int) override {}
  void setTextColour(COLORREF) override {}
  void setBackgroundColour(COLORREF) override {}
  void textOut(int, int, const char*, int) override {}
};

// The pixels of the picture of a display of `width` x `height`: in its bezel, then scaled.
int64_t picturePixels(int64_t width, int64_t height, int scale, const GlyphFont& font) {
  const CockpitGeometry bezel = cockpitGeometry(font);
  // The bezel is added on both sides before scaling. With sideWidth 50 and topHeight 30, 256 x 256
  // at scale 2 gives 712 x 632 = 449984. The sum is done in 64 bits because 50000 x 50000 already
  // passes a 32-bit int.
  return (width + 2 * bezel.sideWidth) * scale * ((height + 2 * bezel.topHeight) * scale);
}

// Keeps one raster surface for each display, writes each frame as it ends when asked to, and
// remembers the last frame drawn with the labels its display gave at that moment.
//
// Today's host draws each display with its font 0, sized to the display's height: such a display
// gets the Courier-metric face (or the --font file) at that size, one font per height.
class RenderSurfaces : public SurfaceFactory {
 public:
  // The font is kept by reference, so the caller's font must outlive this object and the pictures
  // made from its last frame.
  RenderSurfaces(const GlyphFont& font, std::string framesFolder, int scale, HostStyle style,
                 std::string fontPath)
      : font_(font),
        framesFolder_(std::move(framesFolder)),
        scale_(scale),
        style_(style),
        fontPath_(std::move(fontPath)) {}

  // A display whose picture would pass the bound gets a surface that draws nothing, and the run's
  // outcome is the refusal (refusal() says what), so no frame or picture of it is ever allocated.
  Surface& surfaceFor(int display, DWORD width, DWORD height) override {
    // Measured with the base font whatever the host style, because writePicture draws the bezel
    // with that font too.
    const int64_t pixels = picturePixels(width, height, scale_, font_);
    if (pixels > largestPicturePixels) {
      // The first refusal is kept; a later oversized display does not replace its message.
      if (refusal_.empty()) {
        refusal_ = "the picture of display " + std::to_string(display) + " (" +
                   std::to_string(width) + " x " + std::to_string(height) + ", --scale " +
                   std::to_string(scale_) + ", in its bezel) would hold " + std::to_string(pixels) +
                   " pixels; the most is " + std::to_string(largestPicturePixels) +
                   ": make --size, open:W:H or --scale smaller";
      }
      // The interface returns a reference, so a refusal still needs a real surface. The run goes
      // on with it, and drawAndWrite reports the refusal afterwards.
      return refused_;
    }
    // This refers either to the base font or to an entry of fontsByHeight_. Entries are not
    // removed, so the reference captured by the listener below stays good after this call.
    const GlyphFont& font = displayFont(height);
    auto surface =
        std::make_unique<RasterSurface>(font, static_cast<int>(width), static_cast<int>(height));
    surface->setFrameEndListener(
        [this, display, &font](const FrameRecording& frame) { frameEnded(display, frame, font); });
    // A display number used again gets a new surface in place of the old one. The surface sits on
    // the heap, so the returned reference survives later insertions into the map.
    surfaces_[display] = std::move(surface);
    return *surfaces_[display];
  }

  // Ask this before lastFrame and lastFrameFont, which dereference their values unchecked.
  bool anyFrame() const { return lastFrame_.has_value(); }
  const FrameRecording& lastFrame() const { return *lastFrame_; }
  const GlyphFont& lastFrameFont() const { return *lastFrameFont_; }
  const ButtonLabels& lastLabels() const { return lastLabels_; }
  // Empty while every frame could be written.
  const std::string& writeError() const { return writeError_; }
  // Empty unless a display's picture was refused for its size.
  const std::string& refusal() const { return refusal_; }

 private:
  // The legacy host's font for every display; today's host's font 0 for its display's height.
  const GlyphFont& displayFont(DWORD height) {
    if (style_ != HostStyle::current) {
      return font_;
    }
    const int pixels = GlyphFont::fontZeroHeight(static_cast<int>(height));
    // The entry is taken by reference, so opening the font below fills the cache directly. Display
    // heights that give the same font height share one font. A failed open leaves the entry null,
    // and the next display of that size tries again.
    std::unique_ptr<GlyphFont>& sized = fontsByHeight_[pixels];
    if (!sized) {
      std::string error;
      sized = openFontZero(fontPath_, static_cast<int>(height), &error);
      if (!sized) {
        // The failure goes into writeError_, so writePicture ends with exitFailure even though
        // drawing continues with the base font. An earlier error is not overwritten.
        if (writeError_.empty()) {
          writeError_ = error;
        }
        return font_;
      }
    }
    return *sized;
  }

  void frameEnded(int display, const FrameRecording& frame, const GlyphFont& font) {
    // Kept as a copy, so the picture can still be made after the actions have closed the display.
    lastFrame_ = frame;
    lastFrameFont_ = &font;
    // The labels have to be read now, while the host is active; writePicture runs only after
    // runActions has returned. Without a host, or for a button without a label, the text is empty.
    StandInHost* host = StandInHost::active();
    for (int button = 0; button < cockpitButtonCount; ++button) {
      const char* label = host != nullptr ? host->label(display, button) : nullptr;
      lastLabels_[button] = label != nullptr ? label : "";
    }
    // Counted before the early return, so the number follows the frames drawn, not the files
    // written. The first frame gets 1.
    ++framesWritten_;
    // After a failed write or a refusal no further frame files are written, so the first error
    // stays the one reported.
    if (framesFolder_.empty() || !writeError_.empty() || !refusal_.empty()) {
      return;
    }
    char name[32];
    // The number is padded to four digits but not cut: frame 12 gives frame-0012.png and frame
    // 10000 gives frame-10000.png. The buffer has room for the longest int.
    snprintf(name, sizeof name, "frame-%04d.png", framesWritten_);
    std::string error;
    if (!writePng((std::filesystem::path(framesFolder_) / name).string(),
                  ScreenPicture(frame, font), &error)) {
      writeError_ = error;
    }
  }

  const GlyphFont& font_;
  std::string framesFolder_;
  int scale_;
  HostStyle style_;
  std::string fontPath_;
  std::map<int, std::unique_ptr<GlyphFont>> fontsByHeight_;
  const GlyphFont* lastFrameFont_ = nullptr;
  RefusedSurface refused_;
  std::string refusal_;
  // Declared after fontsByHeight_, so it is destroyed first: the surfaces' listeners hold
  // references to those fonts.
  std::map<int, std::unique_ptr<RasterSurface>> surfaces_;
  std::optional<FrameRecording> lastFrame_;
  ButtonLabels lastLabels_;
  int framesWritten_ = 0;
  std::string writeError_;
};

// The actions as given, with the opening and the closing frame that the help text promises.
std::vector<Action> completeActions(std::vector<Action> actions, const DisplaySize& size) {
  // Displays are numbered from 0 in the order they are opened, and this pass works out the number
  // of the last one and whether it ends up closed.
  bool opens = false;
  int lastOpened = 0;
  int opened = 0;
  bool lastClosed = false;
  for (const Action& action : actions) {
    if (actionOpensDisplay(action.kind)) {
      opens = true;
      lastOpened = opened++;
      // A new display is open even if the one before it was closed. For two openings and then a
      // close of display 0, lastOpened is 1 and lastClosed stays false, so display 1 gets the
      // closing redraw.
      lastClosed = false;
    } else if (action.kind == Action::Kind::close && action.display == lastOpened) {
      lastClosed = true;
    }
  }
  // The opening goes in front, so actions that name display 0 find it. lastOpened is still 0 here,
  // which is that display's number. It also means the list is not empty when back() is called
  // below.
  if (!opens) {
    Action open;
    open.kind = Action::Kind::open;
    open.width = size.width;
    open.height = size.height;
    actions.insert(actions.begin(), open);
  }
  // A display the actions closed is not drawn again: the picture is its last frame, if any.
  if (actions.back().kind != Action::Kind::redraw && !lastClosed) {
    Action redraw;
    redraw.kind = Action::Kind::redraw;
    redraw.display = lastOpened;
    actions.push_back(redraw);
  }
  return actions;
}

// Stops at the first malformed action, after telling the user about it. An empty list is valid and
// gives an empty vector, which differs from nullopt.
std::optional<std::vector<Action>> parseActions(const std::vector<std::string>& written) {
  std::vector<Action> actions;
  for (const std::string& text : written) {
    std::string error;
    std::optional<Action> action = parseAction(text, &error);
    if (!action) {
      tellUsageError("render", error);
      return std::nullopt;
    }
    actions.push_back(*action);
  }
  return actions;
}

int writePicture(const RenderSurfaces& surfaces, const GlyphFont& font,
                 const RenderOptions& options) {
  // Checked first, because a font or frame file that failed should be reported even when there is
  // a last frame to draw.
  if (!surfaces.writeError().empty()) {
    std::cerr << "tarnwick render: " << surfaces.writeError() << '\n';
    return exitFailure;
  }
  if (!surfaces.anyFrame()) {
    std::cerr << "tarnwick render: no frame was drawn: the module made no display, or the actions "
                 "closed it before any redraw:D\n";
    return exitFailure;
  }
  // The screen uses the font its frame was drawn with, which may be sized to the display, while
  // the bezel takes the base font.
  const ScreenPicture screen(surfaces.lastFrame(), surfaces.lastFrameFont());
  const CockpitPicture cockpit(screen, surfaces.lastLabels(), font);
  std::string error;
  if (!writePng(options.output, ScaledPicture(cockpit, options.scale), &error,
                options.outputAsWritten)) {
    std::cerr << "tarnwick render: " << error << '\n';
    return exitFailure;
  }
  return exitSuccess;
}

// Output paths are made absolute first: the session enters the working folder.
std::string absoluteFrom(const std::string& path, const std::filesystem::path& base) {
  // An empty path must stay empty, since an empty framesFolder means that no frames are wanted. An
  // absolute path replaces the base; from /home/a, ../out/x.png becomes /home/out/x.png.
  return path.empty() ? path : (base / path).lexically_normal().string();
}

int renderAllPages(const RenderOptions& options, const DisplaySize& size,
                   const PreviewStartFolder* start, const GlyphFont& font) {
  // The module is driven through its pages by renderPageSheet, so given actions would have no
  // effect and are refused instead.
  if (!options.actions.empty()) {
    return tellUsageError("render",
                          "--all-pages takes no actions, not '" + options.actions.front() + "'");
  }
  PageSheetRequest request;
  request.modulePath = options.modulePath.empty() ? defaultModulePath() : options.modulePath;
  request.workingFolder = workingFolderOr(options.folder);
  request.startFolder = start != nullptr ? start->folder() : std::string();
  // A start folder made only for --settings still names a checklist, the default one in the
  // working folder, so start->checklist() serves both options.
  request.checklist =
      start != nullptr
          ? start->checklist()
          : (std::filesystem::path(request.workingFolder.empty() ? "." : request.workingFolder) /
             "Checklist" / startChecklistName)
                .string();
  request.displayWidth = size.width;
  request.displayHeight = size.height;
  request.scale = options.scale;
  request.output = options.output;
  request.outputAsWritten = options.outputAsWritten;
  return renderPageSheet(request, font, std::cerr);
}

// Performs the actions on raster surfaces and writes the picture; gives the exit code.
int drawAndWrite(const RenderOptions& options, const GlyphFont& font, const DisplaySize& size,
                 const PreviewStartFolder* start, std::vector<Action> actions) {
  // The session holds a plain pointer to this, so it has to live until runActions returns; the
  // last frame is read from it after that.
  RenderSurfaces surfaces(font, options.framesFolder, options.scale, options.hostStyle,
                          options.font);
  ActionSession session;
  session.modulePath = options.modulePath.empty() ? defaultModulePath() : options.modulePath;
  session.workingFolder = workingFolderOr(options.folder);
  session.hostStyle = options.hostStyle;
  session.startFolder = start != nullptr ? start->folder() : std::string();
  session.surfaces = &surfaces;
  session.errors = &std::cerr;
  session.program = "tarnwick render";
  const int exitCode = runActions(session, completeActions(std::move(actions), size));
  // Tested before the run's own exit code, so a picture over the bound gives exitUsage whatever
  // the actions returned.
  if (!surfaces.refusal().empty()) {
    std::cerr << "tarnwick render: " << surfaces.refusal() << '\n';
    return exitUsage;
  }
  if (exitCode != exitSuccess) {
    return exitCode;
  }
  return writePicture(surfaces, font, options);
}

int runRender(RenderOptions options) {
  // Size, actions and font are checked before any folder is made, so a mistake in them leaves
  // nothing behind on disk.
  const std::optional<DisplaySize> size = parseDisplaySize(options.size);
  if (!size) {
    return tellUsageError("render", displaySizeError(options.size));
  }
  std::optional<std::vector<Action>> actions = parseActions(options.actions);
  if (!actions) {
    return exitUsage;
  }
  std::string error;
  std::unique_ptr<GlyphFont> font = openDisplayFont(options.font, &error);
  if (!font) {
    std::cerr << "tarnwick render: " << error << '\n';
    return exitFailure;
  }
  // Owned here and lent as a plain pointer to both ways of drawing. The private folder is removed
  // when this function returns, on error paths as well.
  std::unique_ptr<PreviewStartFolder> start;
  if (!options.checklist.empty() || !options.settings.empty()) {
    start = PreviewStartFolder::create(options.checklist, options.settings,
                                       workingFolderOr(options.folder), &error);
    if (!start) {
      std::cerr << "tarnwick render: " << error << '\n';
      return exitUsage;
    }
  }
  // Has to be read before the session enters the working folder, or relative outputs would land
  // under --dir.
  const std::filesystem::path here = std::filesystem::current_path();
  options.outputAsWritten = options.output.empty() ? "''" : options.output;
  // The name for standard output is left alone; joined to the current folder it would become an
  // ordinary file path.
  if (options.output != standardOutputName) {
    options.output = absoluteFrom(options.output, here);
  }
  options.framesFolder = absoluteFrom(options.framesFolder, here);
  // Tells a folder made by this run from one that was there before, so that only the former is
  // removed after a failure.
  bool createdFramesFolder = false;
  if (!options.framesFolder.empty() &&
      !makePictureFolder(options.framesFolder, &createdFramesFolder, &error)) {
    std::cerr << "tarnwick render: " << error << '\n';
    return exitFailure;
  }
  // Returning here skips the removal of the frames folder below, which is not needed because
  // --all-pages excludes --frames. The actions are already parsed, so a malformed one is reported
  // before the message that none are allowed.
  if (options.allPages) {
    return renderAllPages(options, *size, start.get(), *font);
  }
  const int exitCode = drawAndWrite(options, *font, *size, start.get(), std::move(*actions));
  if (exitCode != exitSuccess && createdFramesFolder) {
    std::error_code ignored;
    std::filesystem::remove(options.framesFolder, ignored);  // only while it is empty
  }
  return exitCode;
}

}  // namespace

void addRenderCommand(CLI::App& app, int& exitCode) {
  // Shared with the callback, because the parser writes into these fields and runs the callback
  // after this function has returned. exitCode is captured by reference and must last as long.
  auto options = std::make_shared<RenderOptions>();
  CLI::App* render = app.add_subcommand(
      "render", "Perform the actions and write the display as the pilot sees it, as a PNG");
  addSessionOptions(*render, options->folder, options->modulePath, options->hostStyle);
  render->add_option("--size", options->size, displaySizeHelp("the display opened first"))
      ->capture_default_str();
  render
      ->add_option("-o,--output", options->output,
                   "The picture to write (- for standard output, when it is no terminal)")
      ->capture_default_str();
  render->add_option(
      "--frames", options->framesFolder,
      "Also write every frame, exactly the display, as DIR/frame-0001.png, ... (DIR is made "
      "if missing; the folder it is in must exist)");
  // The check holds the scale between 1 and 16, so the size calculation does not meet a zero or
  // negative factor.
  render->add_option("--scale", options->scale, "Enlarge the picture N times, without blurring")
      ->check(numberFrom(1, 16, "", true))
      ->type_name("N")
      ->capture_default_str();
  render->add_option("--font", options->font, fontOptionHelp);
  render->add_option("--checklist", options->checklist, checklistOptionHelp)->type_name("FILE");
  render->add_option("--settings", options->settings, settingsOptionHelp)->type_name("FILE");
  // get_option throws for an unknown name, so --frames must be added before this.
  render->add_flag("--all-pages", options->allPages, allPagesOptionHelp)
      ->excludes(render->get_option("--frames"));
  render->add_option("ACTION", options->actions, "Actions, performed in order");
  render->footer(renderHelp() + "\n\n" + actionHelp());
  render->callback([options, &exitCode] {
    // Must come before runRender, which takes a copy of the options and would miss operands added
    // later.
    takeOperandsAfterEndOfOptions(&options->actions);
    exitCode = runRender(*options);
  });
}
