// The display base classes' own virtual operations, written once for every program that defines
// them: the module (its Windows build keeps its own copy of the base's table) and each host we
// build. Their behaviour is the base's: consume nothing, label nothing, store nothing. Holds
// definitions, not declarations, so exactly one source of each program includes it.
#pragma once

#include "boundary/host_api.h"

bool MFD::ConsumeKeyBuffered(DWORD /*key*/) {
  return false;
}
bool MFD::ConsumeKeyImmediate(char* /*keyState*/) {
  return false;
}
bool MFD::ConsumeButton(int /*button*/, int /*event*/) {
  return false;
}
char* MFD::ButtonLabel(int /*button*/) {
  return nullptr;
}
int MFD::ButtonMenu(const MFDBUTTONMENU** /*menu*/) const {
  return 0;
}
void MFD::WriteStatus(void* /*file*/) const {}
void MFD::ReadStatus(void* /*file*/) {}
void MFD::StoreStatus() const {}
void MFD::RecallStatus() {}

MFD2::~MFD2() {}
bool MFD2::Update(oapi::Sketchpad* /*skp*/) {
  return false;
}
