// The shared actions performed on the Linux stand-in host.
#include "sim/host/actions.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "sim/host/text_sinks.h"
#include "tools/authoring/replace_file.h"
#include "tools/authoring/source_file.h"

namespace {

// The kernel's view of a StandInHost, with a surface for each display as it opens.
class LinuxActionHost final : public ActionHost {
 public:
  // All three arguments are kept as references, the session included, so each must outlive this
  // object; runActions meets this by building it after the host, as a local.
  LinuxActionHost(StandInHost& host, SurfaceFactory& surfaces, const ActionSession& session)
      : host_(host), surfaces_(surfaces), session_(session) {}

  bool hasMode() const override { return host_.hasMode(); }
  int displaysOpened() const override { return host_.displaysOpened(); }
  bool isOpen(int display) const override { return host_.isOpen(display); }
  bool inputBoxOpen() const override { return host_.inputBox().has_value(); }
  MFD& display(int display) override { return host_.display(display); }
  void closeDisplay(int display) override { host_.closeDisplay(display); }
  bool answerInputBox(const char* entry) override { return host_.answerInputBox(entry); }
  int moduleVersion() override { return host_.moduleVersion(); }

  // A mode message can open a display, whose size travels packed in wordParameter: the width in
  // the low 16 bits, the height in the next 16. For 0x00F00140 the width is 0x0140 = 320 and the
  // height 0x00F0 = 240.
  int sendModeMessage(UINT message, WPARAM wordParameter) override {
    return opened(host_.sendModeMessage(message, wordParameter),
                  static_cast<DWORD>(wordParameter & 0xFFFF),
                  static_cast<DWORD>(wordParameter >> 16 & 0xFFFF));
  }
  int openDisplay(uint16_t width, uint16_t height) override {
    return opened(host_.openDisplay(width, height), width, height);
  }
  const char* modeName() const override { return host_.modeName(); }
  int openDisplayFromScenario(uint16_t width, uint16_t height) override {
    return opened(host_.openDisplayFromScenario(width, height), width, height);
  }

  // A scenario's path is the host's, like the scenarios the simulator keeps in its own folder: a
  // relative one lies under the working folder (--dir). Written beside and renamed over the file,
  // so a failed save leaves an older one whole.
  bool writeScenarioFile(const char* path, const Scenario& scenario) override {
    // Checked before the file is touched, so a scenario that did not fit leaves an existing file
    // as it was.
    if (scenario.overflowed) {
      *session_.errors << session_.program << ": cannot save the scenario '" << path
                       << "': it would be longer than " << scenarioCapacity << " bytes\n";
      return false;
    }
    std::string reason;
    // The string is built from an explicit length, so the bytes need no terminating zero and may
    // contain one.
    if (!replaceFile(path, std::string(scenario.bytes, scenario.length), &reason)) {
      *session_.errors << session_.program << ": cannot save the scenario '" << path
                       << "': " << reason << '\n';
      return false;
    }
    return true;
  }

  bool readScenarioFile(const char* path, Scenario* scenario) override {
    const SourceFile file = readSourceFile(path, scenarioCapacity);
    // A failed read is reported ahead of a cut one, and null means neither happened. The pointer
    // may lead into file.reason, so it is valid only while file lives.
    const char* problem = file.status != SourceStatus::read ? file.reason.c_str()
                          : file.cut                        ? "it is longer than the host reads"
                                                            : nullptr;
    if (problem != nullptr) {
      *session_.errors << session_.program << ": cannot load the scenario '" << path
                       << "': " << problem << '\n';
      return false;
    }
    // Reached only once the whole file has been read within scenarioCapacity; on the failures
    // above the caller's scenario stays unchanged. Setting the position to 0 makes reading begin
    // at the first byte.
    std::memcpy(scenario->bytes, file.bytes.data(), file.bytes.size());
    scenario->length = file.bytes.size();
    scenario->position = 0;
    return true;
  }
  bool redraw(int display) override {
    // The display must have been opened through this object: its number indexes the surfaces
    // unchecked, and the entry is dereferenced.
    host_.redraw(display, *displaySurfaces_[static_cast<size_t>(display)]);
    return true;
  }
  bool redrawAskedFor(int display) const override { return host_.redrawAskedFor(display); }

