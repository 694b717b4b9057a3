// `tarnwick trace`: every call the module makes into the host, on standard output, one line each.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "sim/host/actions.h"
#include "sim/host/stand_in_host.h"
#include "sim/host/trace_writer.h"
#include "sim/program/commands.h"
#include "sim/program/preview_checklist.h"

namespace {

// Registers a subcommand with CLI11 and, once its arguments are parsed, replays the given actions
// against the module. Parsing fills a shared TraceOptions, and the callback then hands it to
// runTrace. That turns the action texts into Action values, makes a start folder if a checklist
// was named, wires a session to one trace writer and one surface object, and leaves the run itself
// to runActions. The status it returns reaches the caller through the exitCode reference.
struct TraceOptions {
  std::string folder;
  std::string modulePath;
  std::string checklist;
  std::vector<std::string> actions;
};

// Shown as the footer of the subcommand's help. The forms are parsed by parseAction, so a change
// there needs the same change here.
const char actionHelp[] = R"(Actions (D: a display index, counted from 0 in opening order):
  open | open:W:H      open a display of W x H (0 to 65535; default 256 x 256)
  message:M:WPARAM     send message M with that word parameter (decimal or 0x hex)
  close:D              destroy display D
  redraw:D             draw one frame of display D
  key:D:CODE           hand key CODE to display D
  button:D:B:EVENT     press button B of display D with event code EVENT
  label:D:B            ask display D for the label of button B
  menu:D               ask display D for its button menu
  input:TEXT           answer the open input box with TEXT
  version              ask the module for its version
Exit status: 0 done; 2 a malformed action, an unknown display, input: with no input box
open, a --checklist file that cannot be opened, or a module that cannot be loaded.
With --checklist FILE the trace is the one a start on FILE as Checklist\spccheck.txt under
--dir gives: the private start folder adds no call.)";

int runTrace(const TraceOptions& options) {
  std::vector<Action> actions;
  // All actions are parsed before anything is run: a mistake in the last one ends the command with
  // no trace output at all.
  for (const std::string& written : options.actions) {
    std::string error;
    std::optional<Action> action = parseAction(written, &error);
    if (!action) {
      std::cerr << "tarnwick trace: " << error << '\n';
      return exitUsage;
    }
    actions.push_back(*action);
  }
  // Declared at function level so that the folder object outlives runActions; it stays null
  // without a checklist, and the session then gets an empty startFolder.
  std::unique_ptr<PreviewStartFolder> start;
  if (!options.checklist.empty()) {
    std::string error;
    start = PreviewStartFolder::create(options.checklist, &error);
    if (!start) {
      std::cerr << "tarnwick trace: " << error << '\n';
      return exitModuleUnavailable;
    }
  }
  TraceWriter trace(std::cout);
  SharedSurface surfaces(trace);
  ActionSession session;
  session.modulePath = options.modulePath.empty() ? defaultModulePath() : options.modulePath;
  session.workingFolder = options.folder;
  session.startFolder = start ? start->folder() : std::string();
  // The session holds plain pointers to these locals, so they must live until runActions returns.
  // Listener and session print to the same stream, which keeps their lines in one order.
  session.listener = &trace;
  session.surfaces = &surfaces;
  session.trace = &std::cout;
  session.errors = &std::cerr;
  const int exitCode = runActions(session, actions);
  std::cout.flush();
  return exitCode;
}

}  // namespace

void addTraceCommand(CLI::App& app, int& exitCode) {
  // The options are bound by reference and filled only at parse time, after this function has
  // returned; the callback's copy of the shared pointer keeps them alive until then.
  auto options = std::make_shared<TraceOptions>();
  CLI::App* trace = app.add_subcommand(
      "trace", "Load the module, perform the actions and print every call it makes into the host");
  trace
      ->add_option("--dir", options->folder,
                   "The host's working folder, under which Checklist\\ lies (default: the "
                   "current folder)")
      ->check(CLI::ExistingDirectory);
  trace->add_option("--module", options->modulePath,
                    "The module to load (default: Tarnwick.so beside this program)");
  trace->add_option("--checklist", options->checklist, checklistOptionHelp)->type_name("FILE");
  trace->add_option("ACTION", options->actions, "Actions, performed in order (see below)");
  trace->footer(actionHelp);
  trace->callback([options, &exitCode] { exitCode = runTrace(*options); });
}
