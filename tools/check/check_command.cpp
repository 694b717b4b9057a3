// The `check` subcommand: arguments, the files a folder stands for, and the run's exit status.
#include "tools/check/check_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "display/layout.h"
#include "document/checklist_document.h"
#include "tools/authoring/end_of_options.h"
#include "tools/authoring/folder.h"
#include "tools/authoring/source_file.h"
#include "tools/authoring/tool_name.h"
#include "tools/authoring/usage_error.h"
#include "tools/check/check_report.h"
#include "tools/check/checklist_check.h"

namespace {

// The bound is inclusive: 100000 passes parseWidth and 100001 does not. The usage message prints
// the same constant, so the two cannot disagree.
constexpr int32_t widestDisplay = 100000;

// What the command line gave, kept for the callback that runs after parsing.
struct CheckArguments {
  // Filled twice: by the parser with the positionals, then by takeFileOperands, which appends the
  // operands found after the end of options.
  std::vector<std::string> files;
  bool json = false;
  bool notes = false;
  bool strict = false;
  // Kept as text so that parseWidth alone judges it and the message can quote it as typed. The
  // default goes through the same parse.
  std::string width = std::to_string(layoutDisplayWidth);
};

// The whole text must be the number: "640px" stops at the p and is refused, as are an empty text,
// a leading space or plus sign, and a value too large for int32_t. "0" and "-5" parse but fail the
// range, and by then *width has been overwritten, so it is usable only after true.
bool parseWidth(const std::string& text, int32_t* width) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *width);
  return error == std::errc() && stop == end && *width >= 1 && *width <= widestDisplay;
}

// Takes its own copy of the arguments, so the operands appended here do not pile up in the object
// the callback shares. Files are judged before the width, so with both wrong only the file problem
// is told.
int runFromArguments(CheckArguments arguments, const std::vector<std::string>& extras) {
  const std::string problem = takeFileOperands(extras, &arguments.files);
  if (!problem.empty()) {
    return usageError("check", problem);
  }
  CheckRequest request{arguments.files, arguments.json, 0, arguments.notes, arguments.strict};
  if (!parseWidth(arguments.width, &request.displayWidth)) {
    return usageError("check", "--width takes a whole number of pixels from 1 to " +
                                   std::to_string(widestDisplay) + ", not " + arguments.width);
  }
  return runCheck(request, std::cout, std::cerr);
}

// Notes are for an author who asks for them.
void dropNotes(FileCheck* check) {
  auto& diagnostics = check->diagnostics;
  // The findings that stay keep their order. The notes are gone for good, so a caller that needs
  // their number counts them first.
  diagnostics.erase(
      std::remove_if(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& d) { return d.severity == Severity::note; }),
      diagnostics.end());
}

// Shows the command's positionals as required in its usage line: the command checks for them
// itself, so that a missing FILE gets the command's own message and exit status.
class RequiredPositionalsFormatter : public CLI::Formatter {
 public:
  // CLI11 puts an option that is not required in square brackets; this strips one outer pair, so
  // "[FILE]" becomes "FILE". Other text passes unchanged.
  std::string make_option_usage(const CLI::Option* option) const override {
    const std::string usage = CLI::Formatter::make_option_usage(option);
    const bool bracketed = usage.size() > 2 && usage.front() == '[' && usage.back() == ']';
    return bracketed ? usage.substr(1, usage.size() - 2) : usage;
  }
};

}  // namespace

int usageError(const char* subcommand, const std::string& message) {
  return tellUsageError(subcommand, message);
}

void showPositionalsAsRequired(CLI::App& command) {
  command.formatter(std::make_shared<RequiredPositionalsFormatter>());
}

// Returns the problem in words, or an empty string when the list is good. *files may already have
// grown when a problem comes back.
std::string takeFileOperands(const std::vector<std::string>& extras,
                             std::vector<std::string>* files) {
  if (!extras.empty()) {
    return unexpectedArgumentWords(extras.front(), nullptr);
  }
  const std::vector<std::string>& operands = operandsAfterEndOfOptions();
  files->insert(files->end(), operands.begin(), operands.end());
  // Counted over the joined list, so one "-" among the positionals and another among the appended
  // operands make two and are refused.
  if (std::count(files->begin(), files->end(), standardInputName) > 1) {
    return "- (standard input) is given more than once, and it can be read only once";
  }
  if (files->empty()) {
    return "no FILE given";
  }
  return std::string();
}
namespace {

// A run in progress: its settings, where it writes, and all it keeps of the files checked so far.
struct CheckRun {
  // A reference, so the request must outlive the run; runCheck holds both for the same call.
  const CheckRequest& request;
  CheckSettings settings;
  std::ostream& out;
  std::ostream& err;
  // Only gets worse: exitSuccess may become exitFailure, and exitUsage replaces either and is
  // never lowered again.
  int status = exitSuccess;
  // True once a file has got through checkOne without an exception. The JSON printer learns from
  // it whether a record is the first.
  bool anyFile = false;
};

// Checks one file and writes its report at once; only its verdict stays, in the run's status.
void checkOne(const std::string& file, CheckRun* run) {
  FileCheck check;
  try {
    check = checkChecklistFile(file, run->settings);
  } catch (const std::exception& failure) {
    // The file gets no report or JSON record and anyFile stays as it was, but the run goes on to
    // the next file.
    run->err << commandName("check") << ": " << failure.what() << '\n';
    run->status = exitUsage;
    return;
  }
  // Counted before dropNotes removes them. With 3 notes and no --notes, hiddenNotes becomes 3;
  // with --notes it is 0.
  const int notes = check.count(Severity::note);
  if (!run->request.notes) {
    dropNotes(&check);
  }
  check.hiddenNotes = run->request.notes ? 0 : notes;
  const bool fails = check.count(Severity::error) > 0 ||
                     (run->request.strict && check.count(Severity::warning) > 0);
  // A file that could not be opened outranks findings: after an earlier exitFailure the status
  // becomes exitUsage, and a later file with errors leaves it there.
  if (!check.opened) {
    run->err << commandName("check") << ": " << check.failure << '\n';
    run->status = exitUsage;
  } else if (fails && run->status == exitSuccess) {
    run->status = exitFailure;
  }
  // JSON gets a record even for a file that did not open; the text form has only the line on err.
  if (run->request.json) {
    printCheckJsonFile(check, !run->anyFile, run->out);
  } else if (check.opened) {
    printCheckText(check, run->out);
  }
  run->anyFile = true;
  run->out.flush();  // a reader (a pipe, an editor) has each file's report as soon as it is known
}

// A folder stands for its checklists, in name order: only their names are kept meanwhile.
void checkFolder(const std::string& folder, CheckRun* run) {
  std::vector<std::string> inFolder;
  std::string reason;
  if (!listChecklistsIn(folder, &inFolder, &reason)) {
    run->err << commandName("check") << ": cannot open " << folder << ": " << reason << '\n';
    run->status = exitUsage;
    return;
  }
  if (inFolder.empty()) {
    run->err << commandName("check") << ": the folder " << folder << " holds no .txt file\n";
    run->status = exitUsage;
  }
  // Each name goes straight to checkOne, so folders inside this one are not searched.
  for (const std::string& file : inFolder) {
    checkOne(file, run);
  }
}

}  // namespace

