// The pilot's controls: the display class's keys, buttons, labels and menu, and the load prompt.
// The class declares them in boundary/tarnwick_mfd.h, the callback is in display/controls.h; the
// controls themselves are the table of boundary/pilot_controls.h.
#include "display/controls.h"

#include "boundary/pilot_controls.h"
#include "boundary/tarnwick_mfd.h"
#include "display/keep_place.h"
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

}  // namespace

bool TarnwickMFD::ConsumeKeyBuffered(DWORD key) {
  const PilotControl* control = controlWithKey(key);
  if (control == nullptr || !controlShown(*control) || moduleStopped()) {
    return false;
  }
  switch (control->action) {
    case PilotAction::previousSection:
      previousSection();
      return true;
    case PilotAction::nextSection:
      nextSection();
      return true;
    case PilotAction::checkItem:
      checkItem();
      return true;
    case PilotAction::uncheckItem:
      uncheckItem();
      return true;
    case PilotAction::loadChecklist:
      oapiOpenInputBox(loadPromptTitle, onLoadPrompt, nullptr, loadPromptVisibleLength, this);
      return true;
  }
  return false;
}

bool TarnwickMFD::ConsumeButton(int button, int event) {
  if ((event & buttonPressed) == 0 || !isButton(button)) {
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

bool onLoadPrompt(void* /*box*/, char* entry, void* /*userData*/) {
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
      return false;  // 51 characters or more: nothing is opened
    }
    ++length;
  }
  for (int k = 0; k < length; ++k) {
    path[checklistFolderPrefixLength + k] = entry[k];
  }
  if (loadChecklist(path) != 0) {
    return false;
  }
  rememberLoadedChecklist(path);
  return true;
}
