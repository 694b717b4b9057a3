// The trace of `tarnwick trace`: one line for each call the module makes into the host, drawing
// calls included, in the kernel's form (sim/kernel/trace_lines.h) that the Wine host writes too.
#pragma once

#include <ostream>

#include "sim/host/stand_in_host.h"
#include "sim/host/text_sinks.h"
#include "sim/kernel/trace_lines.h"
#include "sim/surfaces/surface.h"

// Prints host calls as a listener and drawing calls as a surface, both to one stream.
class TraceWriter : public HostCallListener, public Surface {
 public:
  // The writer keeps using this stream for every later call, so the stream must outlive it.
  explicit TraceWriter(std::ostream& out) : out_(out) {}

  void initLib(HINSTANCE /*module*/) override { traceLine::initLib(out_.writer); }
  // The id is dropped here, though unregisterMode hands its own on, so the trace alone cannot pair
  // the two by number.
  void registerMode(const char* name, int key, int /*id*/) override {
    traceLine::registerMode(out_.writer, name, key);
  }
  // The context arrives only as whether it was set, so the line cannot depend on its value; the id
  // is dropped as in registerMode.
  void registerModeToday(const char* name, DWORD key, bool contextSet, int /*id*/) override {
    traceLine::registerModeToday(out_.writer, name, key, contextSet);
  }
  void unregisterMode(int id) override { traceLine::unregisterMode(out_.writer, id); }
  void date2Int(const char* date) override { traceLine::date2Int(out_.writer, date); }
  void openInputBox(const char* title, const char* initialText, int visibleLength) override {
    traceLine::openInputBox(out_.writer, title, initialText, visibleLength);
  }
  void displayConstructed(DWORD width, DWORD height) override {
    traceLine::displayConstructed(out_.writer, width, height);
  }
  // No display is named, so with several open the line cannot tell which one went.
  void displayDestroyed() override { traceLine::displayDestroyed(out_.writer); }
  void writeScenarioString(const char* item, const char* value) override {
    traceLine::writeScenarioString(out_.writer, item, value);
  }
  void writeScenarioInt(const char* item, int value) override {
    traceLine::writeScenarioInt(out_.writer, item, value);
  }
  void readScenarioLine(bool more, const char* line) override {
    traceLine::readScenarioLine(out_.writer, more, line);
  }
  // The display comes as a number, not as the MFD pointer that MFD::InvalidateDisplay passes to
  // the host.
  void invalidateDisplay(int display) override {
    traceLine::invalidateDisplay(out_.writer, display);
  }

  void title(const char* text) override { traceLine::title(out_.writer, text); }
  void setBackgroundMode(int mode) override { traceLine::setBackgroundMode(out_.writer, mode); }
  void setTextColour(COLORREF colour) override { traceLine::setTextColour(out_.writer, colour); }
  void setBackgroundColour(COLORREF colour) override {
    traceLine::setBackgroundColour(out_.writer, colour);
  }
  void textOut(int x, int y, const char* text, int count) override {
    traceLine::textOut(out_.writer, x, y, text, count);
  }

  // The sketchpad calls have line functions of their own, even where their parameters match those
  // of the calls above.
  void sketchpadTitle(const char* text) override { traceLine::sketchpadTitle(out_.writer, text); }
  void sketchpadBackgroundMode(int mode) override {
    traceLine::sketchpadBackgroundMode(out_.writer, mode);
  }
  void sketchpadTextColour(COLORREF colour) override {
    traceLine::sketchpadTextColour(out_.writer, colour);
  }
  void sketchpadBackgroundColour(COLORREF colour) override {
    traceLine::sketchpadBackgroundColour(out_.writer, colour);
  }
  // The codes are left out: two calls that differ only in them give the same line, while the
  // reading is passed on.
  void sketchpadText(int x, int y, const char* text, int count, const PadReading& reading,
                     const char* /*codes*/) override {
    traceLine::sketchpadText(out_.writer, x, y, text, count, reading);
  }
  // Only the question is traced; nothing is returned, so this cannot affect the width the module
  // gets.
  void sketchpadTextWidth(const char* text, int length) override {
    traceLine::sketchpadTextWidth(out_.writer, text, length);
  }

 private:
  // Host calls and drawing calls share this one writer, which keeps their lines in the order the
  // calls were made.
  SinkWriter<StreamSink> out_;
};
