// Finding the file a replacement replaces on Windows: every link on the way (a symbolic link or a
// junction, in the folders too, and each link of a chain) is followed only when it is the
// caller's own, an administrator's or SYSTEM's, so no other user can aim a replacement at a file
// of their choosing; the link stays and the file at its end is replaced.
#include <windows.h>

#include <string.h>
#include <winioctl.h>

#include "tools/authoring/replace_file.h"
#include "tools/authoring/windows/link_owner.h"
#include "tools/authoring/windows/system_reason.h"

namespace {

// As many links as the system follows itself in one path.
constexpr int linkLimit = 63;

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

// The system's full name for `path`, or false when it has none.
bool fullPathOf(const std::string& path, std::string* full) {
  char name[32768];
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof name, name, nullptr);
  if (length == 0 || length >= sizeof name) {
    return false;
  }
  full->assign(name, length);
  return true;
}

// A name from the system without the \\?\ that marks a name beyond MAX_PATH.
std::string withoutLongPrefix(const std::string& name) {
  if (name.compare(0, 8, "\\\\?\\UNC\\") == 0) {
    return "\\" + name.substr(7);
  }
  if (name.compare(0, 4, "\\\\?\\") == 0 && name.size() > 5 && name[5] == ':') {
    return name.substr(4);
  }
  return name;
}

