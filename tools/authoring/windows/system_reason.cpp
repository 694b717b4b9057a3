// The system's words for a Windows error code: FormatMessage, trimmed to sit after a colon.
#include "tools/authoring/windows/system_reason.h"

#include <windows.h>

std::string systemReason(unsigned long code) {
  char text[512];
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, code, 0, text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == ' ' || reason.back() == '.' ||
                             reason.back() == '\r' || reason.back() == '\n')) {
    reason.pop_back();
  }
  if (reason.empty()) {
    return "system error " + std::to_string(code);
  }
  return reason;
}
