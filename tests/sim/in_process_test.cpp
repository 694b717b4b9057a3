// The stand-in host inside the test: loading the real module twice in one process, a second
// opcDLLInit, a module's own ExitModule, and what the host records of the load prompt's input box.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "standin/linux/actions.h"
#include "standin/linux/stand_in_host.h"
#include "standin/linux/trace_writer.h"

namespace {

// Unloading runs the module's detach at once, so a second load starts it afresh: attach, init and
// a new mode id, and the old one handed back at the first unload.
TEST(InProcess, UnloadingDetachesAtOnceAndTheModuleLoadsAgain) {
  std::ostringstream out;
  TraceWriter trace(out);
  StandInHost host(&trace);
  std::string error;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(host.load(TARNWICK_MODULE, &error)) << error;
    ASSERT_TRUE(host.hasMode());
    host.unload();
    EXPECT_FALSE(host.loaded());
  }
  EXPECT_EQ(out.str(),
            "InitLib\noapiRegisterMFDMode \"Tarnwick\" 23\noapiUnregisterMFDMode 1\n"
            "InitLib\noapiRegisterMFDMode \"Tarnwick\" 23\noapiUnregisterMFDMode 2\n");
}

TEST(InProcess, TheLoadPromptIsOneInputBoxWithTheDisplayAsUserData) {
  StandInHost host;
  std::string error;
  ASSERT_TRUE(host.load(TARNWICK_MODULE, &error)) << error;
  const std::optional<int> first = host.openDisplay(256, 256);
  const std::optional<int> second = host.openDisplay(280, 200);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(host.inputBox());
  EXPECT_TRUE(host.key(*first, 38));
  ASSERT_TRUE(host.inputBox());
  EXPECT_EQ(host.inputBox()->title, "Load Checklist:");
  EXPECT_FALSE(host.inputBox()->initialText);
  EXPECT_EQ(host.inputBox()->visibleLength, 20);
  EXPECT_EQ(host.inputBox()->userData, &host.display(*first));
  // The second display's prompt takes the place of the first.
  EXPECT_TRUE(host.button(*second, 3, 1));
  EXPECT_EQ(host.inputBox()->userData, &host.display(*second));
  EXPECT_FALSE(host.answerInputBox("no-such-file.txt"));
  EXPECT_FALSE(host.inputBox());
  host.unload();
  EXPECT_FALSE(host.isOpen(*first));
}

// The host calls opcDLLInit once at load; a second call, from anyone, registers nothing more and
// leaves the module as it was.
TEST(InProcess, ASecondInitDoesNothing) {
  std::ostringstream out;
  TraceWriter trace(out);
  StandInHost host(&trace);
  std::string error;
  ASSERT_TRUE(host.load(TARNWICK_MODULE, &error)) << error;
  void* library = dlopen(TARNWICK_MODULE, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  const auto init = reinterpret_cast<void (*)(HINSTANCE)>(dlsym(library, "opcDLLInit"));
  ASSERT_NE(init, nullptr);
  const std::string afterLoad = out.str();
  init(nullptr);
  EXPECT_EQ(out.str(), afterLoad);
  const std::optional<int> display = host.openDisplay(256, 256);
  ASSERT_TRUE(display);
  EXPECT_TRUE(host.key(*display, 27));  // the default checklist is still there to check
  dlclose(library);
  host.unload();
  EXPECT_EQ(out.str().substr(afterLoad.size()),
            "MFD::MFD 256 256\nMFD::~MFD\noapiUnregisterMFDMode 1\n");
}

// A module that exports ExitModule has that entry called at process detach, not opcDLLExit: the
// mode stays registered as far as the host heard.
TEST(InProcess, ProcessDetachCallsExitModuleWhereTheModuleHasOne) {
  unsetenv("TARNWICK_EXIT_ENTRY");
  std::ostringstream out;
  TraceWriter trace(out);
  StandInHost host(&trace);
  std::string error;
  ASSERT_TRUE(host.load(TARNWICK_EXIT_MODULE, &error)) << error;
  host.unload();
  const char* called = getenv("TARNWICK_EXIT_ENTRY");
  EXPECT_STREQ(called, "ExitModule");
  EXPECT_EQ(out.str(), "InitLib\noapiRegisterMFDMode \"Tarnwick\" 23\n");
}

TEST(InProcess, OneHostAtATime) {
  StandInHost host;
  EXPECT_THROW(StandInHost(), std::logic_error);
  EXPECT_EQ(StandInHost::active(), &host);
}

TEST(InProcess, AModuleWithoutTheEntryPointsIsRefused) {
  StandInHost host;
  std::string error;
  EXPECT_FALSE(host.load(TARNWICK_NOT_A_MODULE, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(host.loaded());
}

}  // namespace
