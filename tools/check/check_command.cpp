// `tarnwick check`: its options, its files and its exit status.
#include "tools/check/check_command.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "document/checklist_document.h"
#include "tools/check/check_report.h"
#include "tools/check/checklist_check.h"

namespace {

constexpr int32_t widestDisplay = 100000;

// What the command line gave, kept for the callback that runs after parsing.
struct CheckArguments {
  std::vector<std::string> files;
  bool json = false;
  std::string width = "256";
};

bool parseWidth(const std::string& text, int32_t* width) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *width);
  return error == std::errc() && stop == end && *width >= 1 && *width <= widestDisplay;
}

int usageError(const std::string& message) {
  std::cerr << "tarnwick check: " << message << " (see tarnwick check --help)\n";
  return checkUsageError;
}

int runFromArguments(const CheckArguments& arguments, const std::vector<std::string>& unknown) {
  if (!unknown.empty()) {
    return usageError("unknown argument " + unknown.front());
  }
  if (arguments.files.empty()) {
    return usageError("no FILE given");
  }
  CheckRequest request{arguments.files, arguments.json, 0};
  if (!parseWidth(arguments.width, &request.displayWidth)) {
    return usageError("--width takes a whole number of pixels from 1 to " +
                      std::to_string(widestDisplay) + ", not " + arguments.width);
  }
  return runCheck(request, std::cout, std::cerr);
}

}  // namespace

int runCheck(const CheckRequest& request, std::ostream& out, std::ostream& err) {
  const bool storageWasThere = checklistDocument.text != nullptr;
  if (!createDocumentStorage()) {
    err << "tarnwick check: no memory for the checklist document\n";
    return checkUsageError;
  }
  const CheckSettings settings{request.displayWidth};
  std::vector<FileCheck> checks;
  int status = checkClean;
  for (const std::string& file : request.files) {
    try {
      checks.push_back(checkChecklistFile(file, settings));
    } catch (const std::runtime_error& failure) {
      err << "tarnwick check: " << failure.what() << '\n';
      status = checkUsageError;
      continue;
    }
    const FileCheck& check = checks.back();
    if (!check.opened) {
      err << "tarnwick check: cannot open " << file << '\n';
      status = checkUsageError;
    } else if (check.count(Severity::error) > 0 && status == checkClean) {
      status = checkFoundErrors;
    }
  }
  if (request.json) {
    printCheckJson(checks, settings, status, out);
  } else {
    for (const FileCheck& check : checks) {
      if (check.opened) {
        printCheckText(check, out);
      }
    }
  }
  if (!storageWasThere) {
    releaseDocumentStorage();
  }
  return status;
}

void addCheckCommand(CLI::App& app, int& exitCode) {
  CLI::App* command =
      app.add_subcommand("check", "Tell a checklist author what the module will make of a file");
  command->footer(
      "Reads each FILE with the module's own loader and prints its diagnostics as\n"
      "FILE:LINE: error|warning|note: message, then its figures and sections. Errors make the\n"
      "module refuse the file; warnings change what the pilot sees; notes tell what is never\n"
      "shown. Exit status: 0 when no file has an error, 1 when one has, 2 for bad arguments\n"
      "or a file that cannot be opened.");
  auto arguments = std::make_shared<CheckArguments>();
  command->add_flag("--json", arguments->json, "Write one JSON document for the whole run");
  command
      ->add_option("--width", arguments->width,
                   "Width of the display in pixels, 7 pixels a character from x = 3 (default 256)")
      ->type_name("PIXELS");
  command->add_option("FILE", arguments->files, "Checklist files to check")->type_name("FILE");
  // Bad arguments are this command's to report, with its own exit status.
  command->allow_extras();
  command->callback([command, arguments, &exitCode] {
    exitCode = runFromArguments(*arguments, command->remaining());
  });
}
