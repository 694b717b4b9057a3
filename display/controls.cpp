// The pilot's controls: the display class's keys, buttons, labels and menu, and the load prompt.
// The class declares them in boundary/tarnwick_mfd.h, the callback is in display/controls.h; the
// controls themselves are the table of boundary/pilot_controls.h.
#include "display/controls.h"

#include "boundary/pilot_controls.h"
#include "boundary/tarnwick_mfd.h"
#include "display/keep_place.h"
#include "display/load_refusal.h"
#include "document/assert.h"
#include "document/checklist_document.h"
#include "document/checklist_progress.h"
#include "document/limits.h"
#include "document/pilot_settings.h"

namespace {

// The button menu's records in the host's packed layout, made from the controls' table.
struct ButtonMenuRecords {
  MFDBUTTONMENU entries[buttonCount];
};

constexpr ButtonMenuRecords buttonMenuRecords() {
  ButtonMenuRecords records{};
  for (int k = 0; k < buttonCount; ++k) {
    records.entries[k] = {pilotControls[k].menuLine, nullptr, pilotControls[k].menuCharacter};
  }
  return records;
}

constexpr ButtonMenuRecords buttonMenu = buttonMenuRecords();

constexpr char loadPromptTitle[] = "Load Checklist:";
constexpr int loadPromptVisibleLength = 20;

// The buttons the module has: the plain four, and UND after them when Undo is on.
int shownButtons() {
  return pilotSettings.undo ? buttonCount : plainButtonCount;
}

bool isButton(int button) {
  return button >= 0 && button < shownButtons();
}

// Whether the module has this control now: a control a setting gives only while it is on.
bool controlShown(const PilotControl& control) {
  return buttonOf(control) < shownButtons();
}

void perform(PilotAction action, TarnwickMFD* display) {
  switch (action) {
    case PilotAction::previousSection:
      previousSection();
      return;
    case PilotAction::nextSection:
      nextSection();
      return;
    case PilotAction::checkItem:
      checkItem();
      return;
    case PilotAction::uncheckItem:
      uncheckItem();
      return;
    case PilotAction::loadChecklist:
      oapiOpenInputBox(loadPromptTitle, onLoadPrompt, nullptr, loadPromptVisibleLength, display);
      return;
  }
}

bool loadNamedChecklist(const char* entry) {
  if (entry == nullptr) {
    return false;
  }
  char path[loadPathBufferSize];
  for (int k = 0; k < loadPathBufferSize; ++k) {
    path[k] = k < checklistFolderPrefixLength ? checklistFolderPrefix[k] : '\0';
  }
  int length = 0;
  while (entry[length] != '\0') {
    if (length == longestLoadEntry) {
      noteNameTooLong();
      return false;  // 51 characters or more: nothing is opened
    }
    ++length;
  }
  for (int k = 0; k < length; ++k) {
    path[checklistFolderPrefixLength + k] = entry[k];
  }
  const LoadOutcome outcome = loadChecklistWithOutcome(path);
  noteLoadOutcome(outcome);
  if (outcome != LoadOutcome::loaded) {
    return false;
  }
  rememberLoadedChecklist(path);
  return true;
}

}  // namespace

// Today's host redraws a display only on its schedule (every half second of simulated time), not
// after a key the mode consumed: the display asks for the redraw that shows what the key did.
bool TarnwickMFD::ConsumeKeyBuffered(DWORD key) {
  // Whatever the key, the pilot has moved on from a name the load prompt refused.
  forgetLoadRefusal();
  const PilotControl* control = controlWithKey(key);
  if (control == nullptr || !controlShown(*control) || moduleStopped()) {
    return false;
  }
  perform(control->action, this);
  askForRedraw();
  return true;
}

bool TarnwickMFD::ConsumeButton(int button, int event) {
  if ((event & buttonPressed) == 0) {
    return false;
  }
  forgetLoadRefusal();
  if (!isButton(button)) {
    return false;
  }
  return ConsumeKeyBuffered(pilotControls[button].keyCode);
}

// The host's signature wants a mutable text; the label is constant and the host only reads it.
char* TarnwickMFD::ButtonLabel(int button) {
  return isButton(button) ? const_cast<char*>(pilotControls[button].label) : nullptr;
}

int TarnwickMFD::ButtonMenu(const MFDBUTTONMENU** menu) const {
  if (menu != nullptr) {
    *menu = buttonMenu.entries;
  }
  return shownButtons();
}

// A load changes what every display in the mode shows, and today's host redraws none of them
// after the box's callback.
bool onLoadPrompt(void* /*box*/, char* entry, void* /*userData*/) {
  const bool loaded = loadNamedChecklist(entry);
  TarnwickMFD::askEveryOpenDisplayForRedraw();
  return loaded;
}
