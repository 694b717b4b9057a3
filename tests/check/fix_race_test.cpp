// `fix` while another program changes the file it fixes: an editor's save, an append or an
// in-place rewrite between fix's read and its rename is kept, and fix says the file changed.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/file_snapshot.h"
#include "tests/support/program_run.h"
#include "tools/authoring/replace_file.h"
#include "tools/fix/fix_command.h"

namespace {

namespace fs = std::filesystem;

const std::string checklistLf = "h1\nh2\nh3\nh4\nh5\nh6\n____\nHeading\nx\nitem\n";
const std::string checklistFixed =
    "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n____\r\nHeading\r\nx\r\nitem";

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// What the other program does, called where fix is about to rename its new file into place.
std::function<void(const std::string& target)> otherProgram;

void actAsOtherProgram(const Replacement& replacement) {
  if (otherProgram) {
    otherProgram(replacement.target);
  }
}

struct RaceCase {
  const char* name;
  std::function<void(const std::string& target)> edit;
  std::string expected;  // the file's bytes afterwards
  int status;
};

TEST(FixRace, AnEditMadeWhileFixWorksIsNeverLost) {
  const std::string edited = "h1\nh2\nh3\nh4\nh5\nh6\n____\nHeading\nx\nnew item\n";
  const std::string sameSize = "H1\nh2\nh3\nh4\nh5\nh6\n____\nHeading\nx\nitem\n";
  const RaceCase cases[] = {
      {"an editor's save: a new file renamed over the old",
       [&](const std::string& target) {
         writeFile(target + ".new", edited);
         ASSERT_EQ(rename((target + ".new").c_str(), target.c_str()), 0);
       },
       edited, 2},
      {"an append",
       [](const std::string& target) {
         std::ofstream(target, std::ios::binary | std::ios::app) << "more\n";
       },
       checklistLf + "more\n", 2},
      {"an in-place rewrite of the same size",
       [&](const std::string& target) {
         std::fstream(target, std::ios::binary | std::ios::in | std::ios::out) << "H";
       },
       sameSize, 2},
      {"the file removed", [](const std::string& target) { ASSERT_EQ(remove(target.c_str()), 0); },
       "", 2},
      {"nobody: the fix is written", [](const std::string&) {}, checklistFixed, 0},
  };
  beforeRenameHook = actAsOtherProgram;
  for (const RaceCase& test : cases) {
    const fs::path folder = freshScratchFolder("race");
    const fs::path file = folder / "a.txt";
    writeFile(file, checklistLf);
    otherProgram = test.edit;
    std::ostringstream out;
    std::ostringstream err;
    const int status = runFix(FixRequest{{file.string()}, "", false, false, false}, out, err);
    otherProgram = nullptr;
    EXPECT_EQ(status, test.status) << test.name << ": " << err.str();
    EXPECT_EQ(readWholeFile(file), test.expected) << test.name;
    if (test.status != 0) {
      EXPECT_NE(err.str().find("a.txt changed while it was being fixed"), std::string::npos)
          << test.name << ": " << err.str();
      EXPECT_EQ(out.str().find("fixed:"), std::string::npos) << test.name << ": " << out.str();
    }
    // Nothing but the file itself is left: no temporary file.
    const auto files = snapshotAll(folder);
    EXPECT_EQ(files.size(), test.expected.empty() ? 0u : 1u) << test.name;
  }
  beforeRenameHook = nullptr;
}

}  // namespace
