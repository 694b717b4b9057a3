// The tests' scratch folders: made with mkdtemp under $TMPDIR, removed when each test ends.
#include "tests/support/scratch.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct ScratchRoot {
  fs::path path;
  pid_t owner = 0;  // the process that made it, the only one that removes it
};

ScratchRoot& scratchRoot() {
  static ScratchRoot root;
  return root;
}

fs::path temporaryBase() {
  const char* base = getenv("TMPDIR");
  return base != nullptr && base[0] != '\0' ? fs::path(base) : fs::path("/tmp");
}

// A test may leave a folder it cannot itself enter (mode 000, say): give the owner its rights back
// on every folder beneath, so that removing them all cannot fail on one.
void grantOwnerRights(const fs::path& folder) {
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::directory_iterator entry(folder, ignored), end; !ignored && entry != end;
       entry.increment(ignored)) {
    if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
      grantOwnerRights(entry->path());
    }
  }
}

void removeScratchRoot() {
  ScratchRoot& root = scratchRoot();
  // A child forked by a test ends without taking its parent's folder along.
  if (root.path.empty() || root.owner != getpid()) {
    return;
  }
  std::error_code failure;
  fs::remove_all(root.path, failure);
  if (failure) {
    grantOwnerRights(root.path);
    failure.clear();
    fs::remove_all(root.path, failure);
  }
  if (failure) {
    std::fprintf(stderr, "cannot remove the scratch folder %s: %s\n", root.path.c_str(),
                 failure.message().c_str());
  }
  root.path.clear();
}

class ScratchRemover : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { removeScratchRoot(); }
};

// Registered before any test runs. The root record is made first so that it outlives the exit
// handler, which removes a folder made outside any test.
const bool scratchRemoverRegistered = [] {
  scratchRoot();
  testing::UnitTest::GetInstance()->listeners().Append(new ScratchRemover);
  return atexit(removeScratchRoot) == 0;
}();

}  // namespace

fs::path processScratchRoot() {
  ScratchRoot& root = scratchRoot();
  if (root.path.empty()) {
    std::string pattern = (temporaryBase() / "tarnwick-test.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(),
                              "cannot make a scratch folder in " + temporaryBase().string());
    }
    root.path = pattern;
    root.owner = getpid();
  }
  return root.path;
}

fs::path freshScratchFolder(const std::string& name) {
  const fs::path folder = processScratchRoot() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

fs::path scratchFolder(const std::string& tag) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                     : std::string("outside-a-test");
  for (char& c : name) {
    c = c == '/' ? '_' : c;  // parameterised tests' names hold slashes
  }
  return freshScratchFolder(name + tag);
}
