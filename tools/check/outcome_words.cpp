// The words for a load's outcome, the same on every platform.
#include "document/limits.h"
#include "tools/check/load_verdict.h"

// Gives a load outcome as a short phrase, with the limit in brackets where a capacity was
// exceeded. An empty result stands for a loaded file, so there is no failure to tell.
std::string loadOutcomeWords(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::loaded:
      return "";
    case LoadOutcome::noStorage:
      return "no memory for the checklist";
    case LoadOutcome::cannotOpen:
      return "cannot be opened";
    case LoadOutcome::readError:
      return "a read error before its end";
    case LoadOutcome::tooManyLines:
      return "too many lines (more than " + std::to_string(maxStoredLines) + " stored lines)";
    case LoadOutcome::tooMuchText:
      return "too much text (more than " + std::to_string(maxStoredCharacters) +
             " characters of stored lines)";
    case LoadOutcome::tooManySections:
      return "too many sections (more than " + std::to_string(sectionCapacity) + ")";
    case LoadOutcome::noMarkerLine:
      return "no marker line (a line with an underscore after the six heading lines)";
  }
  // Without a default label in the switch, compilers can warn about an enumerator that has no
  // case; this line still answers for a value outside them.
  return "an unknown outcome";
}
