#include "sim/wine/actions.h"

#include "sim/wine/frame.h"
#include "sim/wine/output.h"
#include "sim/wine/wine_host.h"

namespace {

constexpr int exitSuccess = 0;
constexpr int exitUsage = 2;

constexpr int fieldCapacity = 5;

// The fields of an action between its colons, each a range of the written text.
struct Fields {
  const char* start[fieldCapacity];
  size_t length[fieldCapacity];
  int count;  // fieldCapacity + 1 when there are more
};

Fields fieldsOf(const char* written) {
  Fields fields{};
  const char* start = written;
  for (const char* at = written;; ++at) {
    if (*at == ':' || *at == '\0') {
      if (fields.count < fieldCapacity) {
        fields.start[fields.count] = start;
        fields.length[fields.count] = static_cast<size_t>(at - start);
      }
      ++fields.count;
      if (*at == '\0') {
        break;
      }
      start = at + 1;
    }
  }
  if (fields.count > fieldCapacity) {
    fields.count = fieldCapacity + 1;
  }
  return fields;
}

int digitValue(char c, int base) {
  int value = 36;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'z') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'Z') {
    value = c - 'A' + 10;
  }
  return value < base ? value : -1;
}

// A whole field in `base`, no sign or blank of its own except a "-" where `low` is negative,
// within [low, high].
bool parseNumber(const char* field, size_t length, int64_t low, int64_t high, int64_t* value,
                 int base = 10) {
  if (length == 0 || field[0] == '+') {
    return false;
  }
  const bool negative = field[0] == '-';
  if (negative && (low >= 0 || length == 1)) {
    return false;
  }
  uint64_t magnitude = 0;
  for (size_t k = negative ? 1 : 0; k < length; ++k) {
    const int digit = digitValue(field[k], base);
    if (digit < 0) {
      return false;
    }
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (magnitude > (uint64_t{1} << 40)) {
      return false;  // past every range below
    }
  }
  const int64_t parsed =
      negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  if (parsed < low || parsed > high) {
    return false;
  }
  *value = parsed;
  return true;
}

constexpr int64_t intLowest = -2147483647 - 1;
constexpr int64_t intHighest = 2147483647;
constexpr int64_t unsignedHighest = 4294967295;

template <typename Target>
bool parseField(const Fields& fields, int k, int64_t low, int64_t high, Target* target) {
  int64_t value = 0;
  if (!parseNumber(fields.start[k], fields.length[k], low, high, &value)) {
    return false;
  }
  *target = static_cast<Target>(value);
  return true;
}

bool parseWordParameter(const Fields& fields, WPARAM* value) {
  const char* field = fields.start[2];
  const size_t length = fields.length[2];
  int64_t parsed = 0;
  bool good = false;
  if (length > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) {
    good = field[2] != '-' && parseNumber(field + 2, length - 2, 0, unsignedHighest, &parsed, 16);
  } else {
    good = parseNumber(field, length, 0, unsignedHighest, &parsed);
  }
  *value = static_cast<WPARAM>(parsed);
  return good;
}

