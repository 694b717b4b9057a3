#include "sim/host/actions.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <type_traits>

#include "sim/host/trace_writer.h"

namespace {

std::vector<std::string> fieldsOf(const std::string& written) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t colon = written.find(':', start);
    fields.push_back(written.substr(start, colon - start));
    if (colon == std::string::npos) {
      return fields;
    }
    start = colon + 1;
  }
}

// A whole field in `base`, no sign or blank of its own, within [low, high].
template <typename Number>
bool parseNumber(const std::string& field, Number low, Number high, Number* value, int base = 10) {
  if (field.empty() || field[0] == '+' || (field[0] == '-' && low >= 0)) {
    return false;
  }
  const char* end = field.data() + field.size();
  Number parsed{};
  const auto [stop, failure] = std::from_chars(field.data(), end, parsed, base);
  if (failure != std::errc() || stop != end || parsed < low || parsed > high) {
    return false;
  }
  *value = parsed;
  return true;
}

bool parseWordParameter(const std::string& field, WPARAM* value) {
  constexpr WPARAM most = std::numeric_limits<WPARAM>::max();
  if (field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) {
    const std::string digits = field.substr(2);
    return digits[0] != '-' && parseNumber<WPARAM>(digits, 0, most, value, 16);
  }
  return parseNumber<WPARAM>(field, 0, most, value);
}

bool parseDisplay(const std::string& field, int* display) {
  return parseNumber<int>(field, 0, std::numeric_limits<int>::max(), display);
}

bool parseSigned(const std::string& field, int* value) {
  return parseNumber<int>(field, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                          value);
}

bool parseUnsigned(const std::string& field, uint32_t* value) {
  return parseNumber<uint32_t>(field, 0, std::numeric_limits<uint32_t>::max(), value);
}

struct Form {
  const char* name;
  Action::Kind kind;
  size_t fields;  // including the name
  const char* usage;
};

const Form forms[] = {
    {"open", Action::Kind::open, 3, "open or open:W:H (W and H 0 to 65535)"},
    {"message", Action::Kind::message, 3, "message:M:WPARAM"},
    {"close", Action::Kind::close, 2, "close:D"},
    {"redraw", Action::Kind::redraw, 2, "redraw:D"},
    {"key", Action::Kind::key, 3, "key:D:CODE"},
    {"button", Action::Kind::button, 4, "button:D:B:EVENT"},
    {"label", Action::Kind::label, 3, "label:D:B"},
    {"menu", Action::Kind::menu, 2, "menu:D"},
    {"input", Action::Kind::input, 2, "input:TEXT"},
    {"version", Action::Kind::version, 1, "version"},
};

const Form* formNamed(const std::string& name) {
  for (const Form& form : forms) {
    if (name == form.name) {
      return &form;
    }
  }
  return nullptr;
}

bool parseFields(const Form& form, const std::vector<std::string>& fields, Action* action) {
  switch (form.kind) {
    case Action::Kind::open:
      return fields.size() == 1 || (parseNumber<uint16_t>(fields[1], 0, 65535, &action->width) &&
                                    parseNumber<uint16_t>(fields[2], 0, 65535, &action->height));
    case Action::Kind::message:
      action->wordText = fields[2];
      return parseUnsigned(fields[1], &action->message) &&
             parseWordParameter(fields[2], &action->wordParameter);
    case Action::Kind::key:
      return parseDisplay(fields[1], &action->display) && parseUnsigned(fields[2], &action->code);
    case Action::Kind::button:
      return parseDisplay(fields[1], &action->display) && parseSigned(fields[2], &action->button) &&
             parseSigned(fields[3], &action->event);
    case Action::Kind::label:
      return parseDisplay(fields[1], &action->display) && parseSigned(fields[2], &action->button);
    case Action::Kind::close:
    case Action::Kind::redraw:
    case Action::Kind::menu:
      return parseDisplay(fields[1], &action->display);
    case Action::Kind::input:
    case Action::Kind::version:
      return true;
  }
  return false;
}

bool needsDisplay(Action::Kind kind) {
  return kind != Action::Kind::open && kind != Action::Kind::message &&
         kind != Action::Kind::input && kind != Action::Kind::version;
}

}  // namespace

std::optional<Action> parseAction(const std::string& written, std::string* error) {
  const std::string name = written.substr(0, written.find(':'));
  const Form* form = formNamed(name);
  if (form == nullptr) {
    *error = "unknown action '" + written + "'";
    return std::nullopt;
  }
  Action action;
  action.kind = form->kind;
  std::vector<std::string> fields;
  if (form->kind == Action::Kind::input) {
    // The entry is everything after the first colon, colons included.
    if (written.size() == name.size()) {
      fields = {name};
    } else {
      fields = {name, written.substr(name.size() + 1)};
      action.text = fields[1];
    }
  } else {
    fields = fieldsOf(written);
  }
  const bool shapeFits =
      fields.size() == form->fields || (form->kind == Action::Kind::open && fields.size() == 1);
  if (!shapeFits || !parseFields(*form, fields, &action)) {
    *error = "malformed action '" + written + "': expected " + form->usage;
    return std::nullopt;
  }
  return action;
}

std::string echoLine(const Action& action) {
  const std::string display = std::to_string(action.display);
  switch (action.kind) {
    case Action::Kind::open:
      return "> open " + std::to_string(action.width) + ' ' + std::to_string(action.height);
    case Action::Kind::message:
      return "> message " + std::to_string(action.message) + ' ' + action.wordText;
    case Action::Kind::close:
      return "> close " + display;
    case Action::Kind::redraw:
      return "> redraw " + display;
    case Action::Kind::key:
      return "> key " + display + ' ' + std::to_string(action.code);
    case Action::Kind::button:
      return "> button " + display + ' ' + std::to_string(action.button) + ' ' +
             std::to_string(action.event);
    case Action::Kind::label:
      return "> label " + display + ' ' + std::to_string(action.button);
    case Action::Kind::menu:
      return "> menu " + display;
    case Action::Kind::input:
      return "> input " + quoteBytes(action.text.data(), action.text.size());
    case Action::Kind::version:
      return "> version";
  }
  return ">";
}

