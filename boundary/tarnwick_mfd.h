// The display class of the "Tarnwick" mode. It holds no state of what it shows: every display
// shows the module-wide checklist and progress. It is an MFD2, so that today's host, which draws
// only through its Sketchpad, finds it by its run-time type and calls its Sketchpad frame; an older
// host calls the device-context frame. Both draw the same frame. Each object knows the other open
// ones (a list through them, so that knowing them allocates nothing), because a load changes what
// every one of them shows.
#pragma once

#include "boundary/host_api.h"

class TarnwickMFD : public MFD2 {
 public:
  TarnwickMFD(DWORD width, DWORD height, VESSEL* vessel);
  ~TarnwickMFD() override;

  void Redraw(HDC hdc) override;
  // Gives true: the frame is drawn (false, drawing nothing, for a null Sketchpad).
  bool Update(oapi::Sketchpad* skp) override;
  bool ConsumeKeyBuffered(DWORD key) override;
  bool ConsumeButton(int button, int event) override;
  char* ButtonLabel(int button) override;
  int ButtonMenu(const MFDBUTTONMENU** menu) const override;
  // With KeepPlace on, the place in the checklist, kept in a saved flight (display/keep_place.h);
  // otherwise nothing is written or read.
  void WriteStatus(void* file) const override;
  void ReadStatus(void* file) override;

  // The colour of a two-letter code; reads the second character only after an intensity letter.
  COLORREF colourFromCode(const char* code) const;

  // Asks the host for a redraw on its next frame, where the host offers that and has adopted the
  // object (written its own pointer into the base); otherwise the host's own schedule shows the
  // change. Every open display at once after a load.
  void askForRedraw();
  static void askEveryOpenDisplayForRedraw();

  // Display objects come from the module's own allocator and go back to it through the virtual
  // destructor; when the allocator has nothing, from the reserve (boundary/display_reserve.h) and
  // back to it. Gives null, not an exception, only when both are exhausted.
  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* object);

 private:
  // The open displays, in opening order.
  static TarnwickMFD* firstOpen_;
  TarnwickMFD* previousOpen_ = nullptr;
  TarnwickMFD* nextOpen_ = nullptr;
};
