// The test fixture of the document tests: the module's storage around each test.
// Each test starts from the state of a freshly started module: storage created, nothing loaded,
// the progress at its start values.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "checklist_files.h"
#include "document/checklist_document.h"
#include "document/checklist_progress.h"
#include "document/limits.h"

namespace tarnwick_test {

constexpr ChecklistProgress progressAtStart = {0, firstItemOffset, 0, false};

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    releaseDocumentStorage();
    ASSERT_TRUE(createDocumentStorage());
    checklistProgress = progressAtStart;
  }
  void TearDown() override { releaseDocumentStorage(); }

  // Writes the bytes to a file of their own and loads it.
  int32_t loadBytes(const std::string& bytes, const std::string& name = "checklist.txt") {
    return loadChecklist(folder_.write(name, bytes).c_str());
  }
  LoadOutcome loadBytesWithOutcome(const std::string& bytes) {
    return loadChecklistWithOutcome(folder_.write("checklist.txt", bytes).c_str());
  }
  int32_t loadFixture(const std::string& name) { return loadBytes(readFixture(name), name); }

  TemporaryFolder folder_;
};

}  // namespace tarnwick_test
