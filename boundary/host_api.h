// The host's side of the module boundary: the classes, records and functions that the host
// exports and the module calls, the host's drawing object, and the four text-drawing calls of the
// system's drawing library.
//
// The module, the stand-in on Linux and the Wine test host on Windows include this one header
// (the Wine host's variants, sim/wine/variants/, declare the interface in their own ways). On the
// 32-bit Windows host every pointer and integer below is 32 bits wide; on the 64-bit Windows host
// and our 64-bit Linux stand-in the values that carry a pointer are pointer-sized, the others stay
// 32 bits wide.
//
// On Windows the module imports nothing from the host's executable: platform/win32/host_binding.cpp
// finds the host's functions in it at start, by name, and defines the functions and the MFD members
// below as calls through what it found. On Linux the dynamic linker binds them to the stand-in.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(TARNWICK_HOST_SIDE)
#define HOST_API __declspec(dllexport)
#else
#define HOST_API
#endif
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#define DRAWING_API extern "C" __declspec(dllimport)
#define DRAWING_CALL __stdcall
#else
#define HOST_API __attribute__((visibility("default")))
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#define DRAWING_API extern "C" __attribute__((visibility("default")))
#define DRAWING_CALL
#endif

// What only today's host offers: the module calls it only when the host has it. On Windows the
// module binds it at start, like every host function (platform/win32/host_binding.cpp); on Linux
// the module's reference to it is weak, so that a host without it still loads the module and the
// reference reads as null (platform/posix/host_offers.cpp).
#if !defined(_WIN32) && !defined(TARNWICK_HOST_SIDE)
#define TODAYS_HOST_ONLY __attribute__((weak))
#else
#define TODAYS_HOST_ONLY
#endif

// Handles are opaque pointers, as the system declares them.
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
struct HDC__;
typedef HDC__* HDC;

#if defined(_WIN64)
typedef unsigned long DWORD;
typedef unsigned int UINT;
typedef unsigned long long WPARAM;
typedef long long LPARAM;
// The message procedure gives a display object's address: the system's LRESULT, 64 bits wide.
typedef long long MODE_RESULT;
#elif defined(_WIN32)
typedef unsigned long DWORD;
typedef unsigned int UINT;
typedef unsigned int WPARAM;
typedef long LPARAM;
typedef int MODE_RESULT;
#else
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
// The message procedure gives a display object's address, so it needs a pointer's width here.
typedef intptr_t MODE_RESULT;
#endif

// A colour value: 0x00BBGGRR, red in the low byte.
typedef uint32_t COLORREF;

static_assert(sizeof(DWORD) == 4 && sizeof(UINT) == 4, "host integers are 32 bits wide");
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*),
              "message parameters can carry a pointer");

class VESSEL;

// The room a display object keeps for the host's part of it (its virtual table pointer, the three
// values below and whatever else the host's MFD holds). The module allocates display objects
// itself, and the host's constructor writes its whole base into that block, but the host's MFD
// has no published size: a base larger than the room would overwrite the next heap block. 1,024
// bytes is five times the largest base we have met (208 bytes); a kilobyte per open display costs
// the host nothing. The module's allocator gives blocks 8-byte aligned, as a base holding doubles
// needs.
#if defined(TARNWICK_TEST_HOST_BASE_ROOM)
// A test build that keeps too little room, to show that the test hosts catch it.
constexpr size_t hostBaseRoom = TARNWICK_TEST_HOST_BASE_ROOM;
#else
constexpr size_t hostBaseRoom = 1024;
#endif

// The message procedure of a display mode: message number, a value the module ignores, the word
// parameter and the long parameter.
typedef MODE_RESULT (*ModeMessageProcedure)(UINT message, UINT unused, WPARAM wordParameter,
                                            LPARAM longParameter);

// The host's messages that ask a mode for a new display object: the one every host sends, and the
// extended one today's host sends first (its word parameter points to an MFDMODEOPENSPEC). The
// module answers only the first, so today's host falls back to it.
constexpr UINT modeMessageOpened = 1;
constexpr UINT modeMessageOpenedExtended = 4;

