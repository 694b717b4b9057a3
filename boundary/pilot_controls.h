// The pilot's controls as the module and the hosts both know them: for each display button, in
// button order, its label, the key it stands for, its entry in the button menu and what it does;
// and the press bit of a button event. The module acts on them; the stand-in hosts send the keys,
// name them in their actions and help, and press the buttons.
#pragma once

#include "boundary/host_api.h"

// What a control does in the module.
enum class PilotAction { nextSection, previousSection, checkItem, loadChecklist, uncheckItem };

struct PilotControl {
  PilotAction action;
  const char* label;        // the button's label
  DWORD keyCode;            // the PC keyboard scan code (set 1) of its key
  const char* keyName;      // the key's name in the stand-in hosts' actions
  char keyCharacter;        // the character on the key, as a terminal gives it
  const char* menuLine;     // the first line of its entry in the button menu
  char menuCharacter;       // the selection character beside that entry
  const char* description;  // what it does, in the hosts' help
  // The setting (document/pilot_settings.h) that gives the module this control, or null for one
  // it always has. Without the setting the module knows neither its button nor its key.
  const char* setting;
};

// The controls a setting gives come last, so that the others keep their button numbers. UND's key
// is U (scan code 22): the host keeps none of its own there, and the module uses it for nothing
// else.
constexpr PilotControl pilotControls[] = {
    {PilotAction::nextSection, "NXT", 13, "next", '=', "Next Section", '+', "next section",
     nullptr},
    {PilotAction::previousSection, "PRV", 12, "prev", '-', "Previous Section", '-',
     "previous section", nullptr},
    {PilotAction::checkItem, "OK!", 27, "check", ']', "Checked!", ']', "check the next item",
     nullptr},
    {PilotAction::loadChecklist, "LOD", 38, "load", 'L', "Load Checklist", 'L', "load a checklist",
     nullptr},
    {PilotAction::uncheckItem, "UND", 22, "undo", 'U', "Undo Last Check", 'U',
     "uncheck the last checked item", "Undo"},
};
// Every control, those a setting gives included.
constexpr int buttonCount = sizeof(pilotControls) / sizeof(pilotControls[0]);
// The controls the module always has: buttons 0 to plainButtonCount - 1.
constexpr int plainButtonCount = 4;

// Bit 0 of a button event: the press.
constexpr int buttonPressed = 1;

constexpr const PilotControl& controlFor(PilotAction action) {
  int k = 0;
  while (k + 1 < buttonCount && pilotControls[k].action != action) {
    ++k;
  }
  return pilotControls[k];
}

// The button number of a control, found by what it does: each file has its own copy of the table,
// so a control's address says nothing about its place in another file's copy.
constexpr int buttonOf(const PilotControl& control) {
  int k = 0;
  while (k + 1 < buttonCount && pilotControls[k].action != control.action) {
    ++k;
  }
  return k;
}

// The control whose key has this scan code, or null.
constexpr const PilotControl* controlWithKey(DWORD keyCode) {
  for (const PilotControl& control : pilotControls) {
    if (control.keyCode == keyCode) {
      return &control;
    }
  }
  return nullptr;
}