 private:
  // Common end of the three ways to open a display. The host has already acted when this runs; an
  // empty result becomes -1 and no surface is requested for it.
  int opened(std::optional<int> display, DWORD width, DWORD height) {
    if (!display) {
      return -1;
    }
    displaySurfaces_.resize(static_cast<size_t>(*display) + 1, nullptr);
    // Only the address is kept, so the factory's surface has to stay alive for later redraws.
    displaySurfaces_[static_cast<size_t>(*display)] =
        &surfaces_.surfaceFor(*display, width, height);
    return *display;
  }

  StandInHost& host_;
  SurfaceFactory& surfaces_;
  const ActionSession& session_;
  std::vector<Surface*> displaySurfaces_;
};

bool enterFolder(const std::string& folder, const ActionSession& session) {
  // An empty name means staying in the current folder and counts as success. The change made by
  // chdir holds for the whole process, so relative paths used afterwards resolve from there.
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
  // The C string selects the overload that fills in an action or a failure; error is written only
  // when parsing fails.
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
  // Made absolute before any change of folder, since a relative module path would otherwise be
  // looked up in the start folder.
  const std::filesystem::path module = std::filesystem::absolute(session.modulePath, failure);
  if (failure) {
    errors << session.program << ": cannot resolve the module path '" << session.modulePath
           << "': " << failure.message() << '\n';
    return exitUsage;
  }
  // Taken from the current folder, before the start folder is entered.
  std::string workingFolder = session.workingFolder;
  if (!session.startFolder.empty()) {
    // With a start folder set, the working folder is entered second, so it must be absolute by
    // then. From /home/a, "run" becomes /home/a/run, and an empty name becomes /home/a itself, the
    // folder to come back to.
    workingFolder = workingFolder.empty()
                        ? std::filesystem::current_path(failure).string()
                        : std::filesystem::absolute(workingFolder, failure).string();
    if (failure) {
      errors << session.program << ": cannot resolve the working folder: " << failure.message()
             << '\n';
      return exitUsage;
    }
  }
  // The module is loaded from the start folder if there is one, otherwise directly from the
  // working folder.
  if (!enterFolder(session.startFolder.empty() ? workingFolder : session.startFolder, session)) {
    return exitUsage;
  }
  StandInHost host(session.listener, session.hostStyle);
  std::string error;
  if (!host.load(module.string(), &error)) {
    errors << session.program << ": cannot load the module: " << error << '\n';
    return exitUsage;
  }
  // Now that the module is loaded, the actions get the working folder. A failure here must unload
  // the module, unlike the earlier exits, where none was loaded.
  if (!session.startFolder.empty() && !enterFolder(workingFolder, session)) {
    host.unload();
    return exitUsage;
  }
  LinuxActionHost actionHost(host, *session.surfaces, session);
  SinkWriter<StreamSink> errorWriter(errors);
  // Declared outside the condition because output keeps a pointer into it, which must stay valid
  // until the actions have run.
  std::optional<SinkWriter<StreamSink>> traceWriter;
  ActionOutput output;
  if (session.trace != nullptr) {
    traceWriter.emplace(*session.trace);
    output.trace = &traceWriter->writer;
  }
  output.errors = &errorWriter.writer;
  output.program = session.program.c_str();
  // The pointer and count select the shared overload, which performs the actions through
  // actionHost. Its result is held while the module is unloaded, then returned as the exit code.
  const int exitCode = runActions(actionHost, actions.data(), actions.size(), output);
  host.unload();
  return exitCode;
}
