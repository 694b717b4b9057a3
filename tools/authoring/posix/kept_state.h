// What a replacement on POSIX systems checks and carries over besides the bytes: the extended
// attributes of the replaced file (its access control list among them), and that nobody changed it
// while the new text was made.
#pragma once

#include <string>

#include "tools/authoring/replace_file.h"

// Gives the open file `descriptor` every extended attribute of `target`. False with the reason
// naming the first that cannot be kept (an attribute the caller may not set, a file system that
// holds none), so that nothing is replaced without it.
bool keepExtendedAttributes(const std::string& target, int descriptor, std::string* reason);
