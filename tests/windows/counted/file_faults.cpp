// The test build whose every read fails, TarnwickReadFails.dll: its file layer opens, tells the
// type of and closes a file with the system's calls, and every read reports a failure, as a disk
// that fails under the file would. The module must then refuse every checklist.
#include "platform/windows/file_calls.h"

namespace {

BOOL SYSTEM_CALL failingRead(HANDLE, void*, DWORD, DWORD* read) {
  *read = 0;
  return FALSE;
}

}  // namespace

WindowsFileCalls windowsFileCalls = {systemOpenFile, systemFileType, failingRead, systemCloseFile};