// The registration record of a display mode. It lives only during the call that registers it; the
// name text lives as long as the module.
struct MFDMODESPEC {
  const char* name;
  int key;
  ModeMessageProcedure msgproc;
};

// The registration record of today's host, which it also hands back with its extended open
// (message 4): the fields of MFDMODESPEC and a context of the mode's own, which the module leaves
// null. The module reads the open's records not; the stand-in hosts send them.
struct MFDMODESPECEX {
  const char* name;
  DWORD key;
  void* context;
  ModeMessageProcedure msgproc;
};

struct MFDMODEOPENSPEC {
  int w;
  int h;
  MFDMODESPECEX* mode;  // the mode as the host registered it
};

// One entry of a display's button menu. The host reads these records packed, back to back.
#pragma pack(push, 1)
struct MFDBUTTONMENU {
  const char* line1;
  const char* line2;
  char selchar;
};
#pragma pack(pop)

static_assert(sizeof(MFDBUTTONMENU) == 2 * sizeof(void*) + 1, "button menu records are packed");

// Called with the input box's identifier, the entered text and the user data given at opening.
typedef bool (*InputBoxCallback)(void* box, char* entry, void* userData);

HOST_API void InitLib(HINSTANCE module);
HOST_API int oapiRegisterMFDMode(MFDMODESPEC& registration);
// Today's registration: the older one above is still there, but today's host logs it as obsolete.
HOST_API int oapiRegisterMFDMode(MFDMODESPECEX& registration) TODAYS_HOST_ONLY;
HOST_API bool oapiUnregisterMFDMode(int mode);
HOST_API void oapiOpenInputBox(const char* title, InputBoxCallback callback,
                               const char* initialText, int visibleLength, void* userData);
HOST_API int Date2Int(char* date);

// A saved scenario's lines, as a display mode's WriteStatus and ReadStatus see them: the host hands
// over the scenario file as an opaque handle. Each write becomes one line of the display's block,
// the item, a space and the value. A read gives the next line with its blanks around and a
// trailing ";" comment removed, in a buffer of the host's that the next read overwrites; it gives
// false only at a line "END" or at the end of the file, not at the display block's end line, so a
// reader must stop at that line itself. Older hosts may lack all three: on Windows the module then
// writes and reads nothing.
HOST_API void oapiWriteScenario_string(void* scenario, char* item, char* value);
HOST_API void oapiWriteScenario_int(void* scenario, char* item, int value);
HOST_API bool oapiReadScenario_nextline(void* scenario, char*& line);

namespace oapi {

class Font;
class Pen;
class Brush;

// The host's drawing object, through which today's host draws every display. The module never
// makes one: it draws on the one the host hands to MFD2's frame. Declared here only as far as the
// text calls reach, its virtual operations in the host's slot order (the host's class has more
// after these). There are no default arguments: a call passes every value.
class Sketchpad {
 public:
  enum TAlign_horizontal { LEFT = 0, CENTER = 1, RIGHT = 2 };
  enum TAlign_vertical { TOP = 0, BASELINE = 1, BOTTOM = 2 };
  enum BkgMode { BK_TRANSPARENT = 0, BK_OPAQUE = 1 };

  virtual ~Sketchpad() {}                                                       // slot 0
  virtual Font* SetFont(Font* font) = 0;                                        // slot 1
  virtual Pen* SetPen(Pen* pen) = 0;                                            // slot 2
  virtual Brush* SetBrush(Brush* brush) = 0;                                    // slot 3
  virtual void SetTextAlign(TAlign_horizontal across, TAlign_vertical up) = 0;  // slot 4
  virtual DWORD SetTextColor(DWORD colour) = 0;                                 // slot 5: previous
  virtual DWORD SetBackgroundColor(DWORD colour) = 0;                           // slot 6: previous
  virtual void SetBackgroundMode(BkgMode mode) = 0;                             // slot 7
  virtual DWORD GetCharSize() = 0;                                              // slot 8
  virtual DWORD GetTextWidth(const char* text, int length) = 0;                 // slot 9
  virtual void SetOrigin(int x, int y) = 0;                                     // slot 10
  virtual void GetOrigin(int* x, int* y) const = 0;                             // slot 11
  virtual bool Text(int x, int y, const char* text, int length) = 0;            // slot 12

