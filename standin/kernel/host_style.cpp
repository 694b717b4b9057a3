// The name of each way a stand-in host drives the module, as its --host option gives it.
#include "standin/kernel/host_constants.h"
#include "standin/kernel/text_writer.h"

bool parseHostStyle(const char* text, HostStyle* style) {
  if (textEqual(text, "legacy")) {
    *style = HostStyle::legacy;
    return true;
  }
  if (textEqual(text, "current")) {
    *style = HostStyle::current;
    return true;
  }
  return false;
}
