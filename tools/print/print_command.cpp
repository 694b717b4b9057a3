// The `print` subcommand: arguments, reading the checklist once with the module's own loader, and
// the PDF written whole or not at all.
#include "tools/print/print_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>

#include "document/checklist_document.h"
#include "sim/kernel/exit_codes.h"
#include "tools/authoring/source_file.h"
#include "tools/check/check_command.h"
#include "tools/check/checklist_check.h"
#include "tools/check/load_verdict.h"
#include "tools/print/file_checksum.h"
#include "tools/print/kneeboard_pdf.h"

namespace {

// Turns one checklist into a PDF and reports the result as an exit status. CLI11 fills a
// PrintArguments held by shared pointer, and the subcommand's callback hands a copy to
// runFromArguments, which settles on a single file and calls runPrint. That makes sure the
// document storage exists around printLoaded, which checks the paper, the output path and the font
// before it reads the checklist, and writes the PDF last. The sections are fetched without
// arguments, so they can be asked for only after the checklist has been loaded.
struct PrintArguments {
  std::vector<std::string> files;
  PrintRequest request;
};

// Hands `status` back unchanged, so that a caller can tell the message and leave in one return
// statement.
int fail(const std::string& message, int status) {
  std::cerr << "tarnwick print: " << message << '\n';
  return status;
}

// Whether writing `output` would replace the checklist itself.
bool namesSameFile(const std::string& file, const std::string& output) {
  // The files themselves are compared, not their spelling, so "list.txt" and "./list.txt" match,
  // as does a link to the checklist. An output that does not exist yet gives false, which lets a
  // new PDF be written.
  std::error_code failure;
  return std::filesystem::equivalent(file, output, failure) && !failure;
}

// The checklist loaded as the module loads it, into the kneeboard; the exit status when it cannot
// be, with its message told.
int readKneeboard(const std::string& file, KneeboardDocument* document) {
  if (file == standardInputName || namesStandardInput(file)) {
    return fail(
        "print needs a checklist file, whose name and checksum go on every page, not "
        "standard input",
        exitUsage);
  }
  // These bytes serve both the load and the checksum, so the SHA-256 on the pages describes what
  // was loaded even if the file changes on disk meanwhile.
  const SourceFile source = readSourceFile(file, checkReadLimit);
  if (source.status != SourceStatus::read) {
    return fail("cannot read " + file + ": " + source.reason, exitUsage);
  }
  // A cut read still has the status `read`, so it needs its own test; without it the beginning of
  // the file would be checked and hashed as if it were the whole.
  if (source.cut) {
    return fail(file + " is larger than " + std::to_string(checkReadLimit) +
                    " bytes, far more than the module loads",
                exitUsage);
  }
  const FileCheck check = checkChecklistBytes(file, source.bytes, false, CheckSettings{});
  // A refused checklist gives exitFailure, while one that could not be read gives exitUsage above.
  if (check.outcome != LoadOutcome::loaded) {
    return fail(file + ": the module refuses this file: " + loadOutcomeWords(check.outcome) +
                    "; `tarnwick check " + file + "` says why",
                exitFailure);
  }
  // `document` is filled only past every refusal, so a failed call leaves it as it was.
  document->fileName = std::filesystem::path(file).filename().string();
  document->checksum = sha256Hex(source.bytes);
  document->sections = kneeboardSections();
  return exitSuccess;
}

int printLoaded(const PrintRequest& request) {
  const Paper* paper = paperNamed(request.paper);
  if (paper == nullptr) {
    return usageError("print", "--paper takes " + paperNames() + ", not '" + request.paper + "'");
  }
  const std::string output =
      request.output.empty() ? defaultPrintOutput(request.file) : request.output;
  // The default name can collide too: printing "mylist.pdf" from the current folder gives
  // "mylist.pdf" as the output.
  if (namesSameFile(request.file, output)) {
    return usageError("print", "the PDF " + output + " would replace the checklist itself");
  }
  std::string error;
  const std::string fontPath = request.font.empty() ? defaultPrintFontPath() : request.font;
  const std::shared_ptr<PrintFont> font = openPrintFont(fontPath, &error);
  // The advice on installing a font is added only when the default was tried; a font the user
  // named gets the plain reason.
  if (!font) {
    return fail(error + (request.font.empty() ? " (install fonts-dejavu-core, or name a font "
                                                "with --font)"
                                              : ""),
                exitFailure);
  }
  KneeboardDocument document;
  const int status = readKneeboard(request.file, &document);
  if (status != exitSuccess) {
    return status;
  }
  int pages = 0;
  if (!writeKneeboardPdf(output, output, document, *paper, *font, &pages, &error)) {
    return fail(error, exitFailure);
  }
  std::cout << request.file << ": " << document.sections.size()
            << (document.sections.size() == 1 ? " section" : " sections") << " on " << pages
            << (pages == 1 ? " page" : " pages") << " of " << paper->name << ", written to "
            << output << '\n';
  return exitSuccess;
}

// Takes its own copy of the arguments, so adding the operands from `extras` leaves the structure
// bound to the options unchanged.
int runFromArguments(PrintArguments arguments, const std::vector<std::string>& extras) {
  const std::string problem = takeFileOperands(extras, &arguments.files);
  if (!problem.empty()) {
    return usageError("print", problem);
  }
  if (arguments.files.size() > 1) {
    return usageError("print",
                      "print takes one FILE, not " + std::to_string(arguments.files.size()));
  }
  // front() needs an entry, and the test above rules out only two or more, so an empty list has to
  // come back from takeFileOperands as a problem.
  arguments.request.file = arguments.files.front();
  return runPrint(arguments.request);
}

// The statuses and the size limit are built in from the constants the code uses, so the help
// follows when they change.
std::string printHelp() {
  return "Writes the whole checklist as the pilot meets it, section after section, as a PDF to\n"
         "print for a kneeboard: each section's heading and its items, each with a box to tick,\n"
         "a colour-coded item on its background colour (its text in black or white where its\n"
         "own colour would not read on paper), every section on one page where it fits there,\n"
         "and the file's name, its SHA-256 and the page number at the foot of every page. The\n"
         "file is read once, as the module reads it: its bytes above 0x7F are Windows-1252\n"
         "text, and a control byte is shown as \\xNN. Without -o the PDF is FILE's name with\n"
         "the extension .pdf, in the current folder. It is written under a temporary name\n"
         "beside its place and renamed into it, so a failed write leaves an earlier file as it\n"
         "was; only a regular file is replaced (a symbolic link's target, keeping its owner\n"
         "and mode), never a folder, a device or a FIFO, nor the checklist itself.\n"
         "Exit status: " +
         std::to_string(exitSuccess) + " written; " + std::to_string(exitFailure) +
         " the module refuses the file, the font cannot be read or the PDF\n"
         "cannot be written; " +
         std::to_string(exitUsage) +
         " a bad argument, or a checklist that cannot be read (missing, no\n"
         "regular file, standard input, larger than " +
         std::to_string(checkReadLimit) + " bytes).";
}

}  // namespace

