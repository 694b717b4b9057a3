// `tarnwick trace`: every call the module makes into the host, on standard output, one line each.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "boundary/start_checklist.h"
#include "cockpit/program/commands.h"
#include "cockpit/program/preview_checklist.h"
#include "cockpit/program/session_options.h"
#include "standin/kernel/exit_codes.h"
#include "standin/linux/actions.h"
#include "standin/linux/stand_in_host.h"
#include "standin/linux/trace_writer.h"
#include "tools/authoring/usage_error.h"

namespace {

// Turns a command line into one traced run of the module. CLI11 fills the options while parsing,
// then the callback adds the operands after `--` and calls runTrace. That parses the actions,
// makes a start folder if a checklist or settings file was given, and hands a session to
// runActions. The trace writer serves the session both as listener and, through the shared
// surface, as the drawing target. The outcome reaches the caller only through the exitCode
// reference.
struct TraceOptions {
  std::string folder;
  std::string modulePath;
  HostStyle hostStyle = HostStyle::legacy;
  std::string checklist;
  std::string settings;
  std::vector<std::string> actions;
};

// After the actions' lines (standin/kernel/actions.h).
std::string exitStatusHelp() {
  return "Exit status: " + std::to_string(exitSuccess) + " done; " + std::to_string(exitUsage) +
         R"( a malformed action, an unknown display, input: with no input box
open, a --checklist or --settings file that cannot be opened, or a module that cannot be
loaded. With --checklist FILE the trace is the one a start on FILE as Checklist\)" TARNWICK_START_CHECKLIST_NAME
         R"(
under --dir gives, and with --settings FILE the one a start with FILE as Checklist\Tarnwick.cfg
gives: the private start folder adds no call.)";
}

int runTrace(const TraceOptions& options) {
  // All actions are parsed before anything is started, so a malformed one ends the command with no
  // part of the list performed.
  std::vector<Action> actions;
  for (const std::string& written : options.actions) {
    std::string error;
    std::optional<Action> action = parseAction(written, &error);
    if (!action) {
      return tellUsageError("trace", error);
    }
    actions.push_back(*action);
  }
  // Stays null when neither file is given, and the session then gets an empty start folder. It is
  // declared at this level so that the folder object lives until runActions has returned.
  std::unique_ptr<PreviewStartFolder> start;
  if (!options.checklist.empty() || !options.settings.empty()) {
    std::string error;
    start = PreviewStartFolder::create(options.checklist, options.settings,
                                       workingFolderOr(options.folder), &error);
    if (!start) {
      std::cerr << "tarnwick trace: " << error << '\n';
      return exitUsage;
    }
  }
  // The session holds plain pointers to the writer and the surface, so both must live until
  // runActions returns.
  TraceWriter trace(std::cout);
  SharedSurface surfaces(trace);
  ActionSession session;
  session.modulePath = options.modulePath.empty() ? defaultModulePath() : options.modulePath;
  session.workingFolder = workingFolderOr(options.folder);
  session.hostStyle = options.hostStyle;
  session.startFolder = start ? start->folder() : std::string();
  session.listener = &trace;
  session.surfaces = &surfaces;
  // The session's own trace lines go to the same stream as the writer's, which keeps them in the
  // order of the calls; errors go to standard error, out of the trace.
  session.trace = &std::cout;
  session.errors = &std::cerr;
  session.program = "tarnwick trace";
  const int exitCode = runActions(session, actions);
  std::cout.flush();
  return exitCode;
}

}  // namespace

void addTraceCommand(CLI::App& app, int& exitCode) {
  // Parsing happens after this function has returned, so the options cannot be locals: the
  // callback's copy of the pointer keeps them alive for CLI11, which writes into them by
  // reference. The caller's exitCode must likewise outlive the parse.
  auto options = std::make_shared<TraceOptions>();
  CLI::App* trace = app.add_subcommand(
      "trace", "Load the module, perform the actions and print every call it makes into the host");
  addSessionOptions(*trace, options->folder, options->modulePath, options->hostStyle);
  trace->add_option("--checklist", options->checklist, checklistOptionHelp)->type_name("FILE");
  trace->add_option("--settings", options->settings, settingsOptionHelp)->type_name("FILE");
  trace->add_option("ACTION", options->actions, "Actions, performed in order (see below)");
  trace->footer(actionHelp() + exitStatusHelp());
  trace->callback([options, &exitCode] {
    // Must come before runTrace, which reads the action list once; these operands are performed
    // after those already in it.
    takeOperandsAfterEndOfOptions(&options->actions);
    exitCode = runTrace(*options);
  });
}
