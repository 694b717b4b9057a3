// Folders an author names: a folder stands for the checklists in it.
#pragma once

#include <string>
#include <vector>

// Whether `path` names a folder; "-" (standard input) never does.
bool isFolder(const std::string& path);

// The files directly in `folder` (not in the folders within it) whose names end in .txt in any
// case (authors on Windows often write MYLIST.TXT), each as the folder's path joined with its
// name, in name order. A folder that cannot be listed gives false with the system's reason.
bool listChecklistsIn(const std::string& folder, std::vector<std::string>* files,
                      std::string* reason);
