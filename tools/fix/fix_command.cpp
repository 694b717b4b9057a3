// The `fix` subcommand: arguments, reading each file once, and writing it back whole or not at all.
#include "tools/fix/fix_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>

#include "document/checklist_document.h"
#include "tools/authoring/replace_file.h"
#include "tools/authoring/source_file.h"
#include "tools/authoring/tool_name.h"
#include "tools/check/check_command.h"
#include "tools/check/checklist_check.h"
#include "tools/check/message_texts.h"
#include "tools/check/settings_check.h"
#include "tools/fix/checklist_fix.h"

namespace {

struct FixArguments {
  std::vector<std::string> files;
  std::string output;
  bool dryRun = false;
  bool transliterate = false;
  bool anyName = false;
};

int runFromArguments(FixArguments arguments, const std::vector<std::string>& extras) {
  const std::string problem = takeFileOperands(extras, &arguments.files);
  if (!problem.empty()) {
    return usageError("fix", problem);
  }
  if (!arguments.output.empty() && arguments.files.size() > 1) {
    return usageError(
        "fix", "-o takes the result of one FILE, not of " + std::to_string(arguments.files.size()));
  }
  return runFix(FixRequest{arguments.files, arguments.output, arguments.dryRun,
                           arguments.transliterate, arguments.anyName},
                std::cout, std::cerr);
}

// FILE:LINE[:COLUMN]: VERB: MESSAGE, a line for each change.
void printChanges(const std::string& file, const std::vector<FixChange>& changes, const char* verb,
                  std::ostream& out) {
  for (const FixChange& change : changes) {
    out << file << ':' << placeOf(change.line, change.column) << ": " << verb << ": "
        << change.message << '\n';
  }
}

// Replaces `target` with `fixed`. Rewriting the file it read (`read`), it replaces nothing when
// another program changed the file meanwhile: its edit is kept, fix's is not written.
bool writeFixed(const std::string& target, const std::string* read, const std::string& fixed,
                uint32_t* otherNames, std::string* reason) {
  Replacement replacement;
  if (!beginReplacement(target, &replacement, reason)) {
    return false;
  }
  *otherNames = replacement.linkCount > 1 ? replacement.linkCount - 1 : 0;
  if (read != nullptr) {
    replacement.mustBeUnchanged = true;
    replacement.bytesRead = *read;
  }
  if (!writeReplacement(&replacement, fixed.data(), fixed.size(), reason)) {
    abandonReplacement(&replacement);
    return false;
  }
  return commitReplacement(&replacement, reason);
}

// A checklist is named NAME.txt, in any case: a file rewritten in place under another name is
// taken for something else (a script, a configuration) unless the author asks.
bool namedAsChecklist(const std::string& file) {
  if (file.size() < 4) {
    return false;
  }
  std::string end = file.substr(file.size() - 4);
  for (char& c : end) {
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return end == ".txt";
}

// A fix refused for a character it cannot write: every change is told, so that one fix run shows
// all there is to do, then each refused character (at most a kind's copies); nothing is written.
int tellRefusedFix(const std::string& file, const FixResult& result, std::ostream& out,
                   std::ostream& err) {
  printChanges(file, result.changes, "would fix", out);
  const size_t told = std::min(result.refusals.size(), size_t{copiesPerKind});
  for (size_t k = 0; k < told; ++k) {
    const FixRefusal& refusal = result.refusals[k];
    err << file << ':' << placeOf(refusal.line, refusal.column) << ": error: " << refusal.message
        << '\n';
  }
  if (told < result.refusals.size()) {
    err << file << ':' << result.refusals[told].line << ": error: "
        << words(Text::moreRefusedCharacters, {std::to_string(result.refusals.size() - told),
                                               std::to_string(result.refusals[told].line)})
        << '\n';
  }
  err << commandName("fix") << ": " << words(Text::leftAsItIs, {file}) << '\n';
  return exitFailure;
}

// Writes the fixed text to `target` (in place when `readBytes`, the bytes read, are given) and
// tells the changes only once they are on disk: a failed write fixed nothing.
int writeAndTell(const std::string& file, const std::string& target, const std::string* readBytes,
                 const FixResult& result, std::ostream& out, std::ostream& err) {
  uint32_t otherNames = 0;
  std::string reason;
  if (!writeFixed(target, readBytes, result.bytes, &otherNames, &reason)) {
    err << commandName("fix") << ": " << reason << "; " << target << " left as it was\n";
    return exitUsage;
  }
  printChanges(file, result.changes, "fixed", out);
  if (otherNames > 0) {
    out << target << ": now a file of its own; its " << otherNames << " other name"
        << (otherNames == 1 ? " (a hard link) keeps" : "s (hard links) keep") << " the old text\n";
  }
  if (target != file) {
    out << file << ": written to " << target << '\n';
  }
  return exitSuccess;
}

// Reads, fixes and writes one file; gives its exit status.
int fixFile(const std::string& file, const FixRequest& request, std::ostream& out,
            std::ostream& err) {
  if (file == standardInputName || namesStandardInput(file)) {
    err << commandName("fix")
        << ": fix rewrites files, and standard input is none: name the file\n";
    return exitUsage;
  }
  // The settings file is no checklist: its lines are the pilot's to write, and check tells which
  // of them the module ignores.
  if (isSettingsFilePath(file)) {
    err << commandName("fix") << ": " << words(Text::settingsFileLeftAsItIs, {file}) << '\n';
    return exitFailure;
  }
  // Written in place, the file read is the one at the end of its links, each link judged first.
  std::string sourcePath = file;
  std::string reason;
  if (request.output.empty() && !findReplacedFile(file, &sourcePath, &reason)) {
    err << commandName("fix") << ": " << reason << "; " << file << " left as it is\n";
    return exitUsage;
  }
  const SourceFile source = readSourceFile(sourcePath, checkReadLimit);
  if (source.status != SourceStatus::read) {
    err << commandName("fix") << ": cannot read " << file << ": " << source.reason << '\n';
    return exitUsage;
  }
  if (source.cut) {
    err << commandName("fix") << ": " << file << " is larger than " << checkReadLimit
        << " bytes, far more than the module loads: left as it is\n";
    return exitUsage;
  }
  const FixResult result = fixChecklist(source.bytes, request.transliterate);
  if (result.refused) {
    return tellRefusedFix(file, result, out, err);
  }
  if (request.output.empty() && !request.anyName && !namedAsChecklist(file)) {
    err << commandName("fix") << ": " << words(Text::refusedName, {file}) << '\n';
    err << commandName("fix") << ": " << words(Text::leftAsItIs, {file}) << '\n';
    return exitFailure;
  }
  const std::string target = request.output.empty() ? file : request.output;
  if (request.dryRun) {
    printChanges(file, result.changes, "would fix", out);
    out << file << ": " << (result.changes.empty() ? "nothing to fix" : "nothing written")
        << " (--dry-run)\n";
    return exitSuccess;
  }
  // An unchanged file is not touched; an output named with -o is always written.
  if (result.changes.empty() && request.output.empty()) {
    out << file << ": nothing to fix\n";
    return exitSuccess;
  }
  return writeAndTell(file, target, request.output.empty() ? &source.bytes : nullptr, result, out,
                      err);
}

}  // namespace

int runFix(const FixRequest& request, std::ostream& out, std::ostream& err) {
  // Must be read before createDocumentStorage, after which storage made here could not be told
  // from storage the caller already had.
  const bool storageWasThere = checklistDocument.text != nullptr;
  if (!createDocumentStorage()) {
    err << commandName("fix") << ": no memory for the checklist document\n";
    return exitUsage;
  }
  int status = exitSuccess;
  for (const std::string& file : request.files) {
    // A file that fails does not stop those after it. The numerically largest status is kept, so a
    // later success cannot hide an earlier failure.
    status = std::max(status, fixFile(file, request, out, err));
  }
  // Storage that existed before the call stays for its owner; only what this call created is
  // released.
  if (!storageWasThere) {
    releaseDocumentStorage();
  }
  return status;
}

void addFixCommand(CLI::App& app, int& exitCode) {
  CLI::App* command = app.add_subcommand(
      "fix", "Rewrite checklist files into the form the cockpit wants, where a fix is mechanical");
  command->footer(
      "Converts a UTF-8 or UTF-16 file (Notepad's \"Unicode\") to Windows-1252, the code page\n"
      "the cockpit draws in (a character\n"
      "Windows-1252 lacks is refused with its line and column, unless --translit writes its\n"
      "likeness from the tools' own table, \"->\" for an arrow say, \"?\" for one the table\n"
      "lacks, the same on every system: every other change is still listed, and nothing is\n"
      "written), removes a UTF-8 byte order mark, makes every line end CR LF, makes a colour\n"
      "code that is one but for its case upper-case, and removes the final line end that makes\n"
      "an empty last item; each is told in check's words, at check's place.\n"
      "Writes the file whole or not at all (a temporary file beside it, then a rename),\n"
      "then prints each change as FILE:LINE: fixed: ... (with --dry-run FILE:LINE: would\n"
      "fix: ...; a write that fails prints none). Only a text file that holds a marker line\n"
      "is rewritten: one with a NUL or another control byte, a script (a first line that\n"
      "begins with #!), one without an underscore after its heading, and, unless --any-name,\n"
      "one whose name does not end in .txt (in any case), is refused and left as it is.\n"
      "A symbolic link is followed (its target is rewritten and the link kept) only when it\n"
      "is your own or root's (on Windows, a symbolic link or junction of your own, an\n"
      "administrator's or SYSTEM's), every link on the way included: another user's link,\n"
      "which could aim fix at any file you may write, is refused, and so is a link whose\n"
      "owner cannot be read. The new file keeps the old one's\n"
      "owner, group, mode, access control list and extended attributes, or the fix is\n"
      "refused. A file that another program changes while fix works on it (an editor's save,\n"
      "an append) is left with that change, and fix says so. A hard link's other names keep\n"
      "the old text, since the new file is renamed over FILE, and fix says so.\n"
      "FILE and -o OUT must be regular files (or, for OUT, missing): a folder, a device or a\n"
      "FIFO is refused.\n"
      "The temporary file is removed when fix fails or is ended by a signal it can catch.\n"
      "Exit status: " +
      std::to_string(exitSuccess) + " fixed or nothing to fix, " + std::to_string(exitFailure) +
      " a file holds what cannot be fixed or is no\n"
      "checklist (it is left as it is), " +
      std::to_string(exitUsage) +
      " bad arguments or a file that cannot be read or\n"
      "written.");
  auto arguments = std::make_shared<FixArguments>();
  command->add_flag("--dry-run", arguments->dryRun, "List what would change; write nothing");
  command->add_option("-o,--output", arguments->output, "Write the result here, not over FILE")
      ->type_name("OUT");
  command->add_flag("--translit", arguments->transliterate,
                    "Write a likeness for a character Windows-1252 lacks (check names it)");
  command->add_flag("--any-name", arguments->anyName,
                    "Rewrite in place a FILE whose name does not end in .txt");
  command->add_option("FILE", arguments->files, "Checklist files to fix")->type_name("FILE");
  showPositionalsAsRequired(*command);
  // Bad arguments are this command's to report, with its own exit status.
  command->allow_extras();
  command->callback([command, arguments, &exitCode] {
    exitCode = runFromArguments(*arguments, command->remaining());
  });
}
