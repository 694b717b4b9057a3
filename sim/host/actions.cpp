// The shared actions performed on the Linux stand-in host.
#include "sim/host/actions.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "sim/host/text_sinks.h"

namespace {

// The kernel's view of a StandInHost, with a surface for each display as it opens.
class LinuxActionHost final : public ActionHost {
 public:
  LinuxActionHost(StandInHost& host, SurfaceFactory& surfaces) : host_(host), surfaces_(surfaces) {}

  bool hasMode() const override { return host_.hasMode(); }
  int displaysOpened() const override { return host_.displaysOpened(); }
  bool isOpen(int display) const override { return host_.isOpen(display); }
  bool inputBoxOpen() const override { return host_.inputBox().has_value(); }
  MFD& display(int display) override { return host_.display(display); }
  void closeDisplay(int display) override { host_.closeDisplay(display); }
  bool answerInputBox(const char* entry) override { return host_.answerInputBox(entry); }
  int moduleVersion() override { return host_.moduleVersion(); }

  int sendModeMessage(UINT message, WPARAM wordParameter) override {
    return opened(host_.sendModeMessage(message, wordParameter),
                  static_cast<DWORD>(wordParameter & 0xFFFF),
                  static_cast<DWORD>(wordParameter >> 16 & 0xFFFF));
  }
  int openDisplay(uint16_t width, uint16_t height) override {
    return opened(host_.openDisplay(width, height), width, height);
  }
  bool redraw(int display) override {
    host_.redraw(display, *displaySurfaces_[static_cast<size_t>(display)]);
    return true;
  }
  bool redrawAskedFor(int display) const override { return host_.redrawAskedFor(display); }

 private:
  int opened(std::optional<int> display, DWORD width, DWORD height) {
    if (!display) {
      return -1;
    }
    displaySurfaces_.resize(static_cast<size_t>(*display) + 1, nullptr);
    displaySurfaces_[static_cast<size_t>(*display)] =
        &surfaces_.surfaceFor(*display, width, height);
    return *display;
  }

  StandInHost& host_;
  SurfaceFactory& surfaces_;
  std::vector<Surface*> displaySurfaces_;
};

bool enterFolder(const std::string& folder, const ActionSession& session) {
  if (folder.empty() || chdir(folder.c_str()) == 0) {
    return true;
  }
  *session.errors << session.program << ": cannot enter the folder '" << folder
                  << "': " << std::strerror(errno) << '\n';
  return false;
}

}  // namespace

std::string actionHelp() {
  SinkWriter<StringSink> help;
  writeActionHelp(help.writer);
  return help.sink.text;
}

std::optional<Action> parseAction(const std::string& written, std::string* error) {
  Action action;
  ActionError failure;
  if (parseAction(written.c_str(), &action, &failure)) {
    return action;
  }
  SinkWriter<StringSink> message;
  writeActionError(message.writer, written.c_str(), failure);
  *error = message.sink.text;
  return std::nullopt;
}

int runActions(const ActionSession& session, const std::vector<Action>& actions) {
  std::ostream& errors = *session.errors;
  std::error_code failure;
  const std::filesystem::path module = std::filesystem::absolute(session.modulePath, failure);
  if (failure) {
    errors << session.program << ": cannot resolve the module path '" << session.modulePath
           << "': " << failure.message() << '\n';
    return exitUsage;
  }
  // Taken from the current folder, before the start folder is entered.
  std::string workingFolder = session.workingFolder;
  if (!session.startFolder.empty()) {
    workingFolder = workingFolder.empty()
                        ? std::filesystem::current_path(failure).string()
                        : std::filesystem::absolute(workingFolder, failure).string();
    if (failure) {
      errors << session.program << ": cannot resolve the working folder: " << failure.message()
             << '\n';
      return exitUsage;
    }
  }
  if (!enterFolder(session.startFolder.empty() ? workingFolder : session.startFolder, session)) {
    return exitUsage;
  }
  StandInHost host(session.listener, session.hostStyle);
  std::string error;
  if (!host.load(module.string(), &error)) {
    errors << session.program << ": cannot load the module: " << error << '\n';
    return exitUsage;
  }
  if (!session.startFolder.empty() && !enterFolder(workingFolder, session)) {
    host.unload();
    return exitUsage;
  }
  LinuxActionHost actionHost(host, *session.surfaces);
  SinkWriter<StreamSink> errorWriter(errors);
  std::optional<SinkWriter<StreamSink>> traceWriter;
  ActionOutput output;
  if (session.trace != nullptr) {
    traceWriter.emplace(*session.trace);
    output.trace = &traceWriter->writer;
  }
  output.errors = &errorWriter.writer;
  output.program = session.program.c_str();
  const int exitCode = runActions(actionHost, actions.data(), actions.size(), output);
  host.unload();
  return exitCode;
}
