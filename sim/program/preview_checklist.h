// Starting the module on a checklist file or a settings file named on the command line instead of
// the default ones.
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

// The module reads its settings file (Checklist\Tarnwick.cfg) at start too, in the same folder; so
// the start folder holds a link to the settings file as well: the one named, else the working
// folder's own, if it has one. Where only a settings file is named, the start folder's
// Checklist/spccheck.txt links to the working folder's.
//
// A private folder (mode 0700, under the system's temporary folder) holding these links. Removed
// again when destroyed.
class PreviewStartFolder {
 public:
  // `checklist` and `settings` may each be empty (the working folder's own file then), not both.
  // Refuses a named file that does not exist or is no regular file (a FIFO would hold the
  // module's load forever); on failure gives null and says why in `error`, naming the file.
  static std::unique_ptr<PreviewStartFolder> create(const std::string& checklist,
                                                    const std::string& settings,
                                                    const std::string& workingFolder,
                                                    std::string* error);
  ~PreviewStartFolder();
  PreviewStartFolder(const PreviewStartFolder&) = delete;
  PreviewStartFolder& operator=(const PreviewStartFolder&) = delete;

  // Absolute paths; the checklist the module starts on (which may be missing).
  const std::string& folder() const { return folder_; }
  const std::string& checklist() const { return checklist_; }

 private:
  PreviewStartFolder(std::string folder, std::string checklist);

  std::string folder_;
  std::string checklist_;
};

// Why `checklist` cannot be previewed, or empty when it is an existing regular file. `what` names
// the kind of file in the message.
std::string previewableProblem(const std::string& checklist, const char* what = "checklist");

// What --help says about --checklist and --settings, the same for run, render and trace.
extern const char checklistOptionHelp[];
extern const char settingsOptionHelp[];

class StandInHost;

// Loads the module into `host` with `workingFolder` (absolute) as the host's working folder,
// starting it on `checklist` and `settings` through a private start folder when either is named.
// Gives false with the whole reason in `error` when a folder cannot be entered or made or the
// module not loaded; nothing stays loaded then.
bool startModuleOn(StandInHost& host, const std::string& modulePath,
                   const std::string& workingFolder, const std::string& checklist,
                   std::string* error, const std::string& settings = std::string());
