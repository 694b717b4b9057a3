// The counting test build's note of the blocks left: the count, in decimal, in the environment
// variable TARNWICK_BLOCKS_LEFT, which outlives the module. The Wine test host reads it after each
// unload.
#include <stdint.h>

#include "platform/windows/system.h"

void reportBlocksLeft(int32_t blocks) {
  char digits[16];
  int at = static_cast<int>(sizeof digits) - 1;
  digits[at] = '\0';
  uint32_t rest = blocks < 0 ? 0u - static_cast<uint32_t>(blocks) : static_cast<uint32_t>(blocks);
  do {
    digits[--at] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (blocks < 0) {
    digits[--at] = '-';
  }
  SetEnvironmentVariableA("TARNWICK_BLOCKS_LEFT", digits + at);
}
