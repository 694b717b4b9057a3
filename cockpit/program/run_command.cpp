// `tarnwick run`: the pilot's loop in a terminal. One display is opened and shown as character
// cells in true colour, with the button labels beside it; each key goes to the module as the host
// would hand it over. As the host does, the display is redrawn on a timer, so that a page turn the
// module left pending shows without another key; the legacy host also redraws at once after each
// key, today's host on its next frame once the display has asked for it (MFD::InvalidateDisplay).
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "boundary/start_checklist.h"
#include "cockpit/program/checklist_watch.h"
#include "cockpit/program/commands.h"
#include "cockpit/program/load_diagnosis.h"
#include "cockpit/program/pilot_place.h"
#include "cockpit/program/preview_checklist.h"
#include "cockpit/program/render_options.h"
#include "cockpit/program/run_loop.h"
#include "cockpit/program/session_options.h"
#include "cockpit/program/status_lines.h"
#include "cockpit/program/terminal.h"
#include "cockpit/surfaces/cell_surface.h"
#include "cockpit/surfaces/cockpit_view.h"
#include "cockpit/surfaces/png_file.h"
#include "cockpit/surfaces/raster_surface.h"
#include "document/limits.h"
#include "standin/kernel/exit_codes.h"
#include "standin/kernel/host_constants.h"
#include "standin/kernel/key_names.h"
#include "standin/linux/actions.h"
#include "standin/linux/stand_in_host.h"
#include "tools/authoring/folder.h"
#include "tools/authoring/regular_file.h"
#include "tools/authoring/usage_error.h"

