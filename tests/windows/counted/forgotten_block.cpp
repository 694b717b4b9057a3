// A fault put into a counting test build on purpose: one block of the module's allocator, taken
// at start and never released, as a module that forgot part of its storage at exit would leave.
#include "platform/memory.h"

namespace {

struct ForgottenBlock {
  ForgottenBlock() { moduleAllocate(64); }
};

ForgottenBlock forgotten;

}  // namespace
