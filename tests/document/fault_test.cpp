// The loader when the platform fails it: a file that cannot be opened or read to its end, memory
// that cannot be had. Each failure refuses the load and leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checklist_files.h"
#include "document/limits.h"
#include "document_fixture.h"
#include "faulty_layers.h"

namespace tarnwick_test {
namespace {

class FaultTest : public DocumentTest {
 protected:
  void SetUp() override {
    setFileFaults({});
    setMemoryFaults({});
    DocumentTest::SetUp();
    ASSERT_EQ(loadFixture("worked_example.txt"), 0);
    checkItem();
    nextSection();
    checkItem();
  }
  void TearDown() override {
    setFileFaults({});
    setMemoryFaults({});
    DocumentTest::TearDown();
  }

  // A refused load must leave the shown document and progress as they were and hold nothing.
  void expectRefused(const std::string& file, LoadOutcome outcome) {
    const ShownState before = shownState();
    const int32_t blocksBefore = blocksHeld();
    EXPECT_EQ(loadBytesWithOutcome(file), outcome);
    EXPECT_EQ(shownState(), before);
    EXPECT_EQ(openFiles(), 0);
    EXPECT_EQ(blocksHeld(), blocksBefore);
  }
};

// Fails each read of the file in turn, the first, those of the heading and the body, until a load
// gets through them all without meeting the fault.
TEST_F(FaultTest, AReadErrorAtAnyReadRefusesTheFile) {
  const std::string file = checklistOfShape(60, 2000, 3);
  for (int32_t largestRead : {0, 64}) {
    int32_t failing = 1;
    for (;; ++failing) {
      SCOPED_TRACE("read " + std::to_string(failing) + " of at most " +
                   std::to_string(largestRead) + " bytes fails");
      ASSERT_LT(failing, 1000);
      setFileFaults({false, failing, largestRead});
      const ShownState before = shownState();
      const LoadOutcome outcome = loadBytesWithOutcome(file);
      EXPECT_EQ(openFiles(), 0);
      if (!readFailed()) {
        EXPECT_EQ(outcome, LoadOutcome::loaded);
        break;
      }
      EXPECT_EQ(outcome, LoadOutcome::readError);
      EXPECT_EQ(shownState(), before);
    }
    // Every read was failed once: the whole file in one read (its size tells where it ends, so no
    // read looks for the end), or many short ones.
    if (largestRead == 0) {
      EXPECT_EQ(failing, 2);
    } else {
      EXPECT_GT(failing, 30);
    }
    setFileFaults({});
    ASSERT_EQ(loadFixture("worked_example.txt"), 0);
    checkItem();
  }
}

TEST_F(FaultTest, NothingAfterAnEndOfFileMarkIsRead) {
  std::string file = checklistOfShape(10, 100, 1) + "\x1a";
  file += std::string(1000, 'x');
  setFileFaults({false, 0, 16});
  ASSERT_EQ(loadBytes(file), 0);
  const int32_t reads = readsMade();
  setFileFaults({false, reads + 1, 16});
  EXPECT_EQ(loadBytes(file), 0);
}

// The size that fstat tells at the open is where the reading stops. A file that grows after it is
// loaded as it was up to that size; one that shrinks ends at the read that finds nothing; a file
// that tells no size (as those under /proc do) is read until a read gives nothing.
TEST_F(FaultTest, TheSizeAtTheOpenEndsTheReading) {
  const std::string file = checklistOfShape(60, 2000, 3);
  const std::string grown = file + "\nAppended meanwhile";
  setFileFaults({});
  ASSERT_EQ(loadBytes(file), 0);
  EXPECT_EQ(readsMade(), 1);
  const DocumentContent whole = shownContent();

  setFileFaults({false, 0, 0, static_cast<int64_t>(file.size())});
  ASSERT_EQ(loadBytes(grown), 0);
  EXPECT_EQ(readsMade(), 1);
  EXPECT_EQ(shownContent(), whole);

  for (const int64_t stated : {static_cast<int64_t>(grown.size() + 100), int64_t{0}}) {
    SCOPED_TRACE("fstat tells " + std::to_string(stated) + " bytes");
    for (const int32_t largestRead : {0, 64}) {
      setFileFaults({false, 0, largestRead, stated});
      ASSERT_EQ(loadBytes(grown), 0);
      EXPECT_EQ(storedLineCount(checklistDocument), 61);
      EXPECT_EQ(std::string(lineText(checklistDocument, 60)), "Appended meanwhile");
    }
  }
}

TEST_F(FaultTest, AFileThatCannotBeOpenedIsRefused) {
  setFileFaults({true, 0, 0});
  expectRefused(readFixture("worked_example.txt"), LoadOutcome::cannotOpen);
}

TEST_F(FaultTest, ShortReadsGiveTheSameDocument) {
  for (const char* fixture :
       {"worked_example.txt", "worked_example_crlf.txt", "lone_cr.txt", "lone_cr_line_ends.txt",
        "eof_mark.txt", "nul_hides_underscore.txt", "short_sections.txt"}) {
    for (const std::string& bytes : {readFixture(fixture), withCrLf(readFixture(fixture))}) {
      setFileFaults({});
      ASSERT_EQ(loadBytes(bytes), 0);
      const DocumentContent expected = shownContent();
      for (int32_t largestRead : {1, 2, 3, 7, 15, 16, 17, 199, 200}) {
        SCOPED_TRACE(std::string(fixture) + " in reads of " + std::to_string(largestRead));
        setFileFaults({false, 0, largestRead});
        ASSERT_EQ(loadBytes(bytes), 0);
        EXPECT_EQ(shownContent(), expected);
      }
    }
  }
}

TEST_F(FaultTest, ALoadAllocatesNothing) {
  const std::string folder = folder_.path().string();
  const int32_t blocksBefore = blocksHeld();
  for (const std::string& path :
       {folder_.write("largest.txt", checklistOfShape(499, 17499, 50)),
        folder_.write("too_long.txt", checklistOfShape(500, 1000, 1)),
        folder_.write("no_marker.txt", "a\nb\nc\nd\ne\nf\ng\n"), folder + "/missing.txt"}) {
    SCOPED_TRACE(path);
    setMemoryFaults({});
    loadChecklist(path.c_str());
    EXPECT_EQ(allocationSizes(), std::vector<size_t>{});
    EXPECT_EQ(blocksHeld(), blocksBefore);
  }
}

// The four tables (each holding the shown and the spare copy), then the stream's read block and
// the working buffer for one piece.
const std::vector<size_t> storageAllocations = {
    2 * textCapacity,
    2 * sizeof(int32_t) * lineTableCapacity,
    2 * sizeof(int32_t) * sectionCapacity,
    2 * sizeof(int32_t) * sectionCapacity,
    inputStreamBufferSize,
    workingBufferSize,
};

TEST_F(FaultTest, StorageIsCreatedOnceInItsOrderAndReleasedWhole) {
  releaseDocumentStorage();
  const int32_t blocksBefore = blocksHeld();
  setMemoryFaults({});
  ASSERT_TRUE(createDocumentStorage());
  EXPECT_EQ(allocationSizes(), storageAllocations);
  EXPECT_TRUE(createDocumentStorage());
  EXPECT_EQ(allocationSizes(), storageAllocations);
  releaseDocumentStorage();
  EXPECT_EQ(blocksHeld(), blocksBefore);
}

// Storage that cannot be had at start, a load buffer as much as a table, leaves every load
// refused for that reason, whatever the file.
TEST_F(FaultTest, FailedStorageCreationHoldsNothingAndRefusesLoads) {
  const std::string path = folder_.write("good.txt", readFixture("worked_example.txt"));
  for (size_t failing = 1; failing <= storageAllocations.size(); ++failing) {
    SCOPED_TRACE("allocation " + std::to_string(failing) + " of " +
                 std::to_string(storageAllocations[failing - 1]) + " bytes fails");
    releaseDocumentStorage();
    const int32_t blocksBefore = blocksHeld();
    setMemoryFaults({static_cast<int32_t>(failing)});
    EXPECT_FALSE(createDocumentStorage());
    EXPECT_EQ(blocksHeld(), blocksBefore);
    EXPECT_EQ(checklistDocument.lastSection, -1);
    EXPECT_EQ(checklistDocument.text, nullptr);
    const ChecklistProgress before = checklistProgress;
    EXPECT_EQ(loadChecklistWithOutcome(path.c_str()), LoadOutcome::noStorage);
    checkItem();
    nextSection();
    previousSection();
    EXPECT_EQ(checklistProgress.section, before.section);
    EXPECT_EQ(checklistProgress.currentLine, before.currentLine);
    EXPECT_EQ(openFiles(), 0);
  }
  setMemoryFaults({});
  ASSERT_TRUE(createDocumentStorage());
  EXPECT_EQ(loadChecklist(path.c_str()), 0);
}

}  // namespace
}  // namespace tarnwick_test