 protected:
  explicit Sketchpad(void* surface) : surface_(surface) {}
  Sketchpad(const Sketchpad&) = delete;
  Sketchpad& operator=(const Sketchpad&) = delete;

 private:
  [[maybe_unused]] void* surface_;  // the host's surface handle
};

}  // namespace oapi

// A multifunction display. The host sets up and releases the base; a display mode derives from it
// and overrides the operations it needs. The virtual operations keep the host's slot order.
class HOST_API MFD {
 public:
  MFD(DWORD width, DWORD height, VESSEL* vessel);
  virtual ~MFD();                                            // slot 0
  virtual void Redraw(HDC hdc) = 0;                          // slot 1
  virtual bool ConsumeKeyBuffered(DWORD key);                // slot 2: false
  virtual bool ConsumeKeyImmediate(char* keyState);          // slot 3: false
  virtual bool ConsumeButton(int button, int event);         // slot 4: false
  virtual char* ButtonLabel(int button);                     // slot 5: null
  virtual int ButtonMenu(const MFDBUTTONMENU** menu) const;  // slot 6: 0, stores nothing
  virtual void WriteStatus(void* file) const;                // slot 7: nothing
  virtual void ReadStatus(void* file);                       // slot 8: nothing
  virtual void StoreStatus() const;                          // slot 9: nothing
  virtual void RecallStatus();                               // slot 10: nothing

  // Draws the display's title in the host's style.
  void Title(HDC hdc, const char* title) const;
  // Asks today's host to redraw this display on its next frame. It reaches the host through the
  // host's own pointer in the base (instrument_), which the host writes only once the mode's
  // message procedure has given it the object: it must not be called before.
  void InvalidateDisplay() TODAYS_HOST_ONLY;

 protected:
  // In the host's order. The host writes the character cell and its own pointer after the mode's
  // message procedure has made the object (sim/kernel/host_constants.h gives where).
  DWORD width_;
  DWORD height_;
  DWORD charWidth_ = 0;
  DWORD charHeight_ = 0;
  VESSEL* vessel_;
  void* instrument_ = nullptr;

 private:
  // Room for whatever else the host keeps in its base object (see hostBaseRoom). Only the host's
  // constructor writes it.
  [[maybe_unused]] unsigned char hostReserved_[hostBaseRoom];
};

static_assert(sizeof(MFD) >= hostBaseRoom, "a display object keeps the host's room for its base");

// A display that today's host draws through its Sketchpad. The host tells one from a plain MFD by
// its run-time type (a dynamic_cast), so the name, the class key and the public, non-virtual
// derivation are part of the interface.
class HOST_API MFD2 : public MFD {
 public:
  MFD2(DWORD width, DWORD height, VESSEL* vessel) : MFD(width, height, vessel) {}
  ~MFD2() override;
  // The display's size as the host opened it, in pixels (inline in the host's class too).
  DWORD GetWidth() const { return width_; }
  DWORD GetHeight() const { return height_; }
  virtual bool Update(oapi::Sketchpad* skp);  // slot 11: false, nothing drawn

  // Draws the display's title in the host's style. (It hides MFD::Title: call that one by name.)
  void Title(oapi::Sketchpad* skp, const char* title) const;
};

// Background modes of the drawing calls.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

DRAWING_API int DRAWING_CALL SetBkMode(HDC hdc, int mode);
DRAWING_API COLORREF DRAWING_CALL SetTextColor(HDC hdc, COLORREF colour);
DRAWING_API COLORREF DRAWING_CALL SetBkColor(HDC hdc, COLORREF colour);
DRAWING_API int DRAWING_CALL TextOutA(HDC hdc, int x, int y, const char* text, int count);
