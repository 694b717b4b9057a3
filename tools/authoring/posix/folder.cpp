// Folders on POSIX systems, through the standard library's file system.
#include "tools/authoring/folder.h"

#include <algorithm>
#include <filesystem>

#include "tools/authoring/source_file.h"

bool isFolder(const std::string& path) {
  std::error_code error;
  return path != standardInputName && std::filesystem::is_directory(path, error);
}

std::vector<std::string> checklistsIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code kindError;
    if (entry.path().extension() == ".txt" && !entry.is_directory(kindError)) {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}
