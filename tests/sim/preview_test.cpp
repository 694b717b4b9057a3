// `--checklist FILE`: the module starts on FILE instead of Checklist\spccheck.txt, through a
// private start folder that the trace cannot tell from a start on the default file, while the load
// prompt keeps looking in --dir's Checklist\.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::string fixtures = TARNWICK_SIM_FIXTURES;
// Its only checklist is later.txt: a start there loads nothing.
const std::string noDefault = fixtures + "/no_default";
const std::string laterFile = noDefault + "/Checklist/later.txt";
const std::string defaultFile = fixtures + "/default/Checklist/spccheck.txt";

ProgramRun trace(const std::vector<std::string>& options, const std::vector<std::string>& actions) {
  std::vector<std::string> arguments = {TARNWICK_PROGRAM, "trace", "--module", TARNWICK_MODULE};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), actions.begin(), actions.end());
  return runProgram(arguments);
}

// The trace of a start on FILE is the trace of a start on a copy of FILE as spccheck.txt.
TEST(PreviewChecklist, TraceIsThatOfTheFileAsTheDefaultChecklist) {
  const fs::path staged = scratchFolder();
  fs::create_directories(staged / "Checklist");
  fs::copy_file(laterFile, staged / "Checklist" / "spccheck.txt");
  const std::vector<std::string> actions = {"open", "redraw:0", "key:0:27", "redraw:0"};
  const ProgramRun previewed = trace({"--dir", noDefault, "--checklist", laterFile}, actions);
  const ProgramRun asDefault = trace({"--dir", staged.string()}, actions);
  ASSERT_EQ(previewed.exitCode, 0) << previewed.err;
  EXPECT_EQ(previewed.err, "");
  EXPECT_EQ(previewed.out, asDefault.out);
  EXPECT_NE(previewed.out.find("TextOutA 3 15 5 \"LATER\""), std::string::npos) << previewed.out;
}

// After the start the host is in --dir: the prompt finds --dir's files and only those; the
// previewed file is no longer under Checklist\spccheck.txt.
TEST(PreviewChecklist, LoadPromptLooksInTheWorkingFolder) {
  struct PromptCase {
    std::string folder;
    std::string entry;
    bool loads;
  };
  const std::vector<PromptCase> cases = {
      {noDefault, "later.txt", true},
      {noDefault, "spccheck.txt", false},
      {fixtures + "/default", "spccheck.txt", true},
  };
  for (const PromptCase& prompt : cases) {
    SCOPED_TRACE(prompt.folder + " " + prompt.entry);
    const ProgramRun run = trace({"--dir", prompt.folder, "--checklist", defaultFile},
                                 {"open", "key:0:38", "input:" + prompt.entry});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("> input \"" + prompt.entry +
                           "\"\n= " + (prompt.loads ? "true" : "false") + "\n"),
              std::string::npos)
        << run.out;
  }
}

// A relative --checklist is taken from the current folder, as is a relative --dir.
TEST(PreviewChecklist, RelativePathsAreTakenFromTheCurrentFolder) {
  const ProgramRun run = runProgram(
      {TARNWICK_PROGRAM, "trace", "--module", TARNWICK_MODULE, "--dir", ".", "--checklist",
       "Checklist/later.txt", "open", "redraw:0", "key:0:38", "input:later.txt"},
      noDefault);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("TextOutA 3 15 5 \"LATER\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("> input \"later.txt\"\n= true\n"), std::string::npos) << run.out;
}

// A file that cannot be previewed is refused before the module loads; a FIFO is refused at once
// rather than holding the module's load until someone writes to it.
TEST(PreviewChecklist, RefusesWhatIsNoReadableFile) {
  const fs::path folder = scratchFolder();
  const fs::path fifo = folder / "fifo.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Refused {
    std::string checklist;
    std::string message;
  };
  const std::vector<Refused> cases = {
      {(folder / "missing.txt").string(), "missing.txt"},
      {folder.string(), "is not a regular file"},
      {fifo.string(), "is not a regular file"},
  };
  for (const Refused& refused : cases) {
    SCOPED_TRACE(refused.checklist);
    const ProgramRun run = trace({"--dir", noDefault, "--checklist", refused.checklist}, {"open"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(refused.message), std::string::npos) << run.err;
  }
}

