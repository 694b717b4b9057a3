// The words for a load's outcome.
#include "tools/check/load_verdict.h"

#include "document/limits.h"

// Turns a load outcome into a phrase for people, empty when the file loaded. The three capacity
// phrases build their figure from the limit constants, so they follow a changed limit.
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
      return "too many lines: more than " + std::to_string(maxStoredLines) +
             " lines after the heading block";
    case LoadOutcome::tooMuchText:
      return "too much text: more than " + std::to_string(maxStoredCharacters) +
             " characters in the lines after the heading block";
    case LoadOutcome::tooManySections:
      return "too many sections: more than " + std::to_string(sectionCapacity);
    case LoadOutcome::noMarkerLine:
      return "no marker line: no line after the heading block holds an underscore";
  }
  // Reached only by a value that no case matches, since every case returns.
  return "an unknown outcome";
}
