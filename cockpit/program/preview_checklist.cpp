// The private start folder through which the module starts on a named checklist file.
#include "cockpit/program/preview_checklist.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "boundary/start_checklist.h"
#include "standin/linux/stand_in_host.h"
#include "tools/authoring/regular_file.h"

namespace {

namespace fs = std::filesystem;

// The module's settings file, as its start names it under Checklist\ beside its start checklist.
constexpr char settingsName[] = "Tarnwick.cfg";
constexpr char checklistFolderName[] = "Checklist";

std::string systemReason() {
  return std::strerror(errno);
}

bool enterFolder(const std::string& folder, std::string* error) {
  if (chdir(folder.c_str()) == 0) {
    return true;
  }
  *error = "cannot enter the folder '" + folder + "': " + systemReason();
  return false;
}

bool loadModule(StandInHost& host, const std::string& modulePath, std::string* error) {
  if (host.load(modulePath, error)) {
    return true;
  }
  *error = "cannot load the module: " + *error;
  return false;
}

// A fresh folder of mode 0700 under the temporary folder, or empty with the reason in `error`.
std::string makePrivateFolder(std::string* error) {
  std::error_code failure;
  fs::path base = fs::temp_directory_path(failure);
  if (failure) {
    base = "/tmp";
  }
  std::string pattern = (base / "tarnwick-preview-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    *error = "cannot make a private folder in " + base.string() + ": " + systemReason();
    return std::string();
  }
  return std::string(name.data());
}

}  // namespace

const char settingsOptionHelp[] =
    "Start the module with this settings file instead of Checklist\\Tarnwick.cfg under --dir "
    "(through the same private start folder as --checklist)";

const char checklistOptionHelp[] =
    "Start the module on this checklist file instead of Checklist\\" TARNWICK_START_CHECKLIST_NAME
    " under --dir (the host starts it in a private folder whose "
    "Checklist\\" TARNWICK_START_CHECKLIST_NAME
    " links to FILE, then "
    "enters --dir, so the load prompt still looks in --dir's Checklist\\)";

// Opened the tools' bounded way, as the module will open it: a file it cannot read (no read
// permission, say) is refused here with the reason, not left for the module to refuse in silence.
std::string previewableProblem(const std::string& checklist, const char* what) {
  RegularFile file = openRegularFile(checklist);
  closeRegularFile(&file);
  switch (file.fault) {
    case FileFault::none:
      return std::string();
    case FileFault::folder:
    case FileFault::notRegular:
      return std::string("the ") + what + " '" + checklist +
             "' is not a regular file: " + file.reason;
    default:
      return std::string("cannot open the ") + what + " '" + checklist + "': " + file.reason;
  }
}

namespace {

// The file a link of the start folder points to: the named one, checked and made absolute, else
// the working folder's own under Checklist/ (empty when it has none).
bool linkTarget(const std::string& named, const fs::path& working, const char* name,
                const char* what, fs::path* target, std::string* error) {
  std::error_code failure;
  if (named.empty()) {
    const fs::path own = working / checklistFolderName / name;
    *target = fs::exists(own, failure) ? own : fs::path();
    return true;
  }
  *error = previewableProblem(named, what);
  if (!error->empty()) {
    return false;
  }
  *target = fs::absolute(named, failure).lexically_normal();
  if (failure) {
    *error = "cannot resolve the path '" + named + "': " + failure.message();
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<PreviewStartFolder> PreviewStartFolder::create(const std::string& checklist,
                                                               const std::string& settings,
                                                               const std::string& workingFolder,
                                                               std::string* error) {
  std::error_code failure;
  const fs::path working =
      fs::absolute(workingFolder.empty() ? "." : workingFolder, failure).lexically_normal();
  fs::path checklistTarget;
  fs::path settingsTarget;
  if (!linkTarget(checklist, working, startChecklistName, "checklist", &checklistTarget, error) ||
      !linkTarget(settings, working, settingsName, "settings file", &settingsTarget, error)) {
    return nullptr;
  }
  const std::string folder = makePrivateFolder(error);
  if (folder.empty()) {
    return nullptr;
  }
  // Made here, so that the destructor removes whatever part of it exists.
  const std::string started = checklistTarget.empty()
                                  ? (working / checklistFolderName / startChecklistName).string()
                                  : checklistTarget.string();
  std::unique_ptr<PreviewStartFolder> made(new PreviewStartFolder(folder, started));
  const fs::path checklists = fs::path(folder) / checklistFolderName;
  const bool linked =
      mkdir(checklists.c_str(), 0700) == 0 &&
      (checklistTarget.empty() ||
       symlink(checklistTarget.c_str(), (checklists / startChecklistName).c_str()) == 0) &&
      (settingsTarget.empty() ||
       symlink(settingsTarget.c_str(), (checklists / settingsName).c_str()) == 0);
  if (!linked) {
    *error = "cannot make the start folder " + folder + ": " + systemReason();
    return nullptr;
  }
  return made;
}

PreviewStartFolder::PreviewStartFolder(std::string folder, std::string checklist)
    : folder_(std::move(folder)), checklist_(std::move(checklist)) {}

PreviewStartFolder::~PreviewStartFolder() {
  // Only what create made: the link, its folder and the private folder; never the file.
  const fs::path checklists = fs::path(folder_) / checklistFolderName;
  unlink((checklists / startChecklistName).c_str());
  unlink((checklists / settingsName).c_str());
  rmdir(checklists.c_str());
  rmdir(folder_.c_str());
}

bool startModuleOn(StandInHost& host, const std::string& modulePath,
                   const std::string& workingFolder, const std::string& checklist,
                   std::string* error, const std::string& settings) {
  if (checklist.empty() && settings.empty()) {
    return enterFolder(workingFolder, error) && loadModule(host, modulePath, error);
  }
  // The folder only has to last through the start: the module has read the files by then.
  const std::unique_ptr<PreviewStartFolder> start =
      PreviewStartFolder::create(checklist, settings, workingFolder, error);
  if (!start || !enterFolder(start->folder(), error) || !loadModule(host, modulePath, error)) {
    return false;
  }
  if (!enterFolder(workingFolder, error)) {
    host.unload();
    return false;
  }
  return true;
}
