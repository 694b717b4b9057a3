// The loader as it was before it classified whole windows of the read block: each common line
// scanned from its own start, once the line before it was done. Kept here only, as the reference
// that the loader must agree with.
#pragma once

#include <string>

#include "checklist_files.h"
#include "document/checklist_document.h"

namespace tarnwick_test {

struct ReferenceLoad {
  LoadOutcome outcome;
  DocumentContent content;  // what a loaded file gives; empty for a refused one
};

// Reads the file through the real file layer, in the loader's read blocks.
ReferenceLoad referenceLoad(const std::string& path);

}  // namespace tarnwick_test
