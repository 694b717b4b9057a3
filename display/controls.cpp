// The pilot's controls: the display class's keys, buttons, labels and menu, and the load prompt.
// The class declares them in boundary/tarnwick_mfd.h, the callback is in display/controls.h.
#include "display/controls.h"

#include "boundary/tarnwick_mfd.h"
#include "document/checklist_document.h"
#include "document/checklist_progress.h"
#include "document/limits.h"

namespace {

constexpr int buttonCount = 4;

constexpr DWORD keyNextSection = 13;      // equals
constexpr DWORD keyPreviousSection = 12;  // minus
constexpr DWORD keyCheckItem = 27;        // right bracket
constexpr DWORD keyLoadChecklist = 38;    // L

// In button order: NXT, PRV, OK!, LOD.
const DWORD buttonKeyCodes[buttonCount] = {keyNextSection, keyPreviousSection, keyCheckItem,
                                           keyLoadChecklist};

char labelNext[] = "NXT";
char labelPrevious[] = "PRV";
char labelCheck[] = "OK!";
char labelLoad[] = "LOD";
char* const buttonLabels[buttonCount] = {labelNext, labelPrevious, labelCheck, labelLoad};

const MFDBUTTONMENU buttonMenuEntries[buttonCount] = {
    {"Next Section", nullptr, '+'},
    {"Previous Section", nullptr, '-'},
    {"Checked!", nullptr, ']'},
    {"Load Checklist", nullptr, 'L'},
};

// The press event of a display button carries the lowest bit.
constexpr int buttonPressed = 1;

constexpr char loadPromptTitle[] = "Load Checklist:";
constexpr int loadPromptVisibleLength = 20;

bool isButton(int button) {
  return button >= 0 && button < buttonCount;
}

}  // namespace

bool TarnwickMFD::ConsumeKeyBuffered(DWORD key) {
  switch (key) {
    case keyPreviousSection:
      previousSection();
      return true;
    case keyNextSection:
      nextSection();
      return true;
    case keyCheckItem:
      checkItem();
      return true;
    case keyLoadChecklist:
      oapiOpenInputBox(loadPromptTitle, onLoadPrompt, nullptr, loadPromptVisibleLength, this);
      return true;
    default:
      return false;
  }
}

bool TarnwickMFD::ConsumeButton(int button, int event) {
  if ((event & buttonPressed) == 0 || !isButton(button)) {
    return false;
  }
  return ConsumeKeyBuffered(buttonKeyCodes[button]);
}

char* TarnwickMFD::ButtonLabel(int button) {
  return isButton(button) ? buttonLabels[button] : nullptr;
}

int TarnwickMFD::ButtonMenu(const MFDBUTTONMENU** menu) const {
  if (menu != nullptr) {
    *menu = buttonMenuEntries;
  }
  return buttonCount;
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
  return loadChecklist(path) == 0;
}