ActionRunner::ActionRunner(StandInHost& host, SurfaceFactory& surfaces, std::ostream* trace)
    : host_(host), surfaces_(surfaces), trace_(trace) {}

bool ActionRunner::run(const Action& action, std::string* error) {
  if (!check(action, error)) {
    return false;
  }
  if (trace_ != nullptr) {
    *trace_ << echoLine(action) << '\n';
  }
  perform(action);
  return true;
}

bool ActionRunner::check(const Action& action, std::string* error) const {
  if (needsDisplay(action.kind) && !host_.isOpen(action.display)) {
    *error = "unknown display " + std::to_string(action.display) + " in '" +
             echoLine(action).substr(2) + "'";
    return false;
  }
  if (action.kind == Action::Kind::input && !host_.inputBox()) {
    *error = "no input box is open for '" + echoLine(action).substr(2) + "'";
    return false;
  }
  if ((action.kind == Action::Kind::open || action.kind == Action::Kind::message) &&
      !host_.hasMode()) {
    *error = "the module has registered no display mode";
    return false;
  }
  return true;
}

void ActionRunner::perform(const Action& action) {
  switch (action.kind) {
    case Action::Kind::open:
      return opened(host_.openDisplay(action.width, action.height), action.width, action.height);
    case Action::Kind::message:
      return opened(host_.sendModeMessage(action.message, action.wordParameter),
                    static_cast<DWORD>(action.wordParameter & 0xFFFF),
                    static_cast<DWORD>(action.wordParameter >> 16 & 0xFFFF));
    case Action::Kind::close:
      return host_.closeDisplay(action.display);
    case Action::Kind::redraw:
      return host_.redraw(action.display, *displaySurfaces_[action.display]);
    case Action::Kind::key:
      return result(host_.key(action.display, action.code));
    case Action::Kind::button:
      return result(host_.button(action.display, action.button, action.event));
    case Action::Kind::label:
      return result(quoteText(host_.label(action.display, action.button)));
    case Action::Kind::menu:
      return printMenu(action.display);
    case Action::Kind::input:
      return result(host_.answerInputBox(action.text));
    case Action::Kind::version:
      return result(host_.moduleVersion());
  }
}

void ActionRunner::opened(std::optional<int> display, DWORD width, DWORD height) {
  if (!display) {
    return result(std::string("null"));
  }
  displaySurfaces_.resize(static_cast<size_t>(*display) + 1, nullptr);
  displaySurfaces_[*display] = &surfaces_.surfaceFor(*display, width, height);
  result(*display);
}

void ActionRunner::printMenu(int display) {
  const MFDBUTTONMENU* entries = nullptr;
  const int count = host_.menu(display, &entries);
  result(count);
  if (trace_ == nullptr || entries == nullptr) {
    return;
  }
  for (int k = 0; k < count; ++k) {
    const MFDBUTTONMENU& entry = entries[k];
    *trace_ << quoteText(entry.line1) << ' ' << quoteText(entry.line2) << ' '
            << quoteBytes(&entry.selchar, 1) << '\n';
  }
}

template <typename Value>
void ActionRunner::result(const Value& value) {
  if (trace_ == nullptr) {
    return;
  }
  if constexpr (std::is_same_v<Value, bool>) {
    *trace_ << "= " << (value ? "true" : "false") << '\n';
  } else {
    *trace_ << "= " << value << '\n';
  }
}

namespace {

bool enterFolder(const std::string& folder, std::ostream& errors) {
  if (folder.empty() || chdir(folder.c_str()) == 0) {
    return true;
  }
  errors << "tarnwick: cannot enter the folder '" << folder << "': " << std::strerror(errno)
         << '\n';
  return false;
}

}  // namespace

int runActions(const ActionSession& session, const std::vector<Action>& actions) {
  std::ostream& errors = *session.errors;
  std::error_code failure;
  const std::filesystem::path module = std::filesystem::absolute(session.modulePath, failure);
  if (failure) {
    errors << "tarnwick: cannot resolve the module path '" << session.modulePath << "'\n";
    return exitModuleUnavailable;
  }
  // Taken from the current folder, before the start folder is entered.
  std::string workingFolder = session.workingFolder;
  if (!session.startFolder.empty()) {
    workingFolder = workingFolder.empty()
                        ? std::filesystem::current_path(failure).string()
                        : std::filesystem::absolute(workingFolder, failure).string();
    if (failure) {
      errors << "tarnwick: cannot resolve the working folder: " << failure.message() << '\n';
      return exitModuleUnavailable;
    }
  }
  if (!enterFolder(session.startFolder.empty() ? workingFolder : session.startFolder, errors)) {
    return exitModuleUnavailable;
  }
  StandInHost host(session.listener);
  std::string error;
  if (!host.load(module.string(), &error)) {
    errors << "tarnwick: cannot load the module: " << error << '\n';
    return exitModuleUnavailable;
  }
  if (!session.startFolder.empty() && !enterFolder(workingFolder, errors)) {
    host.unload();
    return exitModuleUnavailable;
  }
  ActionRunner runner(host, *session.surfaces, session.trace);
  int exitCode = exitSuccess;
  for (const Action& action : actions) {
    if (!runner.run(action, &error)) {
      errors << "tarnwick: " << error << '\n';
      exitCode = exitUsage;
      break;
    }
  }
  host.unload();
  return exitCode;
}
