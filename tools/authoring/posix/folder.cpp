// Folders on POSIX systems, through the standard library's file system.
#include "tools/authoring/folder.h"

#include <algorithm>
#include <filesystem>

#include "tools/authoring/source_file.h"

namespace {

// Gathers the .txt entries of one folder, passing error codes so that a failed listing returns
// false with a reason instead of throwing.
bool hasTxtExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) {
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return extension == ".txt";
}

}  // namespace

bool isFolder(const std::string& path) {
  std::error_code error;
  // A path that is missing or cannot be examined counts as no folder.
  return path != standardInputName && std::filesystem::is_directory(path, error);
}

bool listChecklistsIn(const std::string& folder, std::vector<std::string>* files,
                      std::string* reason) {
  std::error_code error;
  std::filesystem::directory_iterator entry(folder, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    // Kept apart from `error`, so an entry whose kind cannot be read is still listed and does not
    // end the loop.
    std::error_code kindError;
    if (hasTxtExtension(entry->path()) && !entry->is_directory(kindError)) {
      files->push_back(entry->path().string());
    }
  }
  // Names gathered before the failure stay in `files`, unsorted.
  if (error) {
    *reason = error.message();
    return false;
  }
  std::sort(files->begin(), files->end());
  return true;
}
