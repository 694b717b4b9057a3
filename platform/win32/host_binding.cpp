// The module's binding to the host on Windows: the host's eight functions and today's host's own
// (the Sketchpad title, the registration with a context, the request for a redraw, the scenario
// calls), found at start in the executable that loaded the module by their decorated names, and
// the host interface of boundary/host_api.h defined as calls through what was found.
//
// The module imports nothing from the host's executable: an import names the executable's file
// and one exact decorated name per function, and Windows refuses to load a module with one import
// it cannot resolve. The host's declarations are known only in words, so every declaration those
// words allow is tried, under whatever name the executable has.
#include "platform/win32/host_binding.h"

#include "boundary/host_api.h"
#include "platform/host_offers.h"
#include "platform/win32/system.h"

namespace {

// How the host's members are called: with the object in ECX on 32-bit x86 (__thiscall); on
// 64-bit x86 there is one calling convention, the object the first argument.
#if defined(_M_IX86)
#define MEMBER_CALL __thiscall
#else
#define MEMBER_CALL
#endif

enum HostFunction {
  hostInitLib,
  hostRegisterMode,
  hostUnregisterMode,
  hostOpenInputBox,
  hostDate2Int,
  hostConstructor,
  hostDestructor,
  hostTitle,
  // The functions above are needed: a host without one of them cannot load the module. Those
  // below are today's host's only; an older host lacks them, and never calls what needs them.
  hostNeededFunctionCount,
  hostSketchpadTitle = hostNeededFunctionCount,
  hostRegisterModeToday,
  hostInvalidateDisplay,
  hostWriteScenarioString,
  hostWriteScenarioInt,
  hostReadScenarioLine,
  hostFunctionCount
};

struct CandidateName {
  HostFunction function;
  const char* name;
};

// Every name under which the host may export each function: the Microsoft C++ decoration, for the
// target this is built for, of each declaration consistent with the host interface. The build
// compiles every declaration of host_declarations.cmake beside this file and writes the names it
// gets into host_names.h, today's host's declaration first for each function. Adding a
// declaration is adding it there.
const CandidateName candidateNames[] = {
#include "host_names.h"
};

// What binding found, by function; all null until the binding has succeeded.
FARPROC boundFunctions[hostFunctionCount];

template <typename Function>
Function bound(HostFunction function) {
  return reinterpret_cast<Function>(boundFunctions[function]);
}

// Every declaration's parameters and results travel alike in the same registers and stack slots,
// so one call type serves them all: a pointer of any constness, a handle of either type, int or
// long (32 bits wide on both targets). A truth value the host gives is read from its low byte, as
// bool: only the result of unregistering is one, and the module ignores it.
typedef void (*InitLibCall)(HINSTANCE module);
typedef int (*RegisterModeCall)(MFDMODESPEC& registration);
typedef int (*RegisterModeTodayCall)(MFDMODESPECEX& registration);
typedef bool (*UnregisterModeCall)(int mode);
typedef int (*BoxAnswer)(void* box, char* entry, void* userData);
typedef void (*OpenInputBoxCall)(const char* title, BoxAnswer answer, const char* initialText,
                                 int visibleLength, void* userData);
typedef int (*Date2IntCall)(char* date);
typedef void(MEMBER_CALL* ConstructorCall)(MFD* self, DWORD width, DWORD height, VESSEL* vessel);
typedef void(MEMBER_CALL* DestructorCall)(MFD* self);
typedef void(MEMBER_CALL* InvalidateDisplayCall)(MFD* self);
typedef void(MEMBER_CALL* TitleCall)(const MFD* self, HDC hdc, const char* title);
typedef void(MEMBER_CALL* SketchpadTitleCall)(const MFD2* self, oapi::Sketchpad* skp,
                                              const char* title);
typedef void (*WriteScenarioStringCall)(void* scenario, char* item, char* value);
typedef void (*WriteScenarioIntCall)(void* scenario, char* item, int value);
// The truth value is read from its low byte, as bool.
typedef bool (*ReadScenarioLineCall)(void* scenario, char*& line);

// The module's input-box callback, behind the one handed to the host. The module opens one box at
// a time, always with the same callback.
InputBoxCallback boxCallback = nullptr;

// Handed to the host in place of the module's callback: it gives the truth value as a whole 32-bit
// 0 or 1, which a host reads rightly whether it declares the result bool (the low byte) or int.
int answerBox(void* box, char* entry, void* userData) {
  return boxCallback != nullptr && boxCallback(box, entry, userData) ? 1 : 0;
}

void forgetBinding() {
  for (FARPROC& function : boundFunctions) {
    function = nullptr;
  }
}

}  // namespace