// A file the user may not read is said with the system's reason, before the module starts; the
// module would refuse it in silence. Root reads every file, so as root the programs run as nobody.
TEST(PreviewChecklist, AnUnreadableChecklistIsSaid) {
  const bool root = geteuid() == 0;
  if (root && !fs::exists("/usr/bin/setpriv")) {
    GTEST_SKIP() << "as root, a file is unreadable only to another user: setpriv is missing";
  }
  const std::vector<std::string> asNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                             "--clear-groups"};
  if (root) {
    // In a checkout that only root may enter (a clone in a private folder, say), nobody cannot
    // reach the program's working folder; the run as a user who is not root tests it there.
    std::vector<std::string> reach = asNobody;
    reach.insert(reach.end(), {"/usr/bin/test", "-d", noDefault});
    if (runProgram(reach).exitCode != 0) {
      GTEST_SKIP() << "as root, nobody must reach " << noDefault << ", and cannot";
    }
  }
  const fs::path folder = scratchFolder();
  fs::permissions(folder, fs::perms::all);
  const fs::path secret = folder / "secret.txt";
  fs::copy_file(laterFile, secret);
  fs::permissions(secret, fs::perms::none);
  for (const char* command : {"trace", "render"}) {
    std::vector<std::string> arguments = root ? asNobody : std::vector<std::string>();
    const std::vector<std::string> rest = {TARNWICK_PROGRAM,
                                           command,
                                           "--module",
                                           TARNWICK_MODULE,
                                           "--dir",
                                           noDefault,
                                           "--checklist",
                                           secret.string(),
                                           "-o",
                                           (folder / "picture.png").string()};
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    if (std::string(command) == "trace") {
      arguments.erase(arguments.end() - 2, arguments.end());
    }
    const ProgramRun run = runProgram(arguments);
    EXPECT_EQ(run.exitCode, 2) << command << ": " << run.err;
    EXPECT_NE(
        run.err.find("cannot open the checklist '" + secret.string() + "': " + strerror(EACCES)),
        std::string::npos)
        << command << ": " << run.err;
    EXPECT_FALSE(fs::exists(folder / "picture.png")) << command;
  }
}

// The private start folder lives in the temporary folder and is gone when the run ends.
// `--settings FILE`: the module starts with FILE as Checklist\Tarnwick.cfg, with --dir's own
// checklist, and the trace is that of a start with a copy of FILE there.
TEST(PreviewSettings, TraceIsThatOfTheFileAsTheSettingsFile) {
  const fs::path staged = scratchFolder();
  fs::create_directories(staged / "Checklist");
  fs::copy_file(defaultFile, staged / "Checklist" / "spccheck.txt");
  const fs::path settings = staged / "undo.cfg";
  {
    std::FILE* out = std::fopen(settings.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("Undo = on\r\n", out);
    std::fclose(out);
  }
  const std::vector<std::string> actions = {"open", "label:0:4", "key:0:27", "key:0:undo",
                                            "redraw:0"};
  const ProgramRun given =
      trace({"--dir", staged.string(), "--settings", settings.string()}, actions);
  fs::copy_file(settings, staged / "Checklist" / "Tarnwick.cfg");
  const ProgramRun asSettings = trace({"--dir", staged.string()}, actions);
  ASSERT_EQ(given.exitCode, 0) << given.err;
  EXPECT_EQ(given.out, asSettings.out);
  EXPECT_NE(given.out.find("> label 0 4\n= \"UND\"\n"), std::string::npos) << given.out;
  // With --checklist alone the start folder links --dir's own settings file.
  const ProgramRun withChecklist =
      trace({"--dir", staged.string(), "--checklist", defaultFile}, actions);
  EXPECT_EQ(withChecklist.out, asSettings.out);
}

TEST(PreviewSettings, RefusesWhatIsNoReadableFile) {
  const fs::path folder = scratchFolder();
  for (const auto& [settings, message] : std::vector<std::pair<std::string, std::string>>{
           {(folder / "missing.cfg").string(), "cannot open the settings file"},
           {folder.string(),
            "the settings file '" + folder.string() + "' is not a regular file"}}) {
    SCOPED_TRACE(settings);
    const ProgramRun run = trace({"--dir", noDefault, "--settings", settings}, {"open"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
}

TEST(PreviewChecklist, LeavesNoStartFolderBehind) {
  const fs::path temporary = scratchFolder();
  const char* callers = getenv("TMPDIR");
  const std::string callersTemporary = callers != nullptr ? callers : "";
  setenv("TMPDIR", temporary.c_str(), 1);
  const ProgramRun run = trace({"--dir", noDefault, "--checklist", laterFile}, {"open"});
  if (callers != nullptr) {
    setenv("TMPDIR", callersTemporary.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_empty(temporary));
  EXPECT_TRUE(fs::exists(laterFile));
}

}  // namespace
