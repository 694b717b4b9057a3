// The shared actions performed on the Wine test host, and its redraws into a frame.
#include "sim/wine/actions.h"

#include "sim/wine/frame.h"
#include "sim/wine/output.h"
#include "sim/wine/wine_host.h"

namespace {

// The frame file of the redraw numbered `index`: FOLDER\frame-K.bmp.
constexpr size_t framePathCapacity = 1024;
char framePath[framePathCapacity];

bool frameFilePath(const char* folder, int index) {
  size_t length = 0;
  auto append = [&length](const char* text) {
    for (size_t k = 0; text[k] != '\0'; ++k) {
      if (length + 1 == framePathCapacity) {
        return false;
      }
      framePath[length++] = text[k];
    }
    return true;
  };
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + index % 10);
    index /= 10;
  } while (index != 0);
  char number[12];
  for (int k = 0; k < count; ++k) {
    number[k] = digits[count - 1 - k];
  }
  number[count] = '\0';
  const bool fits = append(folder) && append("\\frame-") && append(number) && append(".bmp");
  framePath[length] = '\0';
  return fits;
}

class WineActionHost : public ActionHost {
 public:
  WineActionHost(Frame* frame, const char* frameFolder)
      : frame_(frame), frameFolder_(frameFolder) {}

  bool hasMode() const override { return wineHost::hasMode(); }
  int displaysOpened() const override { return wineHost::displaysOpened(); }
  int displayCapacity() const override { return wineHost::displayCapacity; }
  bool isOpen(int display) const override { return wineHost::isOpen(display); }
  bool inputBoxOpen() const override { return wineHost::inputBoxOpen(); }
  MFD& display(int display) override { return wineHost::display(display); }
  int sendModeMessage(UINT message, WPARAM wordParameter) override {
    return wineHost::sendModeMessage(message, wordParameter);
  }
  int openDisplay(uint16_t width, uint16_t height) override {
    return wineHost::openDisplay(width, height);
  }
  void closeDisplay(int display) override { wineHost::closeDisplay(display); }
  bool answerInputBox(const char* entry) override { return wineHost::answerInputBox(entry); }
  int moduleVersion() override { return wineHost::moduleVersion(); }
  bool redrawAskedFor(int display) const override { return wineHost::redrawAskedFor(display); }

  bool redraw(int display) override {
    // Today's host draws a display on a surface of its own size, with its font 0.
    uint32_t width = 0;
    uint32_t height = 0;
    wineHost::displaySize(display, &width, &height);
    if (wineHost::style() == HostStyle::current && !isFontZeroFrameFor(*frame_, width, height)) {
      destroyFrame(frame_);
      if (!createFontZeroFrame(frame_, static_cast<int>(width > 0x7FFF ? 0x7FFF : width),
                               static_cast<int>(height > 0x7FFF ? 0x7FFF : height))) {
        return false;
      }
    }
    clearFrame(frame_);
    wineHost::redraw(display, frame_->dc);
    const int index = redraws_++;
    if (frameFolder_ == nullptr) {
      return true;
    }
    if (!frameFilePath(frameFolder_, index)) {
      errorOut.text("orbiter: the frame folder's path is too long").line();
      return false;
    }
    return writeFrame(*frame_, framePath);
  }

 private:
  Frame* frame_;
  const char* frameFolder_;
  int redraws_ = 0;
};

}  // namespace

int runWineActions(const Action* actions, int count, Frame* frame, const char* frameFolder) {
  WineActionHost host(frame, frameFolder);
  ActionOutput output;
  output.trace = &traceOut;
  output.errors = &errorOut;
  output.program = "orbiter";
  return runActions(host, actions, static_cast<size_t>(count), output);
}