bool bindHostInterface() {
  const HINSTANCE host = GetModuleHandleA(nullptr);
  forgetBinding();
  if (host == nullptr) {
    return false;
  }
  // The first name the executable exports wins; a host exports one of each.
  for (const CandidateName& candidate : candidateNames) {
    if (boundFunctions[candidate.function] == nullptr) {
      boundFunctions[candidate.function] = GetProcAddress(host, candidate.name);
    }
  }
  for (int function = 0; function < hostNeededFunctionCount; ++function) {
    if (boundFunctions[function] == nullptr) {
      forgetBinding();
      return false;
    }
  }
  return true;
}

void InitLib(HINSTANCE module) {
  bound<InitLibCall>(hostInitLib)(module);
}

int oapiRegisterMFDMode(MFDMODESPEC& registration) {
  return bound<RegisterModeCall>(hostRegisterMode)(registration);
}

// Called only where the host has it (hostOffersTodaysRegistration).
int oapiRegisterMFDMode(MFDMODESPECEX& registration) {
  return bound<RegisterModeTodayCall>(hostRegisterModeToday)(registration);
}

bool hostOffersTodaysRegistration() {
  return boundFunctions[hostRegisterModeToday] != nullptr;
}

bool hostOffersRedrawRequest() {
  return boundFunctions[hostInvalidateDisplay] != nullptr;
}

bool oapiUnregisterMFDMode(int mode) {
  return bound<UnregisterModeCall>(hostUnregisterMode)(mode);
}

void oapiOpenInputBox(const char* title, InputBoxCallback callback, const char* initialText,
                      int visibleLength, void* userData) {
  boxCallback = callback;
  bound<OpenInputBoxCall>(hostOpenInputBox)(title, callback != nullptr ? answerBox : nullptr,
                                            initialText, visibleLength, userData);
}

int Date2Int(char* date) {
  return bound<Date2IntCall>(hostDate2Int)(date);
}

// The host's constructor sets up its whole base, virtual table pointer included, inside the
// module's block; the display class's constructor then puts its own table in place.
MFD::MFD(DWORD width, DWORD height, VESSEL* vessel) {
  bound<ConstructorCall>(hostConstructor)(this, width, height, vessel);
}

MFD::~MFD() {
  bound<DestructorCall>(hostDestructor)(this);
}

void MFD::Title(HDC hdc, const char* title) const {
  bound<TitleCall>(hostTitle)(this, hdc, title);
}

// A host without it is never asked (hostOffersRedrawRequest).
void MFD::InvalidateDisplay() {
  const InvalidateDisplayCall call = bound<InvalidateDisplayCall>(hostInvalidateDisplay);
  if (call != nullptr) {
    call(this);
  }
}

// A host without it never asks for the Sketchpad frame; one that asks all the same gets the frame
// without its title.
void MFD2::Title(oapi::Sketchpad* skp, const char* title) const {
  const SketchpadTitleCall call = bound<SketchpadTitleCall>(hostSketchpadTitle);
  if (call != nullptr) {
    call(this, skp, title);
  }
}

// A host without the scenario calls saves no status of the module's: nothing is written, and a
// read finds nothing.
void oapiWriteScenario_string(void* scenario, char* item, char* value) {
  const WriteScenarioStringCall call = bound<WriteScenarioStringCall>(hostWriteScenarioString);
  if (call != nullptr) {
    call(scenario, item, value);
  }
}

void oapiWriteScenario_int(void* scenario, char* item, int value) {
  const WriteScenarioIntCall call = bound<WriteScenarioIntCall>(hostWriteScenarioInt);
  if (call != nullptr) {
    call(scenario, item, value);
  }
}

bool oapiReadScenario_nextline(void* scenario, char*& line) {
  const ReadScenarioLineCall call = bound<ReadScenarioLineCall>(hostReadScenarioLine);
  return call != nullptr && call(scenario, line);
}
