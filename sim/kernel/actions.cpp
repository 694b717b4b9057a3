// The actions' grammar, echo lines and runner, shared by both stand-in hosts; no library.
#include "sim/kernel/actions.h"

#include "sim/kernel/host_constants.h"

namespace {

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
        ++fields.count;
      } else {
        fields.count = fieldCapacity + 1;
      }
      if (*at == '\0') {
        return fields;
      }
      start = at + 1;
    }
  }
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

constexpr uint64_t uint64Highest = ~uint64_t{0};

// Digits only, in base 10 or 16, at most `high`.
bool parseMagnitude(const char* digits, size_t length, uint64_t high, uint64_t* value,
                    int base = 10) {
  if (length == 0) {
    return false;
  }
  // Compared, not divided: a 64-bit division would need a runtime helper on i386.
  const uint64_t lastScalable = base == 16 ? uint64Highest / 16 : uint64Highest / 10;
  uint64_t magnitude = 0;
  for (size_t k = 0; k < length; ++k) {
    const int digit = digitValue(digits[k], base);
    if (digit < 0 || magnitude > lastScalable) {
      return false;
    }
    const uint64_t scaled = magnitude * static_cast<uint64_t>(base);
    if (scaled > uint64Highest - static_cast<uint64_t>(digit)) {
      return false;
    }
    magnitude = scaled + static_cast<uint64_t>(digit);
  }
  if (magnitude > high) {
    return false;
  }
  *value = magnitude;
  return true;
}

constexpr int64_t intLowest = -2147483647 - 1;
constexpr uint64_t unsignedHighest = 4294967295u;

template <typename Target>
bool parseUnsignedField(const Fields& fields, int k, uint64_t high, Target* target) {
  uint64_t value = 0;
  if (!parseMagnitude(fields.start[k], fields.length[k], high, &value)) {
    return false;
  }
  *target = static_cast<Target>(value);
  return true;
}

// An int, with a "-" of its own but no "+". Any 32 bits are taken, as the help promises: 2^31 to
// 2^32 - 1 are the same bits as the negative ints the host's int parameter receives for them.
bool parseSignedField(const Fields& fields, int k, int* target) {
  const char* field = fields.start[k];
  const size_t length = fields.length[k];
  const bool negative = length > 0 && field[0] == '-';
  const uint64_t most = negative ? static_cast<uint64_t>(-intLowest) : unsignedHighest;
  uint64_t magnitude = 0;
  if (!parseMagnitude(field + (negative ? 1 : 0), length - (negative ? 1 : 0), most, &magnitude)) {
    return false;
  }
  const int64_t value =
      negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  *target = static_cast<int>(static_cast<uint32_t>(value));
  return true;
}

// Any 32 bits; a display past 2^31 - 1 is never open (a run opens no more), so it is told as an
// unknown display rather than as a malformed action.
bool parseDisplay(const Fields& fields, int k, int* display) {
  uint32_t value = 0;
  if (!parseUnsignedField(fields, k, unsignedHighest, &value)) {
    return false;
  }
  *display = static_cast<int>(value);
  return true;
}

// A display as written: the 32 bits unsigned.
uint32_t displayNumber(const Action& action) {
  return static_cast<uint32_t>(action.display);
}

// The keys a pilot types, by name and by the character on the key: their scan codes.
struct KeyName {
  const char* name;
  const char* character;
  DWORD code;
};

const KeyName keyNames[] = {
    {"next", "=", scanEquals},
    {"prev", "-", scanMinus},
    {"check", "]", scanRightBracket},
    {"load", "L", scanL},
};

bool parseKeyCode(const Fields& fields, int k, DWORD* code) {
  for (const KeyName& key : keyNames) {
    if (bytesEqualText(fields.start[k], fields.length[k], key.name) ||
        bytesEqualText(fields.start[k], fields.length[k], key.character)) {
      *code = key.code;
      return true;
    }
  }
  return parseUnsignedField(fields, k, unsignedHighest, code);
}

bool parseWordParameter(const Fields& fields, WPARAM* value) {
  const char* field = fields.start[2];
  const size_t length = fields.length[2];
  uint64_t parsed = 0;
  const bool hex = length > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X');
  const bool good = hex ? parseMagnitude(field + 2, length - 2, unsignedHighest, &parsed, 16)
                        : parseMagnitude(field, length, unsignedHighest, &parsed);
  *value = static_cast<WPARAM>(parsed);
  return good;
}

// Whether the field is a whole number, decimal or 0x hex, too wide for the 32 bits every number
// of an action has (a host's WPARAM too: the Windows host's is 32 bits wide).
bool widerThan32Bits(const char* field, size_t length) {
  const bool hex = length > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X');
  const size_t start = hex ? 2 : 0;
  const int base = hex ? 16 : 10;
  if (length == start) {
    return false;
  }
  for (size_t k = start; k < length; ++k) {
    if (digitValue(field[k], base) < 0) {
      return false;
    }
  }
  uint64_t value = 0;
  return !parseMagnitude(field + start, length - start, unsignedHighest, &value, base);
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
    if (bytesEqualText(name, length, form.name)) {
      return &form;
    }
  }
  return nullptr;
}

