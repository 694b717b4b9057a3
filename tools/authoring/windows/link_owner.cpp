// Reading the owner of a link on Windows and judging it. The security calls live in advapi32.dll,
// loaded when the first link is met: the program's import table names kernel32.dll and msvcrt.dll
// only, so it starts on any Windows without a DLL beside it.
#include "tools/authoring/windows/link_owner.h"

#include <windows.h>

#include <aclapi.h>
#include <stdint.h>
#include <string.h>

#include "tools/authoring/windows/system_reason.h"

namespace {

// The entries of advapi32.dll used here, typed as the system's headers declare them (decltype
// names no import).
struct SecurityCalls {
  decltype(&::OpenProcessToken) openProcessToken = nullptr;
  decltype(&::GetTokenInformation) getTokenInformation = nullptr;
  decltype(&::GetSecurityInfo) getSecurityInfo = nullptr;
  decltype(&::LookupAccountSidA) lookupAccountSid = nullptr;
  bool loaded = false;
  std::string failure;  // why they cannot be had, once tried
};

template <typename Entry>
bool entryOf(HMODULE library, const char* name, Entry* entry) {
  *entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  return *entry != nullptr;
}

const SecurityCalls& securityCalls() {
  static SecurityCalls calls;
  static bool tried = false;
  if (tried) {
    return calls;
  }
  tried = true;
  const HMODULE library = LoadLibraryW(L"advapi32.dll");
  if (library == nullptr) {
    calls.failure = "advapi32.dll cannot be loaded: " + systemReason(GetLastError());
    return calls;
  }
  calls.loaded = entryOf(library, "OpenProcessToken", &calls.openProcessToken) &&
                 entryOf(library, "GetTokenInformation", &calls.getTokenInformation) &&
                 entryOf(library, "GetSecurityInfo", &calls.getSecurityInfo) &&
                 entryOf(library, "LookupAccountSidA", &calls.lookupAccountSid);
  if (!calls.loaded) {
    calls.failure = "advapi32.dll lacks a security call: " + systemReason(GetLastError());
  }
  return calls;
}

// A SID's bytes: revision, count of sub-authorities, a 6-byte authority, then each sub-authority.
size_t sidSize(const void* sid) {
  return 8 + 4 * static_cast<size_t>(static_cast<const unsigned char*>(sid)[1]);
}

bool sameSid(const void* one, const void* other) {
  return sidSize(one) == sidSize(other) && memcmp(one, other, sidSize(one)) == 0;
}

// S-1-5-18 (SYSTEM) and S-1-5-32-544 (the Administrators group): the system's own accounts, the
// owners of the links that Windows makes itself.
const unsigned char localSystem[] = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};
const unsigned char administrators[] = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0};

std::string sidText(const void* sid) {
  const unsigned char* bytes = static_cast<const unsigned char*>(sid);
  uint64_t authority = 0;
  for (int k = 2; k < 8; ++k) {
    authority = authority << 8 | bytes[k];
  }
  std::string text = "S-" + std::to_string(bytes[0]) + "-" + std::to_string(authority);
  for (size_t k = 0; k < bytes[1]; ++k) {
    uint32_t part = 0;
    memcpy(&part, bytes + 8 + 4 * k, 4);
    text += "-" + std::to_string(part);
  }
  return text;
}

// "NAME (S-1-...)", or the SID alone for an account the system cannot name.
std::string accountNamed(const SecurityCalls& calls, void* sid) {
  char name[256];
  char domain[256];
  DWORD nameLength = sizeof name;
  DWORD domainLength = sizeof domain;
  SID_NAME_USE use;
  if (calls.lookupAccountSid(nullptr, sid, name, &nameLength, domain, &domainLength, &use) ==
      FALSE) {
    return sidText(sid);
  }
  const std::string account = domainLength > 0 ? std::string(domain) + "\\" + name : name;
  return account + " (" + sidText(sid) + ")";
}

// The caller's user SID, from the process's token, read once.
bool callerSid(const SecurityCalls& calls, std::string* sid, std::string* failure) {
  static std::string kept;
  if (!kept.empty()) {
    *sid = kept;
    return true;
  }
  HANDLE token = nullptr;
  if (calls.openProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) == FALSE) {
    *failure = "the process's token cannot be read: " + systemReason(GetLastError());
    return false;
  }
  alignas(8) char buffer[256];
  DWORD length = 0;
  const BOOL read = calls.getTokenInformation(token, TokenUser, buffer, sizeof buffer, &length);
  const DWORD error = GetLastError();
  CloseHandle(token);
  if (read == FALSE) {
    *failure = "the caller's user cannot be read: " + systemReason(error);
    return false;
  }
  const void* user = reinterpret_cast<const TOKEN_USER*>(buffer)->User.Sid;
  kept.assign(static_cast<const char*>(user), sidSize(user));
  *sid = kept;
  return true;
}

bool cannotTell(const std::string& link, const std::string& why, std::string* reason) {
  *reason = "cannot tell who owns the link " + link + " (" + why +
            "): a link is followed only when it is your own, an administrator's or SYSTEM's";
  return false;
}

}  // namespace

bool linkOwnerTrusted(const std::string& link, std::string* reason) {
  const SecurityCalls& calls = securityCalls();
  std::string caller;
  if (!calls.loaded) {
    return cannotTell(link, calls.failure, reason);
  }
  if (!callerSid(calls, &caller, reason)) {
    return cannotTell(link, *reason, reason);
  }
  // The link itself, not what it leads to.
  const HANDLE file = CreateFileA(
      link.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return cannotTell(link, systemReason(GetLastError()), reason);
  }
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD error = calls.getSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                            &owner, nullptr, nullptr, nullptr, &descriptor);
  CloseHandle(file);
  if (error != ERROR_SUCCESS || owner == nullptr) {
    LocalFree(descriptor);
    return cannotTell(link, error != ERROR_SUCCESS ? systemReason(error) : "it has no owner",
                      reason);
  }
  const bool trusted = sameSid(owner, caller.data()) || sameSid(owner, localSystem) ||
                       sameSid(owner, administrators);
  if (!trusted) {
    *reason = "the link " + link + " belongs to " + accountNamed(calls, owner) +
              ", who could aim it at any file: only a link of your own, an administrator's or "
              "SYSTEM's is followed";
  }
  LocalFree(descriptor);
  return trusted;
}
