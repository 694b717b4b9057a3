// The system's words for a Windows error code, for messages to the author.
#pragma once

#include <string>

// The text of `code` (a GetLastError value), without the message's closing full stop.
std::string systemReason(unsigned long code);