namespace {

constexpr double defaultRefreshSeconds = 1.0;
// Today's host redraws a display every half second of simulated time unless set otherwise.
constexpr double todaysRefreshSeconds = 0.5;
constexpr double fastestRefreshSeconds = 0.05;
constexpr double slowestRefreshSeconds = 10.0;

// "Keys: = next section (key 13), - previous section (12), ...; F1 to F4 or 1 to 4 press
// buttons 0 to 3; q quits.", with a line end after the third key.
std::string keysHelp() {
  std::string help = "Keys:";
  for (int k = 0; k < plainButtonCount; ++k) {
    const PilotControl& control = pilotControls[k];
    help += (k == 0   ? " "
             : k == 3 ? ",\n"
                      : ", ") +
            std::string(1, control.keyCharacter) + " " + control.description + " (" +
            (k == 0 ? "key " : "") + std::to_string(control.keyCode) + ")";
  }
  const std::string last = std::to_string(plainButtonCount);
  help += "; F1 to F" + last + " or 1 to " + last + " press buttons 0 to " +
          std::to_string(plainButtonCount - 1) + "; q quits.\n";
  // The controls a setting gives, each with its button's key.
  for (int k = plainButtonCount; k < buttonCount; ++k) {
    const PilotControl& control = pilotControls[k];
    help += "With " + std::string(control.setting) +
            " = on in Checklist\\Tarnwick.cfg: " + std::string(1, control.keyCharacter) + " " +
            control.description + " (" + std::to_string(control.keyCode) + "),\n" +
            std::to_string(k + 1) + " presses button " + std::to_string(k) + " " + control.label +
            ".\n";
  }
  return help;
}

// 0.05, 10: the fewest digits that give the value back.
std::string shortestText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

struct RunOptions {
  std::string folder;
  std::string modulePath;
  HostStyle hostStyle = HostStyle::legacy;
  std::string size = "256x256";
  std::string pngFolder;
  std::string font;
  std::optional<double> refreshSeconds;  // by default the host's own
  std::string checklist;
  std::string settings;
  bool watch = false;
};

// An option that `run` reads as an absolute path, or empty when it was not given.
std::string absoluteOrEmpty(const std::string& path) {
  return path.empty() ? std::string() : std::filesystem::absolute(path).string();
}

// With --png-dir: the font the frames are drawn with, and the folder made. Gives the exit status
// when either fails.
std::optional<int> prepareFramePictures(RunOptions& options, const DisplaySize& size,
                                        std::unique_ptr<GlyphFont>* font) {
  if (options.pngFolder.empty()) {
    return std::nullopt;
  }
  std::string error;
  // Today's host draws its display with its font 0, which grows with the display's height.
  *font = options.hostStyle == HostStyle::current ? openFontZero(options.font, size.height, &error)
                                                  : openDisplayFont(options.font, &error);
  if (!*font) {
    std::cerr << "tarnwick run: " << error << '\n';
    return exitFailure;
  }
  options.pngFolder = std::filesystem::absolute(options.pngFolder).lexically_normal().string();
  bool created = false;
  if (!makePictureFolder(options.pngFolder, &created, &error)) {
    std::cerr << "tarnwick run: " << error << '\n';
    return exitFailure;
  }
  return std::nullopt;
}

// What the pilot's loop runs on, once the module has made its display.
struct PilotSession {
  StandInHost& host;
  PromptListener& prompt;
  const RunOptions& options;
  DisplaySize size;
  int display;
  const GlyphFont* font;
  ChecklistWatch* watch;
  std::string modulePath;
  std::string folder;  // absolute
  std::string checklist;
  std::string settings;
};

// The loop in the raw terminal. Gives the exit status and, in `failure`, what ended it, which is
// said only once the terminal is itself again.
int flyInTerminal(const PilotSession& session, std::string* failure) {
  RawTerminal terminal;
  std::string error;
  if (!terminal.start(&error)) {
    *failure = error;
    return exitUsage;
  }
  const RunOptions& options = session.options;
  try {
    const double refreshSeconds = options.refreshSeconds.value_or(
        options.hostStyle == HostStyle::current ? todaysRefreshSeconds : defaultRefreshSeconds);
    PilotLoop loop(session.host, options.hostStyle, session.display, session.size, session.font,
                   options.pngFolder, session.prompt, refreshSeconds, session.folder);
    loop.learnChecklist(session.checklist.empty()
                            ? session.folder + "/" + checklistFolder + startChecklistName
                            : session.checklist);
    if (session.watch != nullptr) {
      loop.watchChecklist(*session.watch, session.modulePath, session.settings);
    }
    if (!session.checklist.empty()) {
      loop.explainStartOn(session.checklist);
    }
    const int exitCode = loop.run(terminal);
    *failure = loop.restartError().empty() ? loop.pngError()
                                           : "cannot restart the module on " + session.checklist +
                                                 ": " + loop.restartError();
    return exitCode;
  } catch (const std::exception& fault) {
    // Caught here, inside the terminal's scope, so that its restore runs before the message.
    *failure = std::string("stopped: ") + fault.what();
    return exitFailure;
  }
}

// Starts the module as the host does and opens its display. Gives the exit status when it
// cannot.
std::optional<int> startPilotModule(PilotSession& session) {
  std::string error;
  if (!startModuleOn(session.host, session.modulePath, session.folder, session.checklist, &error,
                     session.settings)) {
    std::cerr << "tarnwick run: " << error << '\n';
    return exitUsage;
  }
  const std::optional<int> display =
      session.host.hasMode() ? session.host.openDisplay(session.size.width, session.size.height)
                             : std::optional<int>();
  if (!display) {
    std::cerr << "tarnwick run: the module made no display\n";
    session.host.unload();
    return exitFailure;
  }
  session.display = *display;
  return std::nullopt;
}

int runPilot(RunOptions options) {
  const std::optional<DisplaySize> size = parseDisplaySize(options.size);
  if (!size) {
    return tellUsageError("run", displaySizeError(options.size));
  }
  if (!options.font.empty() && options.pngFolder.empty()) {
    return tellUsageError("run",
                          "--font draws the frames that --png-dir saves; without --png-dir it "
                          "has nothing to draw");
  }
  std::unique_ptr<GlyphFont> font;
  if (const std::optional<int> failed = prepareFramePictures(options, *size, &font)) {
    return *failed;
  }
  const std::string unusable = cockpitTerminalProblem();
  if (!unusable.empty()) {
    std::cerr << "tarnwick run: " << unusable << '\n';
    return exitUsage;
  }
  const std::string modulePath = std::filesystem::absolute(
      options.modulePath.empty() ? defaultModulePath() : options.modulePath);
  const std::string folder = std::filesystem::absolute(workingFolderOr(options.folder));
  std::string error;
  // Taken before the module starts, so that --checklist names the file it names now.
  std::unique_ptr<ChecklistWatch> watch;
  if (options.watch) {
    watch =
        ChecklistWatch::start(std::filesystem::absolute(options.checklist), size->width, &error);
    if (!watch) {
      std::cerr << "tarnwick run: " << error << '\n';
      return exitUsage;
    }
  }
  PromptListener prompt;
  StandInHost host(&prompt, options.hostStyle);
  PilotSession session{host,
                       prompt,
                       options,
                       *size,
                       0,
                       font.get(),
                       watch.get(),
                       modulePath,
                       folder,
                       absoluteOrEmpty(options.checklist),
                       absoluteOrEmpty(options.settings)};
  if (const std::optional<int> failed = startPilotModule(session)) {
    return *failed;
  }
  std::string failure;
  const int exitCode = flyInTerminal(session, &failure);
  // The terminal is itself again: a message written now stays on the pilot's screen.
  host.unload();
  if (!failure.empty()) {
    std::cerr << "tarnwick run: " << failure << '\n';
  }
  return exitCode;
}

}  // namespace

void addRunCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* run = app.add_subcommand(
      "run", "Fly the checklist in this terminal: see the display and press its keys and buttons");
  addSessionOptions(*run, options->folder, options->modulePath, options->hostStyle);
  run->add_option("--size", options->size, displaySizeHelp("the display"))->capture_default_str();
  run->add_option("--png-dir", options->pngFolder,
                  "Also save every frame as DIR/frame-0001.png, ... (DIR is made if missing; the "
                  "folder it is in must exist)");
  run->add_option("--font", options->font, fontOptionHelp);
  CLI::Option* checklist =
      run->add_option("--checklist", options->checklist, checklistOptionHelp)->type_name("FILE");
  run->add_option("--settings", options->settings, settingsOptionHelp)->type_name("FILE");
  run->add_flag("--watch", options->watch,
                "Restart the module on the --checklist FILE whenever it is saved, and show what "
                "`tarnwick check` finds in it under the display")
      ->needs(checklist);
  run->add_option("--refresh", options->refreshSeconds,
                  "Seconds between the host's scheduled redraws, from " +
                      shortestText(fastestRefreshSeconds) + " to " +
                      shortestText(slowestRefreshSeconds) + " (default " +
                      shortestText(defaultRefreshSeconds) + ", under --host current " +
                      shortestText(todaysRefreshSeconds) +
                      " as today's host); the legacy host also redraws at once after a key, a "
                      "button or a load, today's host on its next frame once the display asks "
                      "for it")
      ->type_name("SECONDS")
      ->check(numberFrom(fastestRefreshSeconds, slowestRefreshSeconds, "seconds", false));
  run->footer(
      keysHelp() +
      R"(At the "Load Checklist:" prompt type a name under Checklist\, Enter loads it, Escape cancels.
The status lines say where you are (section k of n, page p of q, m of t items checked, and
checklist complete once every section is done). A checklist that does not load is named on the
status line with the reason, as `tarnwick check` words it; after a missing name, the next line
lists the closest names Checklist\ holds. SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE, and
Ctrl-C, give the terminal back as it was before they end the program. Ctrl-Z gives it back and
stops the whole job (a script or make that started run too); fg takes it again. Standard input
and output must be a terminal that can place text (not TERM=dumb).
--checklist FILE: the module starts on FILE (through a private folder whose Checklist\)" TARNWICK_START_CHECKLIST_NAME
      R"(
links to it); the prompt still loads from --dir's Checklist\. With --watch each save of FILE (in
place, or a new file renamed over it) starts the module afresh on it, at its first item, and the
status lines name the folder the prompt reads; check's summary and every error and warning for
FILE stand under them, or beside the display in a terminal with no rows to spare (the notes:
`tarnwick check --notes FILE`); PgDn and PgUp page through them when they do not all fit (the
module takes neither key); a removed FILE leaves the cockpit as it was until it is saved.
Exit status: )" +
      std::to_string(exitSuccess) + " quit; " + std::to_string(exitFailure) +
      R"( a frame cannot be saved, no font can be read, or the module cannot be
restarted on a saved file; )" +
      std::to_string(exitUsage) +
      R"( no terminal on standard input or output, TERM=dumb, a bad option, a --checklist file
that cannot be opened, or a module that cannot be loaded; )" +
      std::to_string(exitSignalBase) + " + N after signal N (" +
      std::to_string(exitSignalBase + SIGINT) + " for\nCtrl-C).");
  run->callback([options, &exitCode] {
    std::vector<std::string> operands;
    takeOperandsAfterEndOfOptions(&operands);
    if (!operands.empty()) {
      exitCode = tellUsageError("run", "run takes no operands, not '" + operands.front() + "'");
      return;
    }
    exitCode = runPilot(*options);
  });
}
