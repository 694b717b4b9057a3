// The host interface as the Wine test host's variants declare and export it: declared here, from
// the words of the interface alone and not from boundary/host_api.h, in one of the ways those words
// allow. Each variant is this file built with one of these settings:
//
//   (none)                         the plain choice of every declaration, and nothing exported
//                                  but the host's eight functions;
//   VARIANT_OTHER_DECLARATIONS     the other choice of every declaration: handles as void*, each
//                                  text pointer of the other constness, unsigned int for the
//                                  display's size, long for signed values, int for truth values,
//                                  a const registration record, and the constructor and Title
//                                  protected;
//   VARIANT_BASE_BYTES=N           a display base of N bytes, most of them guard bytes that the
//                                  constructor fills and the destructor and every Title check;
//   VARIANT_WITHOUT_DATE2INT       one of the eight, Date2Int, missing;
//   VARIANT_PUBLISHED_CLASSES      the plain choice, and the display base classes as today's host
//                                  publishes them and exports them whole: MFD with Update(HDC) in
//                                  slot 1 and its inline members, and MFD2 with its inline
//                                  members, Update(oapi::Sketchpad*) and Title(oapi::Sketchpad*,
//                                  const char*), and what else today's host has: MFD's
//                                  InvalidateDisplay and the registration with a context.
//
// Every variant also checks that each display object it is given is 8-byte aligned.
#include <stddef.h>
#include <stdint.h>

#include "sim/kernel/host_date.h"
#include "sim/wine/host_calls.h"

#define HOST_EXPORT __declspec(dllexport)
#if defined(VARIANT_PUBLISHED_CLASSES)
#define CLASS_EXPORT HOST_EXPORT
#define MEMBER_EXPORT
#else
#define CLASS_EXPORT
#define MEMBER_EXPORT HOST_EXPORT
#endif

struct HINSTANCE__;
struct HDC__;
class VESSEL;

#if defined(VARIANT_OTHER_DECLARATIONS)
typedef void* InstanceHandle;
typedef void* DrawingHandle;
typedef unsigned int DisplayValue;
typedef long SignedValue;
typedef int Truth;
typedef char* TitleText;        // the title of an input box and of a display
typedef char* InitialText;      // an input box's initial text
typedef const char* EntryText;  // the entry handed to the input box's callback
typedef const char* DateText;   // Date2Int's date
#define REGISTRATION const MFDMODESPEC&
#define MEMBER_ACCESS protected
#else
typedef HINSTANCE__* InstanceHandle;
typedef HDC__* DrawingHandle;
typedef unsigned long DisplayValue;
typedef int SignedValue;
typedef bool Truth;
typedef const char* TitleText;
typedef const char* InitialText;
typedef char* EntryText;
typedef char* DateText;
#define REGISTRATION MFDMODESPEC&
#define MEMBER_ACCESS public
#endif

// The message procedure's result and parameters: the 64-bit host's are 64 bits wide.
#if defined(_WIN64)
typedef long long ModeResult;
typedef unsigned long long WordParameter;
typedef long long LongParameter;
#else
typedef SignedValue ModeResult;
typedef unsigned int WordParameter;
typedef long LongParameter;
#endif
typedef ModeResult (*MessageProcedure)(unsigned int message, unsigned int unused,
                                       WordParameter wordParameter, LongParameter longParameter);

struct MFDMODESPEC {
  const char* name;
  SignedValue key;
  MessageProcedure msgproc;
};

typedef Truth (*BoxCallback)(void* box, EntryText entry, void* userData);

class CLASS_EXPORT MFD {
  MEMBER_ACCESS : MEMBER_EXPORT MFD(DisplayValue width, DisplayValue height, VESSEL* vessel);

 public:
  MEMBER_EXPORT virtual ~MFD();
#if defined(VARIANT_PUBLISHED_CLASSES)
  virtual void Update(DrawingHandle hdc) = 0;
#else
  virtual void Redraw(DrawingHandle hdc) = 0;
#endif
  virtual bool ConsumeKeyBuffered(unsigned long key);
  virtual bool ConsumeKeyImmediate(char* keyState);
  virtual bool ConsumeButton(int button, int event);
  virtual char* ButtonLabel(int button);
  virtual int ButtonMenu(const void** menu) const;
  virtual void WriteStatus(void* file) const;
  virtual void ReadStatus(void* file);
  virtual void StoreStatus() const;
  virtual void RecallStatus();

  MEMBER_ACCESS : MEMBER_EXPORT void Title(DrawingHandle hdc, TitleText title) const;
#if defined(VARIANT_PUBLISHED_CLASSES)
 public:
  void InvalidateDisplay();
#endif

 protected:
  // Ends the run with `failure` when a guard byte has changed.
  void checkGuard(const char* failure) const;

  // In the host's order: today's host writes the character cell and its own pointer into them.
  [[maybe_unused]] DisplayValue width_;
  DisplayValue height_;
  [[maybe_unused]] DisplayValue charWidth_ = 0;
  [[maybe_unused]] DisplayValue charHeight_ = 0;
  [[maybe_unused]] VESSEL* vessel_;
  [[maybe_unused]] void* instrument_ = nullptr;
#if defined(VARIANT_BASE_BYTES)
  static constexpr size_t guardBytes = VARIANT_BASE_BYTES - sizeof(void*) -
                                       4 * sizeof(DisplayValue) - sizeof(VESSEL*) - sizeof(void*);
  unsigned char guard_[guardBytes];
#endif
};

#if defined(VARIANT_PUBLISHED_CLASSES)
namespace oapi {
class Sketchpad;
}

