// Folders an author names: a folder stands for the checklists in it.
#pragma once

#include <string>
#include <vector>

// Whether `path` names a folder; "-" (standard input) never does.
bool isFolder(const std::string& path);

// The *.txt files directly in `folder` (not in the folders within it), each as the folder's path
// joined with its name, in name order.
std::vector<std::string> checklistsIn(const std::string& folder);
