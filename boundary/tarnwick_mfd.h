// The display class of the "Tarnwick" mode. It holds no state: every display shows the
// module-wide checklist and progress. It is an MFD2, so that today's host, which draws only through
// its Sketchpad, finds it by its run-time type and calls its Sketchpad frame; an older host calls
// the device-context frame. Both draw the same frame.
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

  // Display objects come from the module's own allocator and go back to it through the virtual
  // destructor. Gives null, not an exception, when no memory can be had.
  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* object);
};
