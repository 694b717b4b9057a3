// The note of a refused load and its words.
#include "display/load_refusal.h"

namespace {

// One note for the whole module, not one per display: each new outcome replaces the last, and
// every display's Sketchpad frame reads the same value.
LoadRefusal pending = LoadRefusal::none;

constexpr char nameTooLong[] = "Not loaded: name too long";
constexpr char missing[] = "Not loaded: file missing";
constexpr char unreadable[] = "Not loaded: cannot be read";
constexpr char tooLarge[] = "Not loaded: file too large";
constexpr char notAChecklist[] = "Not loaded: not a checklist";
constexpr char noMemory[] = "Not loaded: no memory";

// The array's size counts the closing NUL, so the length is one less: "Not loaded: not a
// checklist" is a char[28] and gives 27, exactly the limit. Longer words do not compile.
template <int32_t size>
constexpr RefusalWords words(const char (&text)[size]) {
  static_assert(size - 1 <= longestRefusalWords, "the words fit the row at every display size");
  return RefusalWords{text, size - 1};
}

}  // namespace

// The frame's key holds this value, so a changed note makes the next Sketchpad frame work its
// calls out again.
LoadRefusal pendingLoadRefusal() {
  return pending;
}

void noteLoadOutcome(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::loaded:
    case LoadOutcome::stopped:  // a stopped module draws nothing at all
      pending = LoadRefusal::none;
      return;
    case LoadOutcome::cannotOpen:
      pending = LoadRefusal::missing;
      return;
    case LoadOutcome::readError:
      pending = LoadRefusal::unreadable;
      return;
    // Whichever limit was passed, the pilot reads the same words.
    case LoadOutcome::tooManyLines:
    case LoadOutcome::tooMuchText:
    case LoadOutcome::tooManySections:
      pending = LoadRefusal::tooLarge;
      return;
    case LoadOutcome::noMarkerLine:
      pending = LoadRefusal::notAChecklist;
      return;
    case LoadOutcome::noStorage:
      pending = LoadRefusal::noMemory;
      return;
  }
  // Reached only by a value that is none of the enumerators; it leaves no refusal standing.
  pending = LoadRefusal::none;
}

void noteNameTooLong() {
  pending = LoadRefusal::nameTooLong;
}

void forgetLoadRefusal() {
  pending = LoadRefusal::none;
}

// The text points at constants that last as long as the module, so a frame's plan may keep the
// pointer from one frame to the next.
RefusalWords loadRefusalWords(LoadRefusal refusal) {
  switch (refusal) {
    case LoadRefusal::none:
      break;
    case LoadRefusal::nameTooLong:
      return words(nameTooLong);
    case LoadRefusal::missing:
      return words(missing);
    case LoadRefusal::unreadable:
      return words(unreadable);
    case LoadRefusal::tooLarge:
      return words(tooLarge);
    case LoadRefusal::notAChecklist:
      return words(notAChecklist);
    case LoadRefusal::noMemory:
      return words(noMemory);
  }
  // Length 0 is what the Sketchpad's target tests to leave the row undrawn.
  return RefusalWords{"", 0};
}
