// The watch on a previewed checklist file and check's findings for it, as lines for the terminal.
#include "cockpit/program/checklist_watch.h"

#include <poll.h>

#include <algorithm>
#include <filesystem>

#include "cockpit/surfaces/cell_surface.h"

namespace {

// A save is taken as over once the folder has been quiet this long; an endless stream of
// changes is cut off after the longest wait, so the pilot's keys are never held up for long.
constexpr int quietMilliseconds = 60;
constexpr int longestWaits = 10;

// The characters of UTF-8 text, one terminal column each (check's messages show the file's
// bytes as the cockpit draws them, already in UTF-8); control bytes are shown as middle dots.
std::vector<std::string> shownCharacters(const std::string& text) {
  std::vector<std::string> shown;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    const bool continuation = (byte & 0xC0) == 0x80;
    if (continuation && !shown.empty()) {
      shown.back() += c;
    } else {
      shown.push_back(byte < 0x20 || byte == 0x7F ? cellCharacter(byte) : std::string(1, c));
    }
  }
  return shown;
}

// `text` cut into lines of `columns` characters, later lines indented by `indent`; at spaces where
// there is one in the second half of the line.
std::vector<std::string> wrapped(const std::string& text, int columns, int indent) {
  const std::vector<std::string> shown = shownCharacters(text);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < shown.size()) {
    const int lead = lines.empty() ? 0 : indent;
    const size_t room = static_cast<size_t>(std::max(columns - lead, 1));
    size_t end = std::min(shown.size(), at + room);
    if (end < shown.size()) {
      for (size_t space = end; space > at + room / 2; --space) {
        if (shown[space] == " ") {
          end = space;
          break;
        }
      }
    }
    std::string line(static_cast<size_t>(lead), ' ');
    for (size_t k = at; k < end; ++k) {
      line += shown[k];
    }
    lines.push_back(line);
    at = end;
    while (at < shown.size() && shown[at] == " ") {
      ++at;
    }
  }
  return lines;
}

}  // namespace

std::unique_ptr<ChecklistWatch> ChecklistWatch::start(const std::string& checklist,
                                                      int displayWidth, std::string* error) {
  std::unique_ptr<FileWatch> files = FileWatch::start(checklist, error);
  if (!files) {
    return nullptr;
  }
  std::unique_ptr<ChecklistWatch> watch(
      new ChecklistWatch(std::move(files), checklist, displayWidth));
  watch->recheck();
  return watch;
}

ChecklistWatch::ChecklistWatch(std::unique_ptr<FileWatch> files, std::string checklist,
                               int displayWidth)
    : files_(std::move(files)), checklist_(std::move(checklist)), displayWidth_(displayWidth) {}

FileWatch::Change ChecklistWatch::settle() {
  FileWatch::Change change = files_->takeChanges();
  if (change == FileWatch::Change::none) {
    return change;
  }
  for (int wait = 0; wait < longestWaits; ++wait) {
    pollfd events = {files_->descriptor(), POLLIN, 0};
    if (poll(&events, 1, quietMilliseconds) <= 0) {
      break;
    }
    const FileWatch::Change more = files_->takeChanges();
    change = more != FileWatch::Change::none ? more : change;
  }
  return change;
}

void ChecklistWatch::recheck() {
  review_ = reviewChecklist(checklist_, displayWidth_);
}

std::vector<std::string> ChecklistWatch::lines(int columns) const {
  // The screen's line ends clear from the cursor on, and a full line leaves the cursor on its
  // last character: one column stays free.
  columns = std::max(columns - 1, 1);
  const std::string name = std::filesystem::path(checklist_).filename().string();
  std::string summary = "check " + name + ": ";
  if (!review_.checked) {
    summary += review_.problem;
  } else {
    summary +=
        findingCounts(review_) + (review_.notes > 0 ? " (tarnwick check --notes shows them)" : "");
    if (!review_.loads) {
      summary += "; " + review_.refusal;
    }
  }
  std::vector<std::string> shown = wrapped(summary, columns, 2);
  for (const std::string& finding : review_.findings) {
    for (const std::string& line : wrapped(finding, columns, 2)) {
      shown.push_back(line);
    }
  }
  return shown;
}
