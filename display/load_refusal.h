// Why the load prompt refused the last name typed, until the pilot's next key, button or load.
// Today's host closes its input box whatever the callback gives, so its frame shows this in a row
// of its own; the device-context frame, whose host keeps the box open instead, never does.
#pragma once

#include <stdint.h>

#include "document/checklist_document.h"

enum class LoadRefusal : int32_t {
  none,
  nameTooLong,
  missing,
  unreadable,
  tooLarge,
  notAChecklist,
  noMemory,
};

// The refusal the next Sketchpad frame shows, if any.
LoadRefusal pendingLoadRefusal();
// Notes the result of a load the prompt asked for: a refusal for a failed one, none for a success.
void noteLoadOutcome(LoadOutcome outcome);
void noteNameTooLong();
// The pilot acted (a key, a button pressed) or the module ends: the note goes.
void forgetLoadRefusal();

// The row's words, in the pilot's terms, with their length (no NUL counted). For none: nothing.
struct RefusalWords {
  const char* text;  // NUL-terminated
  int32_t length;
};
RefusalWords loadRefusalWords(LoadRefusal refusal);
// The longest of them, which fits the narrowest row at every display size.
constexpr int32_t longestRefusalWords = 27;