// Only the last extension is replaced and the folder is dropped: "lists/a.b.txt" gives "a.b.pdf",
// and "mylist" gives "mylist.pdf".
std::string defaultPrintOutput(const std::string& file) {
  return std::filesystem::path(file).filename().replace_extension(".pdf").string();
}

int runPrint(const PrintRequest& request) {
  // Noted before the storage is created, since afterwards it could not be told whether a caller
  // already held it. Only storage this call brought into being is released at the end.
  const bool storageWasThere = checklistDocument.text != nullptr;
  if (!createDocumentStorage()) {
    return fail("no memory for the checklist document", exitUsage);
  }
  // The status is kept rather than returned at once, so the release below follows every early
  // return inside printLoaded.
  const int status = printLoaded(request);
  if (!storageWasThere) {
    releaseDocumentStorage();
  }
  return status;
}

void addPrintCommand(CLI::App& app, int& exitCode) {
  CLI::App* command =
      app.add_subcommand("print", "Write a checklist as a kneeboard to print, a PDF");
  command->footer(printHelp());
  // The options keep references to these members and write to them during parsing, after this
  // function has returned; the callback's copy of the pointer keeps them alive until then.
  auto arguments = std::make_shared<PrintArguments>();
  command
      ->add_option("-o,--output", arguments->request.output,
                   "The PDF to write (default: FILE's name with .pdf, in the current folder)")
      ->type_name("FILE.pdf");
  command->add_option("--paper", arguments->request.paper, "The paper: " + paperNames())
      ->type_name("SIZE")
      ->capture_default_str();
  command
      ->add_option("--font", arguments->request.font,
                   std::string("A scalable font file, read with FreeType (default: ") +
                       defaultPrintFontPath() + ")")
      ->type_name("FILE");
  // Bound to a list so that a second file is collected and runFromArguments can report the count
  // in its own words.
  command->add_option("FILE", arguments->files, "The checklist to print")->type_name("FILE");
  showPositionalsAsRequired(*command);
  // Bad arguments are this command's to report, with its own exit status.
  command->allow_extras();
  // Runs during app.parse, so `exitCode`, captured by reference, must outlive the parsing.
  // remaining() holds the words that matched no option or operand.
  command->callback([command, arguments, &exitCode] {
    exitCode = runFromArguments(*arguments, command->remaining());
  });
}
