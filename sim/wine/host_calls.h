// What the exported host functions (host_exports.cpp) report: each prints its trace line while
// the host records, and the host keeps what the module handed over.
#pragma once

#include "boundary/host_api.h"
#include "sim/kernel/host_date.h"

namespace hostCalls {

void initLib();
int registerMode(const MFDMODESPEC& registration);
bool unregisterMode(int id);
void date2Int(const char* date);
void openInputBox(const char* title, InputBoxCallback callback, const char* initialText,
                  int visibleLength, void* userData);
void displayConstructed(DWORD width, DWORD height);
void displayDestroyed();
void title(const char* text);

}  // namespace hostCalls
