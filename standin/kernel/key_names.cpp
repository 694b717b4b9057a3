// The pilot's keys by name and by character; no library.
#include "standin/kernel/key_names.h"

#include "standin/kernel/text_writer.h"

const PilotControl* controlNamed(const char* bytes, size_t length) {
  for (const PilotControl& control : pilotControls) {
    if (bytesEqualText(bytes, length, control.keyName) ||
        (length == 1 && bytes[0] == control.keyCharacter)) {
      return &control;
    }
  }
  return nullptr;
}
