// Folders on Windows, through the system's own calls: the file names stay in the code page the
// program's command line and the module's file layer use (the standard library's file system
// takes them otherwise).
#include "tools/authoring/folder.h"

#include <windows.h>

#include <algorithm>

#include "tools/authoring/source_file.h"
#include "tools/authoring/windows/system_reason.h"

namespace {

bool hasTextExtension(const std::string& name) {
  const std::string extension = ".txt";
  if (name.size() <= extension.size()) {
    return false;
  }
  return std::equal(extension.begin(), extension.end(), name.end() - extension.size(),
                    [](char wanted, char found) {
                      return wanted == (found >= 'A' && found <= 'Z' ? found - 'A' + 'a' : found);
                    });
}

// "C:" and a path that ends in a separator take the name as it is; any other gets "\" first.
std::string joined(const std::string& folder, const std::string& name) {
  const char last = folder.empty() ? '\\' : folder.back();
  const bool drive = folder.size() == 2 && folder[1] == ':';
  return last == '\\' || last == '/' || drive ? folder + name : folder + "\\" + name;
}

}  // namespace

bool isFolder(const std::string& path) {
  if (path == standardInputName) {
    return false;
  }
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool listChecklistsIn(const std::string& folder, std::vector<std::string>* files,
                      std::string* reason) {
  WIN32_FIND_DATAA found;
  // Every name, matched here: the system's own "*.txt" also matches "a.txt1" by its short name.
  const HANDLE search = FindFirstFileA(joined(folder, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    *reason = systemReason(GetLastError());
    return false;
  }
  do {
    const std::string name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && hasTextExtension(name)) {
      files->push_back(joined(folder, name));
    }
  } while (FindNextFileA(search, &found) != FALSE);
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    *reason = systemReason(error);
    return false;
  }
  std::sort(files->begin(), files->end());
  return true;
}
