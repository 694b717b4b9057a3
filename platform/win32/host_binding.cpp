// The module's binding to the host on Windows: the host's eight functions and the Sketchpad title
// of today's host, found at start in the executable that loaded the module by their decorated
// names, and the host interface of boundary/host_api.h defined as calls through what was found.
//
// The module imports nothing from the host's executable: an import names the executable's file
// and one exact decorated name per function, and Windows refuses to load a module with one import
// it cannot resolve. The host's declarations are known only in words, so every declaration those
// words allow is tried, under whatever name the executable has.
#include "platform/win32/host_binding.h"

#include "boundary/host_api.h"
#include "platform/win32/system.h"

namespace {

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
  hostFunctionCount
};

struct CandidateName {
  HostFunction function;
  const char* name;
};

// Every name under which the host may export each function: the Microsoft C++ decoration of each
// declaration consistent with the host interface. Adding a declaration is adding its line here.
//
// How a name is formed (32-bit, Microsoft C++): "?" and the function's name, then "@@" for a
// free function, or "@" and the class "@@" for a member ("??0" and "??1" and the class for its
// constructor and destructor). Then the kind: "YA" a free __cdecl function; for a member its
// access ("Q" public, "I" protected, "U" public virtual), "A" or "B" for a non-const or const
// member, and "E" for __thiscall. Then the result (a constructor or destructor has none: "@"),
// the parameters, and "@Z"; "XZ" for no parameters. Types: "X" void, "_N" bool, "H" int,
// "J" long, "I" unsigned int, "K" unsigned long, "PAD" char*, "PBD" const char*, "PAX" void*,
// "PAUHINSTANCE__@@" and "PAUHDC__@@" the handles as struct pointers, "AAUMFDMODESPEC@@" and
// "ABUMFDMODESPEC@@" a plain and a const reference to the record, "PAVVESSEL@@" a VESSEL*,
// "P6A" result parameters "@Z" a pointer to a __cdecl function. A parameter type of more than one
// letter that was written before is written again as its index among those, "0" to "9".
//
// The notes give each declaration's choices: a text pointer const ("c") or not ("m"), a handle a
// struct pointer or void*, each signed 32-bit value int or long, each truth value bool or int,
// the constructor's two values unsigned long (DWORD) or unsigned int (UINT), both alike. A member
// may be public or protected. 59 names; tests/win32 compiles every declaration and compares.
// MFD2::Title, a member of today's host only, has the one declaration of that host's published
// classes.
const CandidateName candidateNames[] = {
    // void InitLib(HINSTANCE)
    {hostInitLib, "?InitLib@@YAXPAUHINSTANCE__@@@Z"},  // HINSTANCE__*
    {hostInitLib, "?InitLib@@YAXPAX@Z"},               // void*
    // MODE oapiRegisterMFDMode(MFDMODESPEC&)
    {hostRegisterMode, "?oapiRegisterMFDMode@@YAHAAUMFDMODESPEC@@@Z"},  // int, MFDMODESPEC&
    {hostRegisterMode, "?oapiRegisterMFDMode@@YAHABUMFDMODESPEC@@@Z"},  // int, const MFDMODESPEC&
    {hostRegisterMode, "?oapiRegisterMFDMode@@YAJAAUMFDMODESPEC@@@Z"},  // long, MFDMODESPEC&
    {hostRegisterMode, "?oapiRegisterMFDMode@@YAJABUMFDMODESPEC@@@Z"},  // long, const MFDMODESPEC&
    // TRUTH oapiUnregisterMFDMode(MODE)
    {hostUnregisterMode, "?oapiUnregisterMFDMode@@YA_NH@Z"},  // bool, int
    {hostUnregisterMode, "?oapiUnregisterMFDMode@@YA_NJ@Z"},  // bool, long
    {hostUnregisterMode, "?oapiUnregisterMFDMode@@YAHH@Z"},   // int, int
    {hostUnregisterMode, "?oapiUnregisterMFDMode@@YAHJ@Z"},   // int, long
    // void oapiOpenInputBox(TITLE, TRUTH (*)(void*, ENTRY, void*), INITIAL, LENGTH, void*);
    // the notes: TITLE, TRUTH ENTRY, INITIAL, LENGTH
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6A_NPAXPAD1@Z0H1@Z"},  // c, bool m, c, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6A_NPAXPAD1@Z0J1@Z"},  // c, bool m, c, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6A_NPAXPAD1@Z2H1@Z"},  // c, bool m, m, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6A_NPAXPAD1@Z2J1@Z"},  // c, bool m, m, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6A_NPAX01@Z0H1@Z"},    // c, bool c, c, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6A_NPAX01@Z0J1@Z"},    // c, bool c, c, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6A_NPAX01@ZPADH1@Z"},  // c, bool c, m, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6A_NPAX01@ZPADJ1@Z"},  // c, bool c, m, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6AHPAXPAD1@Z0H1@Z"},   // c, int m, c, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6AHPAXPAD1@Z0J1@Z"},   // c, int m, c, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6AHPAXPAD1@Z2H1@Z"},   // c, int m, m, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6AHPAXPAD1@Z2J1@Z"},   // c, int m, m, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6AHPAX01@Z0H1@Z"},     // c, int c, c, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6AHPAX01@Z0J1@Z"},     // c, int c, c, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6AHPAX01@ZPADH1@Z"},   // c, int c, m, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPBDP6AHPAX01@ZPADJ1@Z"},   // c, int c, m, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6A_NPAX01@ZPBDH1@Z"},  // m, bool m, c, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6A_NPAX01@ZPBDJ1@Z"},  // m, bool m, c, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6A_NPAX01@Z0H1@Z"},    // m, bool m, m, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6A_NPAX01@Z0J1@Z"},    // m, bool m, m, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6A_NPAXPBD1@Z2H1@Z"},  // m, bool c, c, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6A_NPAXPBD1@Z2J1@Z"},  // m, bool c, c, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6A_NPAXPBD1@Z0H1@Z"},  // m, bool c, m, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6A_NPAXPBD1@Z0J1@Z"},  // m, bool c, m, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6AHPAX01@ZPBDH1@Z"},   // m, int m, c, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6AHPAX01@ZPBDJ1@Z"},   // m, int m, c, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6AHPAX01@Z0H1@Z"},     // m, int m, m, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6AHPAX01@Z0J1@Z"},     // m, int m, m, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6AHPAXPBD1@Z2H1@Z"},   // m, int c, c, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6AHPAXPBD1@Z2J1@Z"},   // m, int c, c, long
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6AHPAXPBD1@Z0H1@Z"},   // m, int c, m, int
    {hostOpenInputBox, "?oapiOpenInputBox@@YAXPADP6AHPAXPBD1@Z0J1@Z"},   // m, int c, m, long
    // RESULT Date2Int(TEXT)
    {hostDate2Int, "?Date2Int@@YAHPAD@Z"},  // int, m
    {hostDate2Int, "?Date2Int@@YAJPAD@Z"},  // long, m
    {hostDate2Int, "?Date2Int@@YAHPBD@Z"},  // int, c
    {hostDate2Int, "?Date2Int@@YAJPBD@Z"},  // long, c
    // MFD::MFD(VALUE, VALUE, VESSEL*)
    {hostConstructor, "??0MFD@@QAE@KKPAVVESSEL@@@Z"},  // public, unsigned long
    {hostConstructor, "??0MFD@@QAE@IIPAVVESSEL@@@Z"},  // public, unsigned int
    {hostConstructor, "??0MFD@@IAE@KKPAVVESSEL@@@Z"},  // protected, unsigned long
    {hostConstructor, "??0MFD@@IAE@IIPAVVESSEL@@@Z"},  // protected, unsigned int
    // virtual MFD::~MFD(), public: the host destroys display objects through it
    {hostDestructor, "??1MFD@@UAE@XZ"},
    // void MFD::Title(HDC, TITLE) const
    {hostTitle, "?Title@MFD@@QBEXPAUHDC__@@PBD@Z"},  // public, HDC__*, c
    {hostTitle, "?Title@MFD@@QBEXPAUHDC__@@PAD@Z"},  // public, HDC__*, m
    {hostTitle, "?Title@MFD@@QBEXPAXPBD@Z"},         // public, void*, c
    {hostTitle, "?Title@MFD@@QBEXPAXPAD@Z"},         // public, void*, m
    {hostTitle, "?Title@MFD@@IBEXPAUHDC__@@PBD@Z"},  // protected, HDC__*, c
    {hostTitle, "?Title@MFD@@IBEXPAUHDC__@@PAD@Z"},  // protected, HDC__*, m
    {hostTitle, "?Title@MFD@@IBEXPAXPBD@Z"},         // protected, void*, c
    {hostTitle, "?Title@MFD@@IBEXPAXPAD@Z"},         // protected, void*, m
    // void MFD2::Title(oapi::Sketchpad*, const char*) const
    {hostSketchpadTitle, "?Title@MFD2@@QBEXPAVSketchpad@oapi@@PBD@Z"},
};

