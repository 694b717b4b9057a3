// The reserve of display objects, declared in boundary/display_reserve.h: static storage, so that
// it is there from the moment the module is loaded and can never fail to be made.
#include "boundary/display_reserve.h"

#include "boundary/tarnwick_mfd.h"

namespace {

// As the module's allocator aligns its blocks: for any value the host's part of the base holds.
constexpr size_t placeAlignment = 2 * sizeof(void*);
constexpr size_t placeSize =
    (sizeof(TarnwickMFD) + placeAlignment - 1) / placeAlignment * placeAlignment;

struct DisplayReserve {
  alignas(placeAlignment) unsigned char places[displayReserveCount][placeSize];
  bool taken[displayReserveCount];
};

DisplayReserve reserve;

int placeOf(const void* block) {
  const unsigned char* byte = static_cast<const unsigned char*>(block);
  for (int k = 0; k < displayReserveCount; ++k) {
    if (byte == reserve.places[k]) {
      return k;
    }
  }
  return -1;
}

}  // namespace

void* takeReservedDisplay(size_t bytes) {
  if (bytes > placeSize) {
    return nullptr;
  }
  for (int k = 0; k < displayReserveCount; ++k) {
    if (!reserve.taken[k]) {
      reserve.taken[k] = true;
      return reserve.places[k];
    }
  }
  return nullptr;
}

bool isReservedDisplay(const void* block) {
  return placeOf(block) >= 0;
}

void returnReservedDisplay(void* block) {
  const int place = placeOf(block);
  if (place >= 0) {
    reserve.taken[place] = false;
  }
}
