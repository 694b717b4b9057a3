// The actions' grammar, echo lines and runner, shared by both stand-in hosts; no library.
#include "sim/kernel/actions.h"

#include "boundary/pilot_controls.h"
#include "sim/kernel/help_lines.h"
#include "sim/kernel/host_constants.h"
#include "sim/kernel/key_names.h"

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
// The widest and tallest display `open:W:H` asks for: the message's two 16-bit halves.
constexpr uint64_t largestOpenSide = 65535;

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

// A key by its name or the character on it, else its scan code.
bool parseKeyCode(const Fields& fields, int k, DWORD* code) {
  const PilotControl* control = controlNamed(fields.start[k], fields.length[k]);
  if (control != nullptr) {
    *code = control->keyCode;
    return true;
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

// ---- Parsing each action's fields after its name. ----

bool parseOpen(const Fields& fields, Action* action) {
  return fields.count == 1 || (parseUnsignedField(fields, 1, largestOpenSide, &action->width) &&
                               parseUnsignedField(fields, 2, largestOpenSide, &action->height));
}

bool parseMessage(const Fields& fields, Action* action) {
  action->wordText = fields.start[2];
  return parseUnsignedField(fields, 1, unsignedHighest, &action->message) &&
         parseWordParameter(fields, &action->wordParameter);
}

bool parseDisplayOnly(const Fields& fields, Action* action) {
  return parseDisplay(fields, 1, &action->display);
}

bool parseKey(const Fields& fields, Action* action) {
  return parseDisplay(fields, 1, &action->display) && parseKeyCode(fields, 2, &action->code);
}

bool parseButton(const Fields& fields, Action* action) {
  return parseDisplay(fields, 1, &action->display) &&
         parseSignedField(fields, 2, &action->button) &&
         parseSignedField(fields, 3, &action->event);
}

bool parseLabel(const Fields& fields, Action* action) {
  return parseDisplay(fields, 1, &action->display) && parseSignedField(fields, 2, &action->button);
}

bool parseNothing(const Fields&, Action*) {
  return true;
}

bool parseFile(const Fields&, Action* action) {
  return action->text[0] != '\0';
}

// ---- Performing each action and writing its result lines. ----

// Each result is had before its line begins: the call may print host-call lines itself.
void writeTruth(TextWriter* trace, bool value) {
  if (trace != nullptr) {
    trace->text(value ? "= true" : "= false").line();
  }
}

void writeCount(TextWriter* trace, int value) {
  if (trace != nullptr) {
    trace->text("= ").number(value).line();
  }
}

void writeOpened(TextWriter* trace, int display) {
  if (display >= 0) {
    writeCount(trace, display);
  } else if (trace != nullptr) {
    trace->text("= null").line();
  }
}

bool performOpen(ActionHost& host, const Action& action, TextWriter* trace) {
  writeOpened(trace, host.openDisplay(action.width, action.height));
  return true;
}

bool performMessage(ActionHost& host, const Action& action, TextWriter* trace) {
  writeOpened(trace, host.sendModeMessage(action.message, action.wordParameter));
  return true;
}

bool performClose(ActionHost& host, const Action& action, TextWriter*) {
  host.closeDisplay(action.display);
  return true;
}

bool performRedraw(ActionHost& host, const Action& action, TextWriter*) {
  return host.redraw(action.display);
}

// The host's next frame: today's host redraws a display then only if it asked for it, the rest
// waiting for their schedule (the redraws of `redraw:D`).
bool performFrame(ActionHost& host, const Action&, TextWriter*) {
  for (int display = 0; display < host.displaysOpened(); ++display) {
    if (host.isOpen(display) && host.redrawAskedFor(display) && !host.redraw(display)) {
      return false;
    }
  }
  return true;
}

bool performKey(ActionHost& host, const Action& action, TextWriter* trace) {
  writeTruth(trace, host.display(action.display).ConsumeKeyBuffered(action.code));
  return true;
}

bool performButton(ActionHost& host, const Action& action, TextWriter* trace) {
  writeTruth(trace, host.display(action.display).ConsumeButton(action.button, action.event));
  return true;
}

bool performLabel(ActionHost& host, const Action& action, TextWriter* trace) {
  const char* text = host.display(action.display).ButtonLabel(action.button);
  if (trace != nullptr) {
    trace->text("= ").quotedText(text).line();
  }
  return true;
}

bool performMenu(ActionHost& host, const Action& action, TextWriter* trace) {
  const MFDBUTTONMENU* entries = nullptr;
  const int entryCount = host.display(action.display).ButtonMenu(&entries);
  writeCount(trace, entryCount);
  if (trace == nullptr || entries == nullptr) {
    return true;
  }
  for (int k = 0; k < entryCount; ++k) {
    const MFDBUTTONMENU& entry = entries[k];
    trace->quotedText(entry.line1)
        .character(' ')
        .quotedText(entry.line2)
        .character(' ')
        .quoted(&entry.selchar, 1)
        .line();
  }
  return true;
}

bool performInput(ActionHost& host, const Action& action, TextWriter* trace) {
  writeTruth(trace, host.answerInputBox(action.text));
  return true;
}

bool performVersion(ActionHost& host, const Action&, TextWriter* trace) {
  writeCount(trace, host.moduleVersion());
  return true;
}

// The scenario file's bytes, for one save or restore at a time.
char scenarioStorage[scenarioCapacity];

Scenario emptyScenario() {
  Scenario scenario{};
  scenario.bytes = scenarioStorage;
  return scenario;
}

// Every open display's block in opening order: the host's lines around what its WriteStatus
// writes. The result line gives how many blocks the file holds.
bool performSave(ActionHost& host, const Action& action, TextWriter* trace) {
  Scenario scenario = emptyScenario();
  int blocks = 0;
  for (int display = 0; display < host.displaysOpened(); ++display) {
    if (!host.isOpen(display)) {
      continue;
    }
    writeScenarioBlockBegin(scenario, display);
    writeScenarioItem(scenario, scenarioTypeItem, scenarioUserType);
    writeScenarioItem(scenario, scenarioModeItem, host.modeName());
    host.display(display).WriteStatus(&scenario);
    writeScenarioLine(scenario, scenarioBlockEnd);
    ++blocks;
  }
  if (!host.writeScenarioFile(action.text, scenario)) {
    return false;
  }
  writeCount(trace, blocks);
  return true;
}

// Whether a block's MODE line names the registered mode.
bool namesMode(const char* line, const char* mode) {
  const size_t itemLength = textLength(scenarioModeItem);
  return textLength(line) > itemLength && bytesEqualText(line, itemLength, scenarioModeItem) &&
         line[itemLength] == ' ' && textEqual(line + itemLength + 1, mode);
}

// A new session on the scenario: the open displays close, and every block of the mode opens a
// display whose ReadStatus reads on from the block's MODE line. The host then searches on for the
// next block, wherever the mode's reading left off. The result line gives the displays opened.
bool performRestore(ActionHost& host, const Action& action, TextWriter* trace) {
  Scenario scenario = emptyScenario();
  if (!host.readScenarioFile(action.text, &scenario)) {
    return false;
  }
  for (int display = 0; display < host.displaysOpened(); ++display) {
    if (host.isOpen(display)) {
      host.closeDisplay(display);
    }
  }
  const Action defaults;
  int opened = 0;
  while (findScenarioBlock(scenario)) {
    const char* line = nullptr;
    while (readScenarioLine(scenario, &line) && !textEqual(line, scenarioBlockEnd)) {
      if (bytesEqualText(line, textLength(scenarioModeItem), scenarioModeItem)) {
        break;
      }
    }
    if (line == nullptr || !namesMode(line, host.modeName()) ||
        host.displaysOpened() >= host.displayCapacity()) {
      continue;
    }
    const int display = host.openDisplayFromScenario(defaults.width, defaults.height);
    if (display >= 0) {
      host.display(display).ReadStatus(&scenario);
      ++opened;
    }
  }
  writeCount(trace, opened);
  return true;
}

// ---- The actions. ----

// The fields an echo line gives after the action's name.
enum class Echo { none, width, height, message, wordText, display, code, button, event, text };

constexpr int echoCapacity = 3;

// How an action's text splits into fields after its name.
enum class Shape {
  fields,             // exactly `fields` fields, the name counted
  fieldsOrNameAlone,  // those, or the name alone
  restIsText,         // one field after the name: the rest of the text, colons and all
};

// What an action needs of the host before it can be performed.
enum class Reach {
  nothing,
  openDisplay,   // the display in its second field must be open
  newDisplay,    // a registered mode and room for one more display
  openInputBox,  // an input box the module opened
};

// One action: everything about it but its parse and its effect, which are the functions it names.
struct ActionRow {
  Action::Kind kind;
  const char* name;
  int fields;  // including the name
  Shape shape;
  Reach reach;
  const char* usage;        // the form a malformed one is told to take
  const char* synopsis;     // the form in the help
  const char* help;         // its help: words, and the {facts} of writeFact
  Echo echo[echoCapacity];  // the echo line's fields after the name
  bool (*parse)(const Fields& fields, Action* action);
  bool (*perform)(ActionHost& host, const Action& action, TextWriter* trace);
};

// In the order of the help. Each row: kind, name, fields, shape, reach; the usage, the help's
// form and the help; the echo; the parse and the effect.
// clang-format off
const ActionRow actionRows[] = {
    {Action::Kind::open, "open", 3, Shape::fieldsOrNameAlone, Reach::newDisplay,
     "open or open:W:H (W and H 0 to {largestSide})", "open | open:W:H",
     "open a display of W x H (0 to {largestSide}; default {defaultWidth} x {defaultHeight})",
     {Echo::width, Echo::height}, parseOpen, performOpen},
    {Action::Kind::message, "message", 3, Shape::fields, Reach::newDisplay,
     "message:M:WPARAM", "message:M:WPARAM",
     "send message M with that word parameter (decimal or 0x hex)",
     {Echo::message, Echo::wordText}, parseMessage, performMessage},
    {Action::Kind::close, "close", 2, Shape::fields, Reach::openDisplay,
     "close:D", "close:D",
     "destroy display D",
     {Echo::display}, parseDisplayOnly, performClose},
    {Action::Kind::redraw, "redraw", 2, Shape::fields, Reach::openDisplay,
     "redraw:D", "redraw:D",
     "draw one frame of display D",
     {Echo::display}, parseDisplayOnly, performRedraw},
    {Action::Kind::frame, "frame", 1, Shape::fields, Reach::nothing,
     "frame", "frame",
     "the host's next frame: draw every display that asked for a redraw since its last frame, "
     "in opening order, and no other",
     {}, parseNothing, performFrame},
    {Action::Kind::key, "key", 3, Shape::fields, Reach::openDisplay,
     "key:D:CODE", "key:D:CODE",
     "hand key CODE to display D: its scan code, or the key by name or character: {keys}",
     {Echo::display, Echo::code}, parseKey, performKey},
    {Action::Kind::button, "button", 4, Shape::fields, Reach::openDisplay,
     "button:D:B:EVENT", "button:D:B:EVENT",
     "hand button B of display D the event EVENT: buttons {buttons}; bit 0 of EVENT is the "
     "press, so {checkPress} checks an item and {checkRelease} does nothing",
     {Echo::display, Echo::button, Echo::event}, parseButton, performButton},
    {Action::Kind::label, "label", 3, Shape::fields, Reach::openDisplay,
     "label:D:B", "label:D:B",
     "ask display D for the label of button B",
     {Echo::display, Echo::button}, parseLabel, performLabel},
    {Action::Kind::menu, "menu", 2, Shape::fields, Reach::openDisplay,
     "menu:D", "menu:D",
     "ask display D for its button menu",
     {Echo::display}, parseDisplayOnly, performMenu},
    {Action::Kind::input, "input", 2, Shape::restIsText, Reach::openInputBox,
     "input:TEXT", "input:TEXT",
     "answer the open input box with TEXT",
     {Echo::text}, parseNothing, performInput},
    {Action::Kind::version, "version", 1, Shape::fields, Reach::nothing,
     "version", "version",
     "ask the module for its version",
     {}, parseNothing, performVersion},
    {Action::Kind::save, "save", 2, Shape::restIsText, Reach::nothing,
     "save:FILE", "save:FILE",
     "save a scenario to FILE (under the host's working folder unless absolute): each open "
     "display's block, with what its WriteStatus writes",
     {Echo::text}, parseFile, performSave},
    {Action::Kind::restore, "restore", 2, Shape::restIsText, Reach::newDisplay,
     "restore:FILE", "restore:FILE",
     "load the scenario FILE: close every display, then open one for each of the mode's blocks "
     "and call its ReadStatus on it (at {defaultWidth} x {defaultHeight}, the next indices)",
     {Echo::text}, parseFile, performRestore},
};
// clang-format on

const ActionRow& rowOf(Action::Kind kind) {
  for (const ActionRow& row : actionRows) {
    if (row.kind == kind) {
      return row;
    }
  }
  return actionRows[0];
}

const ActionRow* rowNamed(const char* name, size_t length) {
  for (const ActionRow& row : actionRows) {
    if (bytesEqualText(name, length, row.name)) {
      return &row;
    }
  }
  return nullptr;
}

// ---- The facts that help and usage texts take from the tables. ----

// Writes the fact that `name` (between the braces) stands for as units; `suffix` (the word's rest
// after the closing brace) goes with the last unit.
void writeFact(HelpLines& lines, const char* name, size_t nameLength, const char* suffix,
               size_t suffixLength) {
  const Action defaults;
  const bool keys = bytesEqualText(name, nameLength, "keys");
  const bool buttons = bytesEqualText(name, nameLength, "buttons");
  if (keys || buttons) {
    // A button a setting gives is told with its key, so that the buttons' list stays as it was.
    const int listed = keys ? buttonCount : plainButtonCount;
    for (int k = 0; k < listed; ++k) {
      const PilotControl& control = pilotControls[k];
      FixedTextSink sink;
      TextWriter unit(sink);
      if (keys) {
        unit.text(control.keyName).text(" or ").character(control.keyCharacter).text(" (");
        unit.unsignedNumber(control.keyCode);
      } else {
        unit.number(k).character(' ').text(control.label);
      }
      // A control that a setting gives says which; the module has it only while it is on.
      if (control.setting != nullptr) {
        unit.text("; with ").text(control.setting).text(" = on, button ").number(k);
        unit.character(' ').text(control.label);
      }
      if (keys) {
        unit.character(')');
      }
      if (k + 1 < listed) {
        unit.character(',');
      } else {
        unit.bytes(suffix, suffixLength);
      }
      lines.unit(sink.bytes(), sink.length());
    }
    return;
  }
  FixedTextSink sink;
  TextWriter unit(sink);
  const bool checkPress = bytesEqualText(name, nameLength, "checkPress");
  if (checkPress || bytesEqualText(name, nameLength, "checkRelease")) {
    // The button action that checks an item on display 0, with and without the press bit.
    const int checkButton = static_cast<int>(&controlFor(PilotAction::checkItem) - pilotControls);
    unit.text("button:0:")
        .number(checkButton)
        .character(':')
        .number(checkPress ? buttonPressed : 0);
  } else if (bytesEqualText(name, nameLength, "largestSide")) {
    unit.unsignedNumber(largestOpenSide);
  } else if (bytesEqualText(name, nameLength, "defaultWidth")) {
    unit.unsignedNumber(defaults.width);
  } else if (bytesEqualText(name, nameLength, "defaultHeight")) {
    unit.unsignedNumber(defaults.height);
  } else {
    unit.character('{').bytes(name, nameLength).character('}');  // shows the slip in the help
  }
  unit.bytes(suffix, suffixLength);
  lines.unit(sink.bytes(), sink.length());
}

// The words of `text` with each {fact} written out.
void writeWithFacts(HelpLines& lines, const char* text) {
  const char* start = text;
  for (const char* at = text;; ++at) {
    if (*at != ' ' && *at != '\0') {
      continue;
    }
    const size_t length = static_cast<size_t>(at - start);
    size_t close = 0;
    while (close < length && start[close] != '}') {
      ++close;
    }
    if (length > 0 && start[0] == '{' && close < length) {
      writeFact(lines, start + 1, close - 1, start + close + 1, length - close - 1);
    } else if (length > 0) {
      lines.unit(start, length);
    }
    if (*at == '\0') {
      return;
    }
    start = at + 1;
  }
}

constexpr size_t helpFormColumn = 2;
constexpr size_t helpTextColumn = 23;
constexpr size_t helpWidth = 88;
constexpr size_t unwrapped = ~size_t{0};

// One field of an echo line, after a space.
void writeEchoField(TextWriter& out, const Action& action, Echo field) {
  if (field == Echo::none) {
    return;
  }
  out.character(' ');
  switch (field) {
    case Echo::none:
      return;
    case Echo::width:
      out.unsignedNumber(action.width);
      return;
    case Echo::height:
      out.unsignedNumber(action.height);
      return;
    case Echo::message:
      out.unsignedNumber(action.message);
      return;
    case Echo::wordText:
      out.text(action.wordText);
      return;
    case Echo::display:
      out.unsignedNumber(displayNumber(action));
      return;
    case Echo::code:
      out.unsignedNumber(action.code);
      return;
    case Echo::button:
      out.number(action.button);
      return;
    case Echo::event:
      out.number(action.event);
      return;
    case Echo::text:
      out.quotedText(action.text);
      return;
  }
}

}  // namespace

void writeActionHelp(TextWriter& out) {
  out.text("Actions (D: a display index, counted from 0 in opening order; every number at most ")
      .number(actionNumberBits)
      .text(" bits):")
      .line();
  for (const ActionRow& row : actionRows) {
    out.text("  ").text(row.synopsis);
    for (size_t column = helpFormColumn + textLength(row.synopsis); column < helpTextColumn;
         ++column) {
      out.character(' ');
    }
    HelpLines lines(out, helpTextColumn, helpTextColumn, helpWidth);
    writeWithFacts(lines, row.help);
    lines.end();
  }
}

bool actionOpensDisplay(Action::Kind kind) {
  return rowOf(kind).reach == Reach::newDisplay;
}

bool parseAction(const char* written, Action* action, ActionError* error) {
  size_t nameLength = 0;
  while (written[nameLength] != '\0' && written[nameLength] != ':') {
    ++nameLength;
  }
  const ActionRow* row = rowNamed(written, nameLength);
  *error = ActionError{};
  if (row == nullptr) {
    return false;
  }
  *action = Action{};
  action->kind = row->kind;
  action->written = written;
  Fields fields{};
  if (row->shape == Shape::restIsText) {
    // The entry is everything after the first colon, colons included.
    const bool hasEntry = written[nameLength] == ':';
    fields.count = hasEntry ? 2 : 1;
    action->text = hasEntry ? written + nameLength + 1 : "";
  } else {
    fields = fieldsOf(written);
  }
  const bool shapeFits =
      fields.count == row->fields || (row->shape == Shape::fieldsOrNameAlone && fields.count == 1);
  if (!shapeFits || !row->parse(fields, action)) {
    error->usage = row->usage;
    for (int k = 1; shapeFits && row->shape != Shape::restIsText && k < fields.count; ++k) {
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
      out.bytes(error.wideNumber, error.wideNumberLength)
          .text(" is wider than ")
          .number(actionNumberBits)
          .text(" bits; ");
    }
    out.text("expected ");
    HelpLines usage(out, 0, 0, unwrapped);
    writeWithFacts(usage, error.usage);
  }
}

void writeEchoWords(TextWriter& out, const Action& action) {
  const ActionRow& row = rowOf(action.kind);
  out.text(row.name);
  for (Echo field : row.echo) {
    writeEchoField(out, action, field);
  }
}

namespace {

// The action as the user wrote it, or, for one the host added, its echo words.
void writeActionAsWritten(TextWriter& out, const Action& action) {
  if (action.written[0] != '\0') {
    out.text(action.written);
  } else {
    writeEchoWords(out, action);
  }
}

// Whether the host can perform the action; when not, says why.
bool canPerform(ActionHost& host, const Action& action, const ActionOutput& output) {
  const ActionRow& row = rowOf(action.kind);
  TextWriter& errors = *output.errors;
  if (row.reach == Reach::openDisplay && !host.isOpen(action.display)) {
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
  if (row.reach == Reach::openInputBox && !host.inputBoxOpen()) {
    errors.text(output.program).text(": no input box is open for '");
    writeActionAsWritten(errors, action);
    errors.text("'").line();
    return false;
  }
  if (row.reach == Reach::newDisplay && !host.hasMode()) {
    errors.text(output.program).text(": the module has registered no display mode").line();
    return false;
  }
  if (row.reach == Reach::newDisplay && host.displaysOpened() >= host.displayCapacity()) {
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
  for (size_t k = 0; k < count; ++k) {
    const Action& action = actions[k];
    if (!canPerform(host, action, output)) {
      return exitUsage;
    }
    if (output.trace != nullptr) {
      output.trace->text("> ");
      writeEchoWords(*output.trace, action);
      output.trace->line();
    }
    if (!rowOf(action.kind).perform(host, action, output.trace)) {
      return exitUsage;
    }
  }
  return exitSuccess;
}