int runCheck(const CheckRequest& request, std::ostream& out, std::ostream& err) {
  // Asked before createDocumentStorage, so that the end of the run releases only storage this call
  // made and leaves a caller's document in place.
  const bool storageWasThere = checklistDocument.text != nullptr;
  if (!createDocumentStorage()) {
    err << commandName("check") << ": no memory for the checklist document\n";
    return exitUsage;
  }
  CheckRun run{request, CheckSettings{request.displayWidth}, out, err};
  if (request.json) {
    beginCheckJson(run.settings, out);
  }
  for (const std::string& argument : request.files) {
    if (isFolder(argument)) {
      checkFolder(argument, &run);
    } else {
      checkOne(argument, &run);
    }
  }
  if (request.json) {
    // Comes after the loop because only then is the status final. Unreadable files do not return
    // early, so the document is still closed.
    endCheckJson(run.status, run.anyFile, out);
  }
  if (!storageWasThere) {
    releaseDocumentStorage();
  }
  return run.status;
}

// exitCode is captured by reference and written when the callback runs, so it must live until
// parsing is done.
void addCheckCommand(CLI::App& app, int& exitCode) {
  CLI::App* command =
      app.add_subcommand("check", "Tell a checklist author what the module will make of a file");
  command->footer(
      "Reads each FILE once with the module's own loader and prints its diagnostics as\n"
      "FILE:LINE: error|warning|note: message (FILE:LINE:COLUMN: where it points at a\n"
      "character), then its figures and sections. A finding that fix acts on is told in fix's\n"
      "words, at fix's place. Errors make the\n"
      "module refuse the file; warnings change what the pilot sees; notes (with --notes) tell\n"
      "what is never shown. A FOLDER stands for each of its *.txt files (.txt or .TXT, in any\n"
      "case); - reads standard input. A FIFO or device is refused: give it on standard input.\n"
      "A FILE ending in .cfg is a settings file (Checklist\\Tarnwick.cfg): each line the module\n"
      "ignores is an error, and the summary gives the settings it applies.\n"
      "Only the first " +
      std::to_string(checkReadLimit / 1024) + " KiB are read, far more than the module takes. " +
      "At most " + std::to_string(copiesPerKind) +
      " copies of one\n"
      "pitfall are told per file, then how many more. Exit status: " +
      std::to_string(exitSuccess) + " when no file has an error,\n" + std::to_string(exitFailure) +
      " when one has (or, with --strict, a warning), " + std::to_string(exitUsage) +
      " for bad arguments or a file or folder\n"
      "that cannot be read.");
  // The options write into this object during parsing, after this function has returned; the
  // callback's copy of the pointer keeps it alive.
  auto arguments = std::make_shared<CheckArguments>();
  command->add_flag("--json", arguments->json,
                    "Write one JSON document for the whole run, each file's record as it is "
                    "checked");
  command->add_flag("--notes", arguments->notes, "Tell the notes too: what is never shown");
  command->add_flag("--strict", arguments->strict,
                    "Exit " + std::to_string(exitFailure) + " for a warning too, as for an error");
  command
      ->add_option("--width", arguments->width,
                   "Width of the display in pixels, " + std::to_string(displayCellWidth) +
                       " pixels a character from x = " + std::to_string(textLeft) + " (default " +
                       std::to_string(layoutDisplayWidth) + ")")
      ->type_name("PIXELS");
  command->add_option("FILE", arguments->files, "Checklist files or folders to check")
      ->type_name("FILE");
  showPositionalsAsRequired(*command);
  // Bad arguments are this command's to report, with its own exit status.
  command->allow_extras();
  // remaining() holds the words that matched no option, let through by allow_extras;
  // takeFileOperands refuses the first of them.
  command->callback([command, arguments, &exitCode] {
    exitCode = runFromArguments(*arguments, command->remaining());
  });
}
