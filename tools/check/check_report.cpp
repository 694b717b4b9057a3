// Writing a check's result as lines for an author or as one JSON document.
#include "tools/check/check_report.h"

#include <nlohmann/json.hpp>

#include "tools/authoring/text_encoding.h"
#include "tools/check/load_verdict.h"
#include "tools/check/message_texts.h"
#include "tools/check/settings_check.h"

namespace {

// Only exactly 1 takes the singular form, so a count of 0 reads "0 lines".
std::string plural(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string figures(const FileCheck& check) {
  // Each marker line starts a section only in a file that loads; for a refused file the same
  // number is told as marker lines.
  const bool loaded = check.outcome == LoadOutcome::loaded;
  // Past the read limit the figures count only the bytes that were read.
  const std::string atLeast = check.cut ? "at least " : "";
  std::string text =
      words(Text::figures, {atLeast + plural(check.storedLines, "line", "lines"),
                            atLeast + plural(check.storedCharacters, "character", "characters"),
                            atLeast + plural(check.markerLines, loaded ? "section" : "marker line",
                                             loaded ? "sections" : "marker lines")});
  // count() adds the `more` of a collapsed entry, so these totals can exceed the number of
  // diagnostic lines printed: three copies and a line with more = 7 give 10.
  text += "; " + plural(check.count(Severity::error), "error", "errors") + ", " +
          plural(check.count(Severity::warning), "warning", "warnings") + ", ";
  text += check.hiddenNotes > 0
              ? plural(check.hiddenNotes, "note", "notes") + " (--notes shows them)"
              : plural(check.count(Severity::note), "note", "notes");
  if (check.cut) {
    text += "; reading stopped after " + std::to_string(checkReadLimit) + " bytes";
  }
  return text;
}

nlohmann::json diagnosticsJson(const FileCheck& check) {
  nlohmann::json diagnostics = nlohmann::json::array();
  for (const Diagnostic& diagnostic : check.diagnostics) {
    nlohmann::json entry = {{"line", diagnostic.line},
                            {"severity", severityName(diagnostic.severity)},
                            {"kind", diagnostic.kind},
                            {"message", diagnostic.message}};
    // Both optional keys are left out when zero, so a reader must take a missing "more" as an
    // entry that stands for itself alone.
    if (diagnostic.more > 0) {
      entry["more"] = diagnostic.more;
    }
    // Columns start at 1; 0 means that the finding has no column to point at.
    if (diagnostic.column > 0) {
      entry["column"] = diagnostic.column;
    }
    diagnostics.push_back(entry);
  }
  return diagnostics;
}

// A settings file: the settings the module applies and every line it ignores.
nlohmann::json settingsJson(const FileCheck& check, nlohmann::json file) {
  // This key is written for settings files alone, so its presence tells a reader which shape the
  // record has.
  file["settingsFile"] = true;
  file["settings"] = nlohmann::json::object();
  for (const SettingRow& row : settingRows) {
    // row.field is a pointer to a member of check.settings, so a new row in settingRows is written
    // here without further code.
    file["settings"][row.key] = check.settings.*row.field ? row.onValue : settingOffValue;
  }
  file["diagnostics"] = diagnosticsJson(check);
  file["errors"] = check.count(Severity::error);
  file["warnings"] = check.count(Severity::warning);
  file["notes"] = check.count(Severity::note);
  file["readStopped"] = check.cut;
  return file;
}

// The record has one of three shapes: a file that was not opened has two keys only, a settings
// file goes on in settingsJson, and a checklist gets the rest here.
nlohmann::json fileJson(const FileCheck& check) {
  nlohmann::json file = {{"file", check.file}, {"opened", check.opened}};
  if (!check.opened) {
    return file;
  }
  if (check.settingsFile) {
    return settingsJson(check, file);
  }
  file["loaded"] = check.outcome == LoadOutcome::loaded;
  file["outcome"] = outcomeName(check.outcome);
  file["storedLines"] = check.storedLines;
  file["storedCharacters"] = check.storedCharacters;
  file["markerLines"] = check.markerLines;
  file["sections"] = nlohmann::json::array();
  for (const SectionSummary& section : check.sections) {
    file["sections"].push_back(
        {{"number", section.number},
         {"line", section.fileLine},
         {"heading", windows1252AsUtf8(section.heading.data(), section.heading.size())},
         {"items", section.items},
         {"pages", section.pages}});
  }
  file["diagnostics"] = diagnosticsJson(check);
  file["errors"] = check.count(Severity::error);
  file["warnings"] = check.count(Severity::warning);
  // Notes kept out of the diagnostics array still count: with none listed and hiddenNotes at 3,
  // the total is 3.
  file["notes"] = check.count(Severity::note) + check.hiddenNotes;
  file["readStopped"] = check.cut;
  return file;
}

}  // namespace

void printCheckText(const FileCheck& check, std::ostream& out) {
  for (const Diagnostic& diagnostic : check.diagnostics) {
    out << check.file << ':' << placeOf(diagnostic.line, diagnostic.column) << ": "
        << severityName(diagnostic.severity) << ": " << diagnostic.message << '\n';
  }
  // This comes before the look at the outcome because checkChecklistFile sends settings files to
  // checkSettingsBytes, not through the checklist loader.
  if (check.settingsFile) {
    out << check.file << ": " << settingsFigures(check) << '\n';
    return;
  }
  // A refused file has no sections to list, since they are summarised only after a successful
  // load.
  if (check.outcome != LoadOutcome::loaded) {
    out << check.file << ": the module refuses this file (" << loadOutcomeWords(check.outcome)
        << "): " << figures(check) << '\n';
    return;
  }
  out << check.file << ": " << figures(check) << '\n';
  for (const SectionSummary& section : check.sections) {
    // Quoting writes control bytes as \x and two hex digits, so a heading cannot break the line.
    out << "  section " << section.number << " at line " << section.fileLine << ": "
        << quotedFileText(section.heading.data(), static_cast<int32_t>(section.heading.size()))
        << ", " << plural(section.items, "item", "items") << ", "
        << plural(section.pages, "page", "pages") << '\n';
  }
}

// Leaves the array open without a line end; the output is valid JSON only once printCheckJsonFile
// has run for each record and endCheckJson has closed it.
void beginCheckJson(const CheckSettings& settings, std::ostream& out) {
  out << "{\n  \"displayWidth\": " << settings.displayWidth << ",\n  \"files\": [";
}

void printCheckJsonFile(const FileCheck& check, bool first, std::ostream& out) {
  // File names are the user's bytes and need not be UTF-8.
  const std::string record =
      fileJson(check).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  // The comma goes before a record, not after it, so the caller need not know which file is the
  // last; `first` must be true for the first record written and false afterwards.
  out << (first ? "\n    " : ",\n    ");
  // JSON escapes line feeds inside strings, so each raw one here is layout and the added spaces
  // cannot change a value.
  for (const char c : record) {
    out << c;
    if (c == '\n') {
      out << "    ";  // the record's lines, indented as the document's array holds them
    }
  }
}

void endCheckJson(int exitStatus, bool anyFile, std::ostream& out) {
  // Without any file the bracket closes at once, giving "files": [].
  out << (anyFile ? "\n  ],\n" : "],\n") << "  \"exitStatus\": " << exitStatus << "\n}\n";
}