bool parseFields(const Form& form, const Fields& fields, Action* action) {
  switch (form.kind) {
    case Action::Kind::open:
      return fields.count == 1 || (parseUnsignedField(fields, 1, 65535, &action->width) &&
                                   parseUnsignedField(fields, 2, 65535, &action->height));
    case Action::Kind::message:
      action->wordText = fields.start[2];
      return parseUnsignedField(fields, 1, unsignedHighest, &action->message) &&
             parseWordParameter(fields, &action->wordParameter);
    case Action::Kind::key:
      return parseDisplay(fields, 1, &action->display) && parseKeyCode(fields, 2, &action->code);
    case Action::Kind::button:
      return parseDisplay(fields, 1, &action->display) &&
             parseSignedField(fields, 2, &action->button) &&
             parseSignedField(fields, 3, &action->event);
    case Action::Kind::label:
      return parseDisplay(fields, 1, &action->display) &&
             parseSignedField(fields, 2, &action->button);
    case Action::Kind::close:
    case Action::Kind::redraw:
    case Action::Kind::menu:
      return parseDisplay(fields, 1, &action->display);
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

bool opensDisplay(Action::Kind kind) {
  return kind == Action::Kind::open || kind == Action::Kind::message;
}

}  // namespace

const char actionHelpText[] =
    "Actions (D: a display index, counted from 0 in opening order; every number at most 32 bits):\n"
    "  open | open:W:H      open a display of W x H (0 to 65535; default 256 x 256)\n"
    "  message:M:WPARAM     send message M with that word parameter (decimal or 0x hex)\n"
    "  close:D              destroy display D\n"
    "  redraw:D             draw one frame of display D\n"
    "  key:D:CODE           hand key CODE to display D: its scan code, or the key by name or\n"
    "                       character: next or = (13), prev or - (12), check or ] (27),\n"
    "                       load or L (38)\n"
    "  button:D:B:EVENT     hand button B of display D the event EVENT: buttons 0 NXT, 1 PRV,\n"
    "                       2 OK!, 3 LOD; bit 0 of EVENT is the press, so button:0:2:1 checks\n"
    "                       an item and button:0:2:0 does nothing\n"
    "  label:D:B            ask display D for the label of button B\n"
    "  menu:D               ask display D for its button menu\n"
    "  input:TEXT           answer the open input box with TEXT\n"
    "  version              ask the module for its version\n";

bool parseAction(const char* written, Action* action, ActionError* error) {
  size_t nameLength = 0;
  while (written[nameLength] != '\0' && written[nameLength] != ':') {
    ++nameLength;
  }
  const Form* form = formNamed(written, nameLength);
  *error = ActionError{};
  if (form == nullptr) {
    return false;
  }
  *action = Action{};
  action->kind = form->kind;
  action->written = written;
  Fields fields{};
  if (form->kind == Action::Kind::input) {
    // The entry is everything after the first colon, colons included.
    const bool hasEntry = written[nameLength] == ':';
    fields.count = hasEntry ? 2 : 1;
    action->text = hasEntry ? written + nameLength + 1 : "";
  } else {
    fields = fieldsOf(written);
  }
  const bool shapeFits =
      fields.count == form->fields || (form->kind == Action::Kind::open && fields.count == 1);
  if (!shapeFits || !parseFields(*form, fields, action)) {
    error->usage = form->usage;
    for (int k = 1; shapeFits && form->kind != Action::Kind::input && k < fields.count; ++k) {
      if (widerThan32Bits(fields.start[k], fields.length[k])) {
        error->wideNumber = fields.start[k];
        error->wideNumberLength = fields.length[k];
        break;
      }
    }
    return false;
  }
  return true;
}

void writeActionError(TextWriter& out, const char* written, const ActionError& error) {
  if (error.usage == nullptr) {
    out.text("unknown action '").text(written).text("'");
  } else {
    out.text("malformed action '").text(written).text("': ");
    if (error.wideNumber != nullptr) {
      out.bytes(error.wideNumber, error.wideNumberLength).text(" is wider than 32 bits; ");
    }
    out.text("expected ").text(error.usage);
  }
}

void writeEchoWords(TextWriter& out, const Action& action) {
  switch (action.kind) {
    case Action::Kind::open:
      out.text("open ").unsignedNumber(action.width).character(' ').unsignedNumber(action.height);
      return;
    case Action::Kind::message:
      out.text("message ").unsignedNumber(action.message).character(' ').text(action.wordText);
      return;
    case Action::Kind::close:
      out.text("close ").unsignedNumber(displayNumber(action));
      return;
    case Action::Kind::redraw:
      out.text("redraw ").unsignedNumber(displayNumber(action));
      return;
    case Action::Kind::key:
      out.text("key ")
          .unsignedNumber(displayNumber(action))
          .character(' ')
          .unsignedNumber(action.code);
      return;
    case Action::Kind::button:
      out.text("button ")
          .unsignedNumber(displayNumber(action))
          .character(' ')
          .number(action.button)
          .character(' ')
          .number(action.event);
      return;
    case Action::Kind::label:
      out.text("label ").unsignedNumber(displayNumber(action)).character(' ').number(action.button);
      return;
    case Action::Kind::menu:
      out.text("menu ").unsignedNumber(displayNumber(action));
      return;
    case Action::Kind::input:
      out.text("input ").quotedText(action.text);
      return;
    case Action::Kind::version:
      out.text("version");
      return;
  }
}

namespace {

// Performs one checked action, printing its result lines when `trace` is not null.
class Performer {
 public:
  Performer(ActionHost& host, TextWriter* trace) : host_(host), trace_(trace) {}

  bool perform(const Action& action) {
    switch (action.kind) {
      case Action::Kind::open:
        opened(host_.openDisplay(action.width, action.height));
        return true;
      case Action::Kind::message:
        opened(host_.sendModeMessage(action.message, action.wordParameter));
        return true;
      case Action::Kind::close:
        host_.closeDisplay(action.display);
        return true;
      case Action::Kind::redraw:
        return host_.redraw(action.display);
      case Action::Kind::key:
        truth(host_.display(action.display).ConsumeKeyBuffered(action.code));
        return true;
      case Action::Kind::button:
        truth(host_.display(action.display).ConsumeButton(action.button, action.event));
        return true;
      case Action::Kind::label:
        label(action.display, action.button);
        return true;
      case Action::Kind::menu:
        menu(action.display);
        return true;
      case Action::Kind::input:
        truth(host_.answerInputBox(action.text));
        return true;
      case Action::Kind::version:
        count(host_.moduleVersion());
        return true;
    }
    return true;
  }

 private:
  // Each result is had before its line begins: the call may print host-call lines itself.
  void truth(bool value) {
    if (trace_ != nullptr) {
      trace_->text(value ? "= true" : "= false").line();
    }
  }

  void count(int value) {
    if (trace_ != nullptr) {
      trace_->text("= ").number(value).line();
    }
  }

  void opened(int display) {
    if (display < 0) {
      if (trace_ != nullptr) {
        trace_->text("= null").line();
      }
      return;
    }
    count(display);
  }

  void label(int display, int button) {
    const char* text = host_.display(display).ButtonLabel(button);
    if (trace_ != nullptr) {
      trace_->text("= ").quotedText(text).line();
    }
  }

  void menu(int display) {
    const MFDBUTTONMENU* entries = nullptr;
    const int entryCount = host_.display(display).ButtonMenu(&entries);
    count(entryCount);
    if (trace_ == nullptr || entries == nullptr) {
      return;
    }
    for (int k = 0; k < entryCount; ++k) {
      const MFDBUTTONMENU& entry = entries[k];
      trace_->quotedText(entry.line1)
          .character(' ')
          .quotedText(entry.line2)
          .character(' ')
          .quoted(&entry.selchar, 1)
          .line();
    }
  }

  ActionHost& host_;
  TextWriter* trace_;
};

// The action as the user wrote it, or, for one the host added, its echo words.
void writeActionAsWritten(TextWriter& out, const Action& action) {
  if (action.written[0] != '\0') {
    out.text(action.written);
  } else {
    writeEchoWords(out, action);
  }
}

// Whether the host can perform the action; when not, says why.
bool check(ActionHost& host, const Action& action, const ActionOutput& output) {
  TextWriter& errors = *output.errors;
  if (needsDisplay(action.kind) && !host.isOpen(action.display)) {
    errors.text(output.program)
        .text(": unknown display ")
        .unsignedNumber(displayNumber(action))
        .text(" in '");
    writeActionAsWritten(errors, action);
    errors.text("': display ")
        .unsignedNumber(displayNumber(action))
        .text(
            " is not open; add `open` before this action (displays count from 0 in the order "
            "they open)")
        .line();
    return false;
  }
  if (action.kind == Action::Kind::input && !host.inputBoxOpen()) {
    errors.text(output.program).text(": no input box is open for '");
    writeActionAsWritten(errors, action);
    errors.text("'").line();
    return false;
  }
  if (opensDisplay(action.kind) && !host.hasMode()) {
    errors.text(output.program).text(": the module has registered no display mode").line();
    return false;
  }
  if (opensDisplay(action.kind) && host.displaysOpened() >= host.displayCapacity()) {
    errors.text(output.program)
        .text(": this host keeps at most ")
        .number(host.displayCapacity())
        .text(" displays")
        .line();
    return false;
  }
  return true;
}

}  // namespace

int runActions(ActionHost& host, const Action* actions, size_t count, const ActionOutput& output) {
  Performer performer(host, output.trace);
  for (size_t k = 0; k < count; ++k) {
    const Action& action = actions[k];
    if (!check(host, action, output)) {
      return exitUsage;
    }
    if (output.trace != nullptr) {
      output.trace->text("> ");
      writeEchoWords(*output.trace, action);
      output.trace->line();
    }
    if (!performer.perform(action)) {
      return exitUsage;
    }
  }
  return exitSuccess;
}