class CLASS_EXPORT MFD2 : public MFD {
 public:
  MFD2(DisplayValue width, DisplayValue height, VESSEL* vessel) : MFD(width, height, vessel) {}
  ~MFD2() override {}
  DisplayValue GetWidth() const { return width_; }
  DisplayValue GetHeight() const { return height_; }
  void Update(DrawingHandle /*hdc*/) override {}
  virtual bool Update(oapi::Sketchpad* skp);
  void Title(oapi::Sketchpad* skp, TitleText title) const;
};

bool MFD2::Update(oapi::Sketchpad* /*skp*/) {
  return false;
}

void MFD2::Title(oapi::Sketchpad* skp, TitleText title) const {
  checkGuard("the display base's guard bytes were overwritten before a Title");
  hostCalls::sketchpadTitle(skp, title, static_cast<uint32_t>(height_));
}
#endif

#if defined(VARIANT_BASE_BYTES)
static_assert(sizeof(MFD) == VARIANT_BASE_BYTES, "the variant's base has the size it names");
#else
// Today's host's base: its table pointer, four 32-bit values, the vessel and its own pointer.
static_assert(sizeof(MFD) == (sizeof(void*) == 8 ? 40 : 28),
              "the display base is 28 bytes on the 32-bit host and 40 on the 64-bit one");
#endif

namespace {

bool answerBox(void* callback, void* box, char* entry, void* userData) {
  return reinterpret_cast<BoxCallback>(callback)(box, entry, userData) != 0;
}

#if defined(VARIANT_BASE_BYTES)
unsigned char guardByte(size_t at) {
  return static_cast<unsigned char>(0xA5 ^ (at * 7));
}
#endif

}  // namespace

HOST_EXPORT void InitLib(InstanceHandle module) {
  hostCalls::initLib(module);
}

HOST_EXPORT SignedValue oapiRegisterMFDMode(REGISTRATION registration) {
  return hostCalls::registerMode(registration.name, static_cast<int>(registration.key),
                                 reinterpret_cast<void*>(registration.msgproc));
}

#if defined(VARIANT_PUBLISHED_CLASSES)
struct MFDMODESPECEX {
  const char* name;
  unsigned long key;
  void* context;
  MessageProcedure msgproc;
};

HOST_EXPORT int oapiRegisterMFDMode(MFDMODESPECEX& registration) {
  return hostCalls::registerModeToday(registration.name, static_cast<uint32_t>(registration.key),
                                      registration.context != nullptr,
                                      reinterpret_cast<void*>(registration.msgproc));
}

void MFD::InvalidateDisplay() {
  hostCalls::invalidateDisplay(this);
}

hostCalls::TodaysExports hostCalls::todaysHostOnlyExports() {
  int (*registration)(MFDMODESPECEX&) = oapiRegisterMFDMode;
  void (MFD::*request)() = &MFD::InvalidateDisplay;
  const void* requestAddress = nullptr;
  __builtin_memcpy(&requestAddress, &request, sizeof requestAddress);
  return TodaysExports{{reinterpret_cast<const void*>(registration), requestAddress}, 2};
}
#else
// Like the hosts the module was first written for, a variant has nothing of today's host's own.
hostCalls::TodaysExports hostCalls::todaysHostOnlyExports() {
  return TodaysExports{{nullptr, nullptr}, 0};
}
#endif

HOST_EXPORT Truth oapiUnregisterMFDMode(SignedValue mode) {
  return hostCalls::unregisterMode(static_cast<int>(mode));
}

HOST_EXPORT void oapiOpenInputBox(TitleText title, BoxCallback callback, InitialText initialText,
                                  SignedValue visibleLength, void* userData) {
  hostCalls::openInputBox(title, answerBox, reinterpret_cast<void*>(callback), initialText,
                          static_cast<int>(visibleLength), userData);
}

#if !defined(VARIANT_WITHOUT_DATE2INT)
HOST_EXPORT SignedValue Date2Int(DateText date) {
  hostCalls::date2Int(date);
  return dateToInteger(date);
}
#endif

MFD::MFD(DisplayValue width, DisplayValue height, VESSEL* vessel)
    : width_(width), height_(height), vessel_(vessel) {
  if (reinterpret_cast<uintptr_t>(this) % 8 != 0) {
    hostCalls::fail("the module's display object is not 8-byte aligned");
  }
#if defined(VARIANT_BASE_BYTES)
  for (size_t k = 0; k < guardBytes; ++k) {
    guard_[k] = guardByte(k);
  }
#endif
  hostCalls::displayConstructed(width, height);
}

MFD::~MFD() {
  checkGuard("the display base's guard bytes were overwritten before its destructor");
  hostCalls::displayDestroyed();
}

void MFD::Title(DrawingHandle hdc, TitleText title) const {
  checkGuard("the display base's guard bytes were overwritten before a Title");
  hostCalls::title(hdc, title, static_cast<uint32_t>(height_));
}

void MFD::checkGuard(const char* failure) const {
#if defined(VARIANT_BASE_BYTES)
  for (size_t k = 0; k < guardBytes; ++k) {
    if (guard_[k] != guardByte(k)) {
      hostCalls::fail(failure);
    }
  }
#else
  (void)failure;
#endif
}

bool MFD::ConsumeKeyBuffered(unsigned long /*key*/) {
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
int MFD::ButtonMenu(const void** /*menu*/) const {
  return 0;
}
void MFD::WriteStatus(void* /*file*/) const {}
void MFD::ReadStatus(void* /*file*/) {}
void MFD::StoreStatus() const {}
void MFD::RecallStatus() {}