struct Form {
  const char* name;
  Action::Kind kind;
  int fields;  // including the name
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

const Form* formNamed(const char* name, size_t length) {
  for (const Form& form : forms) {
    if (textLength(form.name) == length) {
      bool same = true;
      for (size_t k = 0; k < length; ++k) {
        same = same && form.name[k] == name[k];
      }
      if (same) {
        return &form;
      }
    }
  }
  return nullptr;
}

bool parseFields(const Form& form, const Fields& fields, Action* action) {
  switch (form.kind) {
    case Action::Kind::open:
      return fields.count == 1 || (parseField(fields, 1, 0, 65535, &action->width) &&
                                   parseField(fields, 2, 0, 65535, &action->height));
    case Action::Kind::message:
      action->wordText = fields.start[2];
      return parseField(fields, 1, 0, unsignedHighest, &action->message) &&
             parseWordParameter(fields, &action->wordParameter);
    case Action::Kind::key:
      return parseField(fields, 1, 0, intHighest, &action->display) &&
             parseField(fields, 2, 0, unsignedHighest, &action->code);
    case Action::Kind::button:
      return parseField(fields, 1, 0, intHighest, &action->display) &&
             parseField(fields, 2, intLowest, intHighest, &action->button) &&
             parseField(fields, 3, intLowest, intHighest, &action->event);
    case Action::Kind::label:
      return parseField(fields, 1, 0, intHighest, &action->display) &&
             parseField(fields, 2, intLowest, intHighest, &action->button);
    case Action::Kind::close:
    case Action::Kind::redraw:
    case Action::Kind::menu:
      return parseField(fields, 1, 0, intHighest, &action->display);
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

// The echo line's words after "> ", which the error messages repeat.
void echoWords(Output& out, const Action& action) {
  switch (action.kind) {
    case Action::Kind::open:
      out.text("open ").unsignedNumber(action.width).character(' ').unsignedNumber(action.height);
      return;
    case Action::Kind::message:
      out.text("message ").unsignedNumber(action.message).character(' ').text(action.wordText);
      return;
    case Action::Kind::close:
      out.text("close ").number(action.display);
      return;
    case Action::Kind::redraw:
      out.text("redraw ").number(action.display);
      return;
    case Action::Kind::key:
      out.text("key ").number(action.display).character(' ').unsignedNumber(action.code);
      return;
    case Action::Kind::button:
      out.text("button ")
          .number(action.display)
          .character(' ')
          .number(action.button)
          .character(' ')
          .number(action.event);
      return;
    case Action::Kind::label:
      out.text("label ").number(action.display).character(' ').number(action.button);
      return;
    case Action::Kind::menu:
      out.text("menu ").number(action.display);
      return;
    case Action::Kind::input:
      out.text("input ").quotedText(action.text);
      return;
    case Action::Kind::version:
      out.text("version");
      return;
  }
}

void resultLine(bool value) {
  traceOut.text(value ? "= true" : "= false").line();
}

void openedLine(int display) {
  if (display < 0) {
    traceOut.text("= null").line();
  } else {
    traceOut.text("= ").number(display).line();
  }
}

void menuLines(int display) {
  const MFDBUTTONMENU* entries = nullptr;
  const int count = wineHost::display(display).ButtonMenu(&entries);
  traceOut.text("= ").number(count).line();
  if (entries == nullptr) {
    return;
  }
  for (int k = 0; k < count; ++k) {
    const MFDBUTTONMENU& entry = entries[k];
    traceOut.quotedText(entry.line1)
        .character(' ')
        .quotedText(entry.line2)
        .character(' ')
        .quoted(&entry.selchar, 1)
        .line();
  }
}

bool check(const Action& action) {
  if (needsDisplay(action.kind) && !wineHost::isOpen(action.display)) {
    errorOut.text("orbiter: unknown display ").number(action.display).text(" in '");
    echoWords(errorOut, action);
    errorOut.text("'").line();
    return false;
  }
  if (action.kind == Action::Kind::input && !wineHost::inputBoxOpen()) {
    errorOut.text("orbiter: no input box is open for '");
    echoWords(errorOut, action);
    errorOut.text("'").line();
    return false;
  }
  if (action.kind == Action::Kind::open || action.kind == Action::Kind::message) {
    if (!wineHost::hasMode()) {
      errorOut.text("orbiter: the module has registered no display mode").line();
      return false;
    }
    if (!wineHost::displayRoomLeft()) {
      errorOut.text("orbiter: this host keeps at most ")
          .number(wineHost::displayCapacity)
          .text(" displays")
          .line();
      return false;
    }
  }
  return true;
}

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

bool drawFrame(int display, Frame* frame, const char* frameFolder, int* redraws) {
  clearFrame(frame);
  wineHost::redraw(display, frame->dc);
  const int index = (*redraws)++;
  if (frameFolder == nullptr) {
    return true;
  }
  if (!frameFilePath(frameFolder, index)) {
    errorOut.text("orbiter: the frame folder's path is too long").line();
    return false;
  }
  return writeFrame(*frame, framePath);
}

bool perform(const Action& action, Frame* frame, const char* frameFolder, int* redraws) {
  switch (action.kind) {
    case Action::Kind::open:
      openedLine(wineHost::openDisplay(action.width, action.height));
      return true;
    case Action::Kind::message:
      openedLine(wineHost::sendModeMessage(action.message, action.wordParameter));
      return true;
    case Action::Kind::close:
      wineHost::closeDisplay(action.display);
      return true;
    case Action::Kind::redraw:
      return drawFrame(action.display, frame, frameFolder, redraws);
    case Action::Kind::key:
      resultLine(wineHost::display(action.display).ConsumeKeyBuffered(action.code));
      return true;
    case Action::Kind::button:
      resultLine(wineHost::display(action.display).ConsumeButton(action.button, action.event));
      return true;
    case Action::Kind::label: {
      // Each result is had before its line begins: the call may print host-call lines itself.
      const char* label = wineHost::display(action.display).ButtonLabel(action.button);
      traceOut.text("= ").quotedText(label).line();
      return true;
    }
    case Action::Kind::menu:
      menuLines(action.display);
      return true;
    case Action::Kind::input:
      resultLine(wineHost::answerInputBox(action.text));
      return true;
    case Action::Kind::version: {
      const int version = wineHost::moduleVersion();
      traceOut.text("= ").number(version).line();
      return true;
    }
  }
  return true;
}

}  // namespace

bool parseAction(const char* written, Action* action) {
  size_t nameLength = 0;
  while (written[nameLength] != '\0' && written[nameLength] != ':') {
    ++nameLength;
  }
  const Form* form = formNamed(written, nameLength);
  if (form == nullptr) {
    errorOut.text("orbiter trace: unknown action '").text(written).text("'").line();
    return false;
  }
  *action = Action{};
  action->kind = form->kind;
  action->width = 256;
  action->height = 256;
  Fields fields{};
  if (form->kind == Action::Kind::input) {
    // The entry is everything after the first colon, colons included.
    fields.count = written[nameLength] == ':' ? 2 : 1;
    action->text = written[nameLength] == ':' ? written + nameLength + 1 : "";
  } else {
    fields = fieldsOf(written);
  }
  const bool shapeFits =
      fields.count == form->fields || (form->kind == Action::Kind::open && fields.count == 1);
  if (!shapeFits || !parseFields(*form, fields, action)) {
    errorOut.text("orbiter trace: malformed action '")
        .text(written)
        .text("': expected ")
        .text(form->usage)
        .line();
    return false;
  }
  return true;
}

int runActions(const Action* actions, int count, Frame* frame, const char* frameFolder) {
  int redraws = 0;
  for (int k = 0; k < count; ++k) {
    const Action& action = actions[k];
    if (!check(action)) {
      return exitUsage;
    }
    traceOut.text("> ");
    echoWords(traceOut, action);
    traceOut.line();
    if (!perform(action, frame, frameFolder, &redraws)) {
      return exitUsage;
    }
  }
  return exitSuccess;
}
