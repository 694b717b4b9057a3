// The memory a picture takes: painted and encoded a band of rows at a time, the largest pictures
// the bound allows stay far below the 64 MB they would take whole. Measured as the peak resident
// size of the program (getrusage of this test's children), for each picture in turn.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

constexpr long mostKilobytes = 64 * 1000;

// The largest of this process's children so far, in kilobytes.
long largestChildKilobytes() {
  struct rusage usage;
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

struct Picture {
  const char* name;
  std::vector<std::string> arguments;  // after `render --dir BUILD -o PICTURE`
};

TEST(PictureMemory, TheLargestPicturesStayUnder64MB) {
  if (sanitized) {
    GTEST_SKIP() << "the sanitizer's shadow memory is no measure of the program's own";
  }
  const std::string sheetChecklist = std::string(TARNWICK_RENDER_FIXTURES) + "/fifty_sections.txt";
  const Picture pictures[] = {
      // 4096 x 4096 is the largest display; at --scale 2 its picture would pass the bound.
      {"the largest display", {"--size", "4096x4096"}},
      {"2600 x 2600 at --scale 3", {"--size", "2600x2600", "--scale", "3"}},
      {"the widest picture", {"--size", "4096x8", "--scale", "16"}},
      // 8 x 7 tiles of 1000 x 1000 and their captions: 8072 x 7288 pixels, near the bound.
      {"--all-pages of 50 sections",
       {"--all-pages", "--checklist", sheetChecklist, "--size", "1000x1000"}},
  };
  const fs::path folder = scratchFolder();
  for (const Picture& picture : pictures) {
    const fs::path output = folder / "picture.png";
    std::vector<std::string> command = {TARNWICK_PROGRAM,      "render", "--dir",
                                        TARNWICK_BUILD_FOLDER, "-o",     output.string()};
    command.insert(command.end(), picture.arguments.begin(), picture.arguments.end());
    const ProgramRun run = runProgram(command);
    ASSERT_EQ(run.exitCode, 0) << picture.name << ": " << run.err;
    EXPECT_GT(fs::file_size(output), 0u) << picture.name;
    // The peak of every run so far: a picture over the bound fails here, at its own case.
    EXPECT_LT(largestChildKilobytes(), mostKilobytes) << picture.name;
    fs::remove(output);
  }
}

}  // namespace
