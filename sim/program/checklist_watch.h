// `tarnwick run --checklist FILE --watch`: an author edits FILE in one window and sees the cockpit
// and check's findings for it in the other. This keeps the watch on FILE and the findings; the
// pilot's loop restarts the module on FILE when it is saved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/program/checklist_review.h"
#include "sim/program/file_watch.h"

class ChecklistWatch {
 public:
  // Watches `checklist` and checks it once; on failure gives null and says why in `error`.
  static std::unique_ptr<ChecklistWatch> start(const std::string& checklist, int displayWidth,
                                               std::string* error);

  const std::string& checklist() const { return checklist_; }
  // The file whose saves are heard: the checklist, or the end of its links.
  std::string watchedFile() const { return files_->watchedFile(); }
  // Readable (for poll) when the file's folder changed.
  int descriptor() const { return files_->descriptor(); }

  // What happened to the file since the last call, without blocking for long: once something
  // happened, waits until the folder is quiet for a moment, so that an editor's save of several
  // steps (a new file written, then renamed over the old one) is taken as one.
  FileWatch::Change settle();
  // Checks the file again, as it is now.
  void recheck();

  // The lines shown under the display: a summary, then each error and warning as check words it,
  // wrapped to `columns`.
  std::vector<std::string> lines(int columns) const;

 private:
  ChecklistWatch(std::unique_ptr<FileWatch> files, std::string checklist, int displayWidth);

  std::unique_ptr<FileWatch> files_;
  std::string checklist_;
  int displayWidth_;
  ChecklistReview review_;
};