// The system's own name for the file `path` leads to, every link followed.
bool finalPathOf(const std::string& path, std::string* final) {
  const HANDLE file =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  char name[32768];
  const DWORD length = GetFinalPathNameByHandleA(file, name, sizeof name, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  if (length == 0 || length >= sizeof name) {
    return false;
  }
  *final = withoutLongPrefix(std::string(name, length));
  return true;
}

// Where the root of a full name ends: after "C:\", "\\server\share\" or "\\?\Volume{...}\".
size_t rootLengthOf(const std::string& full) {
  if (full.size() >= 2 && full[1] == ':') {
    return full.size() >= 3 && isSeparator(full[2]) ? 3 : 2;
  }
  if (full.size() < 2 || !isSeparator(full[0]) || !isSeparator(full[1])) {
    return 0;
  }
  size_t start = 2;
  int parts = 2;  // \\server\share
  if (full.compare(2, 2, "?\\") == 0 || full.compare(2, 2, ".\\") == 0) {
    start = 4;
    const bool unc = full.compare(4, 4, "UNC\\") == 0;
    start += unc ? 4 : 0;
    parts = unc ? 2 : 1;  // \\?\UNC\server\share, \\?\C: or \\?\Volume{...}
  }
  for (; parts > 0; --parts) {
    const size_t separator = full.find_first_of("\\/", start);
    if (separator == std::string::npos) {
      return full.size();
    }
    start = separator + 1;
  }
  return start;
}

std::string folderOf(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? "." : path.substr(0, separator);
}

// The layout of a symbolic link's and a junction's reparse data, as the file system hands it out.
struct ReparseData {
  DWORD tag;
  WORD dataLength;
  WORD reserved;
  WORD substituteOffset;
  WORD substituteLength;
  WORD printOffset;
  WORD printLength;
  // A symbolic link has a DWORD of flags here, before the names; a junction has not.
};
constexpr DWORD symbolicLinkTag = 0xA000000C;
constexpr DWORD junctionTag = 0xA0000003;
constexpr DWORD relativeLinkFlag = 1;

// A link's target as a path: "\??\C:\x" is C:\x, "\??\UNC\server\x" is \\server\x, and a
// relative symbolic link leads from the link's folder.
std::string linkTargetOf(const std::string& link, const std::wstring& substitute, bool relative) {
  char text[32768];
  const int length =
      WideCharToMultiByte(CP_ACP, 0, substitute.data(), static_cast<int>(substitute.size()), text,
                          sizeof text, nullptr, nullptr);
  std::string target(text, length > 0 ? static_cast<size_t>(length) : 0);
  if (relative) {
    return target.empty() ? target : folderOf(link) + "\\" + target;
  }
  if (target.compare(0, 8, "\\??\\UNC\\") == 0) {
    return "\\" + target.substr(7);
  }
  if (target.compare(0, 4, "\\??\\") == 0) {
    return withoutLongPrefix("\\\\?\\" + target.substr(4));
  }
  return target;
}

// Reads the reparse point `path` itself: whether it is a link (a name for another file, as a
// symbolic link or a junction is; a placeholder of a cloud folder is not), and, for those two
// kinds, where it leads (empty when that cannot be read).
void readReparsePoint(const std::string& path, bool* link, std::string* target) {
  *link = true;  // one that cannot be read is judged as a link
  const HANDLE file = CreateFileA(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return;
  }
  alignas(8) static char buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
  DWORD got = 0;
  const BOOL read = DeviceIoControl(file, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer,
                                    sizeof buffer, &got, nullptr);
  CloseHandle(file);
  if (read == FALSE || got < sizeof(ReparseData)) {
    return;
  }
  const ReparseData* data = reinterpret_cast<const ReparseData*>(buffer);
  *link = (data->tag & 0x20000000) != 0;  // the system's mark of a name surrogate
  const bool symbolic = data->tag == symbolicLinkTag;
  if (!symbolic && data->tag != junctionTag) {
    return;
  }
  const size_t names = sizeof(ReparseData) + (symbolic ? sizeof(DWORD) : 0);
  const size_t end = names + data->substituteOffset + data->substituteLength;
  if (end > got) {
    return;
  }
  DWORD flags = 0;
  if (symbolic) {
    memcpy(&flags, buffer + sizeof(ReparseData), sizeof flags);
  }
  std::wstring substitute(data->substituteLength / sizeof(wchar_t), L'\0');
  memcpy(&substitute[0], buffer + names + data->substituteOffset,
         substitute.size() * sizeof(wchar_t));
  *target = linkTargetOf(path, substitute, symbolic && (flags & relativeLinkFlag) != 0);
}

// Whether `prefix`, which the system does not mark as a link, is one all the same: its own name
// is not its folder's own name and its last component (Wine's view of a POSIX link looks so).
bool leadsElsewhere(const std::string& prefix, std::string parentFinal, const std::string& final) {
  char longName[32768];
  const DWORD length = GetLongPathNameA(prefix.c_str(), longName, sizeof longName);
  const std::string name =
      length > 0 && length < sizeof longName ? std::string(longName, length) : prefix;
  const size_t separator = name.find_last_of("\\/");
  while (!parentFinal.empty() && isSeparator(parentFinal.back())) {
    parentFinal.pop_back();
  }
  const std::string expected = parentFinal + "\\" + name.substr(separator + 1);
  return lstrcmpiA(expected.c_str(), final.c_str()) != 0;
}

// Judges every link the system follows on the way to `path`, the last component included: each
// prefix of its full name, and in turn the targets of the links among them.
bool linksOnTheWayTrusted(const std::string& path, int* hops, std::string* reason) {
  std::string full;
  if (!fullPathOf(path, &full)) {
    return true;  // a name the system cannot complete is named by what then fails
  }
  size_t start = rootLengthOf(full);
  std::string parentFinal = full.substr(0, start);
  finalPathOf(parentFinal, &parentFinal);
  while (start < full.size()) {
    const size_t separator = full.find_first_of("\\/", start);
    const std::string prefix = full.substr(0, separator);
    start = separator == std::string::npos ? full.size() : separator + 1;
    if (separator == prefix.size() && isSeparator(prefix.back())) {
      continue;  // a doubled separator
    }
    const DWORD attributes = GetFileAttributesA(prefix.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      return true;  // what is missing is named by whatever then fails to reach it
    }
    bool link = false;
    std::string target;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      readReparsePoint(prefix, &link, &target);
    }
    std::string final;
    const bool found = finalPathOf(prefix, &final);
    link = link || (found && leadsElsewhere(prefix, parentFinal, final));
    if (link) {
      if (++*hops > linkLimit) {
        *reason =
            "cannot follow the links of " + path + ": " + systemReason(ERROR_CANT_RESOLVE_FILENAME);
        return false;
      }
      // The link is named as given when it is the path's last component, as the author wrote it.
      if (!linkOwnerTrusted(separator == std::string::npos ? path : prefix, reason) ||
          (!target.empty() && !linksOnTheWayTrusted(target, hops, reason))) {
        return false;
      }
    }
    parentFinal = found ? final : prefix;
  }
  return true;
}

}  // namespace

bool findReplacedFile(const std::string& path, std::string* target, std::string* reason) {
  *target = path;
  int hops = 0;
  if (!linksOnTheWayTrusted(path, &hops, reason)) {
    return false;
  }
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return true;  // nothing there yet, or refused as a folder
  }
  // The file at the end of the links, by the system's own name for it: compared with the full
  // name of the path given, it tells whether there is a link at all (Wine's view of a POSIX link
  // is no reparse point).
  std::string end;
  std::string full;
  if (!finalPathOf(path, &end) || !fullPathOf(path, &full) ||
      lstrcmpiA(end.c_str(), full.c_str()) == 0) {
    return true;
  }
  *target = end;
  return true;
}
