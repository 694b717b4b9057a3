// The trace of `tarnwick trace`: one line for each call the module makes into the host, drawing
// calls included, in the exact form that tests and outside checks compare byte for byte.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "sim/host/stand_in_host.h"
#include "sim/surfaces/surface.h"

// `count` bytes in double quotes: 0x20 to 0x7E as they are, except `"` and `\`, which like every
// other byte are written \xHH with two upper-case hex digits.
std::string quoteBytes(const char* bytes, size_t count);
// A terminated text quoted, or `null` for a null pointer.
std::string quoteText(const char* text);

// Prints host calls as a listener and drawing calls as a surface, both to one stream.
class TraceWriter : public HostCallListener, public Surface {
 public:
  explicit TraceWriter(std::ostream& out) : out_(out) {}

  void initLib(HINSTANCE module) override;
  void registerMode(const char* name, int key, int id) override;
  void unregisterMode(int id) override;
  void date2Int(const char* date) override;
  void openInputBox(const char* title, const char* initialText, int visibleLength) override;
  void displayConstructed(DWORD width, DWORD height) override;
  void displayDestroyed() override;

  void title(const char* text) override;
  void setBackgroundMode(int mode) override;
  void setTextColour(COLORREF colour) override;
  void setBackgroundColour(COLORREF colour) override;
  void textOut(int x, int y, const char* text, int count) override;

 private:
  void colourLine(const char* call, COLORREF colour);

  std::ostream& out_;
};
