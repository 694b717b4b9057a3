// Starting the module on a checklist file named on the command line instead of the default one.
//
// The module only ever loads "Checklist\spccheck.txt" at start, relative to the host's working
// folder, and the module is not ours to change. So the host starts the module in a private
// folder of its own whose Checklist/spccheck.txt is a link to the named file, and enters the
// real working folder once the start is over: every later load through the prompt then looks
// under the working folder's Checklist\ as always, and the calls the module makes are exactly
// those of a start on the default file.
#pragma once

#include <memory>
#include <string>

// A private folder (mode 0700, under the system's temporary folder) holding
// Checklist/spccheck.txt, a link to one checklist file. Removed again when destroyed.
class PreviewStartFolder {
 public:
  // Refuses a file that does not exist or is no regular file (a FIFO would hold the module's
  // load forever); on failure gives null and says why in `error`, naming the file.
  static std::unique_ptr<PreviewStartFolder> create(const std::string& checklist,
                                                    std::string* error);
  ~PreviewStartFolder();
  PreviewStartFolder(const PreviewStartFolder&) = delete;
  PreviewStartFolder& operator=(const PreviewStartFolder&) = delete;

  // Absolute paths.
  const std::string& folder() const { return folder_; }
  const std::string& checklist() const { return checklist_; }

 private:
  PreviewStartFolder(std::string folder, std::string checklist);

  std::string folder_;
  std::string checklist_;
};

// Why `checklist` cannot be previewed, or empty when it is an existing regular file.
std::string previewableProblem(const std::string& checklist);

// What --help says about --checklist, the same for run, render and trace.
extern const char checklistOptionHelp[];

class StandInHost;

// Loads the module into `host` with `workingFolder` (absolute) as the host's working folder,
// starting it on `checklist` through a private start folder when one is named. Gives false with
// the whole reason in `error` when a folder cannot be entered or made or the module not loaded;
// nothing stays loaded then.
bool startModuleOn(StandInHost& host, const std::string& modulePath,
                   const std::string& workingFolder, const std::string& checklist,
                   std::string* error);
