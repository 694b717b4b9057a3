// The report of `tarnwick check`: diagnostics as text or as JSON.
#include "tools/check/check_report.h"

#include <nlohmann/json.hpp>

namespace {

std::string plural(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A checklist is 8-bit text with no stated character set; read as Latin-1 every byte keeps a
// character of its own in the JSON document.
std::string latin1ToUtf8(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

std::string figures(const FileCheck& check) {
  const bool loaded = check.outcome == LoadOutcome::loaded;
  std::string text = plural(check.storedLines, "stored line", "stored lines") + ", " +
                     plural(check.storedCharacters, "character", "characters") +
                     " of stored text, " +
                     plural(check.markerLines, loaded ? "section" : "marker line",
                            loaded ? "sections" : "marker lines");
  return text + "; " + plural(check.count(Severity::error), "error", "errors") + ", " +
         plural(check.count(Severity::warning), "warning", "warnings") + ", " +
         plural(check.count(Severity::note), "note", "notes");
}

nlohmann::json fileJson(const FileCheck& check) {
  nlohmann::json file = {{"file", check.file}, {"opened", check.opened}};
  if (!check.opened) {
    return file;
  }
  file["loaded"] = check.outcome == LoadOutcome::loaded;
  file["outcome"] = outcomeName(check.outcome);
  file["storedLines"] = check.storedLines;
  file["storedCharacters"] = check.storedCharacters;
  file["markerLines"] = check.markerLines;
  file["sections"] = nlohmann::json::array();
  for (const SectionSummary& section : check.sections) {
    file["sections"].push_back({{"number", section.number},
                                {"line", section.fileLine},
                                {"heading", latin1ToUtf8(section.heading)},
                                {"items", section.items},
                                {"pages", section.pages}});
  }
  file["diagnostics"] = nlohmann::json::array();
  for (const Diagnostic& diagnostic : check.diagnostics) {
    file["diagnostics"].push_back({{"line", diagnostic.line},
                                   {"severity", severityName(diagnostic.severity)},
                                   {"message", latin1ToUtf8(diagnostic.message)}});
  }
  file["errors"] = check.count(Severity::error);
  file["warnings"] = check.count(Severity::warning);
  file["notes"] = check.count(Severity::note);
  return file;
}

}  // namespace

void printCheckText(const FileCheck& check, std::ostream& out) {
  for (const Diagnostic& diagnostic : check.diagnostics) {
    out << check.file << ':' << diagnostic.line << ": " << severityName(diagnostic.severity) << ": "
        << diagnostic.message << '\n';
  }
  if (check.outcome != LoadOutcome::loaded) {
    out << check.file << ": the module refuses this file (" << outcomeName(check.outcome)
        << "): " << figures(check) << '\n';
    return;
  }
  out << check.file << ": " << figures(check) << '\n';
  for (const SectionSummary& section : check.sections) {
    out << "  section " << section.number << " at line " << section.fileLine << ": "
        << quotedFileText(section.heading.data(), static_cast<int32_t>(section.heading.size()))
        << ", " << plural(section.items, "item", "items") << ", "
        << plural(section.pages, "page", "pages") << '\n';
  }
}

void printCheckJson(const std::vector<FileCheck>& checks, const CheckSettings& settings,
                    int exitStatus, std::ostream& out) {
  nlohmann::json run = {{"displayWidth", settings.displayWidth},
                        {"exitStatus", exitStatus},
                        {"files", nlohmann::json::array()}};
  for (const FileCheck& check : checks) {
    run["files"].push_back(fileJson(check));
  }
  // File names are the user's bytes and need not be UTF-8.
  out << run.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}
