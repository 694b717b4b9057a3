// The shared actions performed on the Wine test host, and its redraws into a frame.
#include "sim/wine/actions.h"

#include "sim/wine/frame.h"
#include "sim/wine/output.h"
#include "sim/wine/system.h"
#include "sim/wine/wine_host.h"

namespace {

// The frame file of the redraw numbered `index`: FOLDER\frame-K.bmp.
constexpr size_t framePathCapacity = 1024;
// One buffer shared by all redraws: each frameFilePath call overwrites it, so the path must be
// used before the next call.
char framePath[framePathCapacity];

// Builds the path by appending pieces, so folder "out" and index 12 give out\frame-12.bmp. The
// index must not be negative, as the digit arithmetic assumes. Gives false when the path does not
// fit.
bool frameFilePath(const char* folder, int index) {
  size_t length = 0;
  auto append = [&length](const char* text) {
    for (size_t k = 0; text[k] != '\0'; ++k) {
      // Keeps the last place for the terminator, so the longest path is 1023 characters.
      if (length + 1 == framePathCapacity) {
        return false;
      }
      framePath[length++] = text[k];
    }
    return true;
  };
  char digits[12];
  int count = 0;
  // Digits come out lowest first, 120 as '0', '2', '1', and are reversed below. Testing at the end
  // of the loop makes index 0 give "0" instead of nothing.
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

// Lets the shared runActions drive the Wine host. The display and mode calls pass straight to
// wineHost, whose state lies outside this object; only the scenario files and the redraws have
// logic of their own here.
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
  const char* modeName() const override { return wineHost::modeName(); }
  int openDisplayFromScenario(uint16_t width, uint16_t height) override {
    return wineHost::openDisplayFromScenario(width, height);
  }

  // A test host's file: written in place, the reason given as the system's error number.
  bool writeScenarioFile(const char* path, const Scenario& scenario) override {
    // Checked before the file is opened, because CREATE_ALWAYS would empty an existing one. Error
    // 0 makes failWith give the length limit as the reason.
    if (scenario.overflowed) {
      return failWith("cannot save the scenario", path, 0);
    }
    const HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      return failWith("cannot save the scenario", path, GetLastError());
    }
    DWORD written = 0;
    const bool wrote =
        WriteFile(file, scenario.bytes, static_cast<DWORD>(scenario.length), &written, nullptr) &&
        written == scenario.length;
    // Read before CloseHandle, which may replace the thread's last error.
    const DWORD error = wrote ? 0 : GetLastError();
    CloseHandle(file);
    return wrote || failWith("cannot save the scenario", path, error);
  }

  bool readScenarioFile(const char* path, Scenario* scenario) override {
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      return failWith("cannot load the scenario", path, GetLastError());
    }
    size_t length = 0;
    bool good = true;
    // ReadFile may give fewer bytes than asked for, so reading goes on until it succeeds with 0
    // bytes, the end of the file.
    for (;;) {
      DWORD read = 0;
      if (!ReadFile(file, scenario->bytes + length, static_cast<DWORD>(scenarioCapacity - length),
                    &read, nullptr)) {
        good = false;
        break;
      }
      if (read == 0) {
        break;
      }
      length += read;
      // With the buffer full, a further read into it would ask for 0 bytes and look like the end
      // of the file. Trying for one more byte tells a file of exactly scenarioCapacity bytes,
      // which is accepted, from a longer one.
      if (length == scenarioCapacity) {
        char more = 0;
        good = ReadFile(file, &more, 1, &read, nullptr) && read == 0;
        break;
      }
    }
    const DWORD error = good ? 0 : GetLastError();
    CloseHandle(file);
    // Set on failure too, so the scenario may then hold only part of the file; the caller has to
    // go by the result.
    scenario->length = length;
    scenario->position = 0;
    return good || failWith("cannot load the scenario", path, error);
  }
  bool redrawAskedFor(int display) const override { return wineHost::redrawAskedFor(display); }

  bool redraw(int display) override {
    // Today's host draws a display on a surface of its own size, with its font 0.
    uint32_t width = 0;
    uint32_t height = 0;
    wineHost::displaySize(display, &width, &height);
    // The frame is rebuilt only when it does not suit this display, so successive redraws of equal
    // size can share one. Sides above 0x7FFF are cut to that value: a width of 40000 asks for
    // 32767.
    if (wineHost::style() == HostStyle::current && !isFontZeroFrameFor(*frame_, width, height)) {
      destroyFrame(frame_);
      if (!createFontZeroFrame(frame_, static_cast<int>(width > 0x7FFF ? 0x7FFF : width),
                               static_cast<int>(height > 0x7FFF ? 0x7FFF : height))) {
        return false;
      }
    }
    // The frame is reused between redraws, so without clearing, the previous picture would show
    // through.
    clearFrame(frame_);
    wineHost::redraw(display, frame_->dc);
    // Counts each redraw that reaches the drawing, even when no file is wanted or writing it
    // fails. One that stops because its frame cannot be created takes no number.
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
  // Gives false in every case, so callers can report and fail in one expression. An `error` of 0
  // stands for a scenario that exceeds the capacity.
  bool failWith(const char* what, const char* path, DWORD error) {
    errorOut.text("orbiter: ").text(what).text(" '").text(path).text("'");
    if (error != 0) {
      errorOut.text(": system error ").unsignedNumber(error);
    } else {
      errorOut.text(": it would be longer than ").unsignedNumber(scenarioCapacity).text(" bytes");
    }
    errorOut.line();
    return false;
  }

  // Borrowed from the caller, so it must outlive this host. redraw may destroy and recreate its
  // contents in place, so nothing taken from the frame earlier, such as its dc, should be kept
  // across a redraw.
  Frame* frame_;
  const char* frameFolder_;
  int redraws_ = 0;
};

}  // namespace

// Each call makes a new host, so frame numbers start again at 0. `count` must not be negative, as
// it is converted to size_t.
int runWineActions(const Action* actions, int count, Frame* frame, const char* frameFolder) {
  WineActionHost host(frame, frameFolder);
  ActionOutput output;
  output.trace = &traceOut;
  output.errors = &errorOut;
  output.program = "orbiter";
  return runActions(host, actions, static_cast<size_t>(count), output);
}