// What binding found, by function; all null until the binding has succeeded.
FARPROC boundFunctions[hostFunctionCount];

template <typename Function>
Function bound(HostFunction function) {
  return reinterpret_cast<Function>(boundFunctions[function]);
}

// Every declaration's parameters and results travel alike in 32-bit registers and stack slots,
// so one call type serves them all: a pointer of any constness, a handle of either type, int or
// long. A truth value the host gives is read from its low byte, as bool: only the result of
// unregistering is one, and the module ignores it.
typedef void (*InitLibCall)(HINSTANCE module);
typedef int (*RegisterModeCall)(MFDMODESPEC& registration);
typedef bool (*UnregisterModeCall)(int mode);
typedef int (*BoxAnswer)(void* box, char* entry, void* userData);
typedef void (*OpenInputBoxCall)(const char* title, BoxAnswer answer, const char* initialText,
                                 int visibleLength, void* userData);
typedef int (*Date2IntCall)(char* date);
typedef void(__thiscall* ConstructorCall)(MFD* self, DWORD width, DWORD height, VESSEL* vessel);
typedef void(__thiscall* DestructorCall)(MFD* self);
typedef void(__thiscall* TitleCall)(const MFD* self, HDC hdc, const char* title);
typedef void(__thiscall* SketchpadTitleCall)(const MFD2* self, oapi::Sketchpad* skp,
                                             const char* title);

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

// A host without it never asks for the Sketchpad frame; one that asks all the same gets the frame
// without its title.
void MFD2::Title(oapi::Sketchpad* skp, const char* title) const {
  const SketchpadTitleCall call = bound<SketchpadTitleCall>(hostSketchpadTitle);
  if (call != nullptr) {
    call(this, skp, title);
  }
}
