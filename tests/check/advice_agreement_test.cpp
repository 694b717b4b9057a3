// check's advice on the bytes above 0x7F is what fix does with them, and a file that fix wrote
// gives check nothing more for fix to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "document/checklist_document.h"
#include "tests/support/program_run.h"
#include "tools/check/checklist_check.h"
#include "tools/fix/checklist_fix.h"

namespace {

const std::string fixtureDir = TARNWICK_CHECK_FIXTURES;
const std::string itemLine = "10";

// What both tools make of a line's bytes above 0x7F.
enum class Advice {
  convert,               // check warns and names fix; fix converts the file
  refuseUnlessTranslit,  // check warns and names fix --translit; fix refuses, --translit converts
  leaveWithWarning,      // check warns (a byte Windows-1252 leaves undefined); fix leaves it
  leaveWithNote,         // check notes how other code pages show it; fix leaves it
};

struct AdviceCase {
  const char* name;
  std::string item;   // the first item of the only section, at line 10
  std::string later;  // a further item, for a byte elsewhere in the file
  Advice advice;
};

std::ostream& operator<<(std::ostream& out, const AdviceCase& adviceCase) {
  return out << adviceCase.name;
}

const AdviceCase adviceCases[] = {
    {"utf8_degree", "Cap 270\xC2\xB0", "Item", Advice::convert},
    {"utf8_euro_and_accent", "\xE2\x82\xAC 5 CAF\xC3\x89", "Item", Advice::convert},
    {"utf8_arrow", "Go \xE2\x86\x92 left", "Item", Advice::refuseUnlessTranslit},
    {"utf8_arrow_beside_degree", "270\xC2\xB0 \xE2\x86\x92 90\xC2\xB0", "Item",
     Advice::refuseUnlessTranslit},
    {"windows_1252_accent", "CAF\xC9", "Item", Advice::leaveWithNote},
    {"windows_1252_euro", "\x80 5", "Item", Advice::leaveWithNote},
    // The file decides: one byte that is no UTF-8 elsewhere makes the whole file 8-bit text.
    {"utf8_bytes_in_an_8_bit_file", "Cap 270\xC2\xB0", "CAF\xC9", Advice::leaveWithNote},
    {"undefined_0x81",
     "A\x81"
     "B",
     "Item", Advice::leaveWithWarning},
    {"undefined_0x9D", "\x9D", "Item", Advice::leaveWithWarning},
};

std::string checklistWith(const AdviceCase& adviceCase) {
  return "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n" + std::string(36, '_') + "\r\nHEAD\r\n\r\n" +
         adviceCase.item + "\r\n" + adviceCase.later;
}

// check's diagnostic on the bytes of the item's line, if any.
const Diagnostic* byteDiagnostic(const FileCheck& check) {
  for (const Diagnostic& diagnostic : check.diagnostics) {
    if (diagnostic.line == 10 &&
        (diagnostic.kind == "UTF-8 text" || diagnostic.kind == "bytes above 0x7F" ||
         diagnostic.kind == "byte undefined in Windows-1252")) {
      return &diagnostic;
    }
  }
  return nullptr;
}

Advice adviceOfCheck(const std::string& bytes) {
  const FileCheck check = checkChecklistBytes("case.txt", bytes, false, CheckSettings{});
  const Diagnostic* diagnostic = byteDiagnostic(check);
  if (diagnostic == nullptr) {
    ADD_FAILURE() << "check says nothing of the bytes";
    return Advice::leaveWithNote;
  }
  if (diagnostic->kind == "UTF-8 text") {
    EXPECT_EQ(diagnostic->severity, Severity::warning);
    const bool translit = diagnostic->message.find("tarnwick fix --translit") != std::string::npos;
    EXPECT_TRUE(translit ||
                diagnostic->message.find("tarnwick fix converts it") != std::string::npos)
        << diagnostic->message;
    return translit ? Advice::refuseUnlessTranslit : Advice::convert;
  }
  if (diagnostic->kind == "byte undefined in Windows-1252") {
    EXPECT_EQ(diagnostic->severity, Severity::warning);
    return Advice::leaveWithWarning;
  }
  EXPECT_EQ(diagnostic->severity, Severity::note);
  return Advice::leaveWithNote;
}

bool converts(const FixResult& result) {
  return std::any_of(result.changes.begin(), result.changes.end(), [](const FixChange& change) {
    return change.message.find(
               "the file is UTF-8, and the cockpit draws Windows-1252: converted it") !=
           std::string::npos;
  });
}

class AdviceTest : public testing::TestWithParam<AdviceCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(createDocumentStorage()); }
  void TearDown() override { releaseDocumentStorage(); }
};

TEST_P(AdviceTest, CheckAdvisesWhatFixDoes) {
  const AdviceCase& adviceCase = GetParam();
  const std::string bytes = checklistWith(adviceCase);
  EXPECT_EQ(adviceOfCheck(bytes), adviceCase.advice);

  const FixResult plain = fixChecklist(bytes, false);
  const FixResult translit = fixChecklist(bytes, true);
  switch (adviceCase.advice) {
    case Advice::convert:
      EXPECT_FALSE(plain.refused);
      EXPECT_TRUE(converts(plain));
      break;
    case Advice::refuseUnlessTranslit:
      EXPECT_TRUE(plain.refused);
      ASSERT_FALSE(plain.refusals.empty());
      EXPECT_EQ(plain.refusals[0].line, 10);
      EXPECT_FALSE(translit.refused);
      EXPECT_TRUE(converts(translit));
      break;
    case Advice::leaveWithWarning:
    case Advice::leaveWithNote:
      EXPECT_FALSE(plain.refused);
      EXPECT_EQ(plain.bytes, bytes);
      break;
  }
  // What fix wrote leaves check nothing of fix's to say: at most how another code page shows
  // it, or the undefined byte that no fix can know the meaning of.
  const FileCheck after = checkChecklistBytes("fixed.txt", translit.bytes, false, CheckSettings{});
  const Diagnostic* left = byteDiagnostic(after);
  if (left == nullptr) {
    // A likeness may be plain ASCII ("->").
    EXPECT_EQ(adviceCase.advice, Advice::refuseUnlessTranslit);
    return;
  }
  EXPECT_NE(left->kind, "UTF-8 text") << left->message;
  EXPECT_EQ(left->severity,
            adviceCase.advice == Advice::leaveWithWarning ? Severity::warning : Severity::note);
}

INSTANTIATE_TEST_SUITE_P(Bytes, AdviceTest, testing::ValuesIn(adviceCases),
                         [](const auto& named) { return std::string(named.param.name); });

// Whether a message holds what a terminal would act on: a C0 control, DEL or a C1 control.
bool holdsTerminalControl(const std::string& message) {
  for (size_t k = 0; k < message.size(); ++k) {
    const auto byte = static_cast<uint8_t>(message[k]);
    const bool c1 = byte == 0xC2 && k + 1 < message.size() &&
                    static_cast<uint8_t>(message[k + 1]) >= 0x80 &&
                    static_cast<uint8_t>(message[k + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || c1) {
      return true;
    }
  }
  return false;
}

// A checklist's text reaches the author's terminal (and run's panel beside the cockpit) only with
// its controls written out, in what check says and in what fix refuses.
TEST(TerminalSafety, NoControlOfTheFileReachesAMessage) {
  ASSERT_TRUE(createDocumentStorage());
  const AdviceCase hostile = {"controls",
                              "Go \xC2\x9B"
                              "31m \xE2\x86\x92 \x1B[2J\xC2\x85",
                              "Item", Advice::refuseUnlessTranslit};
  const std::string bytes = checklistWith(hostile);
  const FileCheck check = checkChecklistBytes("case.txt", bytes, false, CheckSettings{});
  ASSERT_NE(byteDiagnostic(check), nullptr);
  EXPECT_NE(byteDiagnostic(check)->message.find("\\u009B31m"), std::string::npos)
      << byteDiagnostic(check)->message;
  for (const Diagnostic& diagnostic : check.diagnostics) {
    EXPECT_FALSE(holdsTerminalControl(diagnostic.message)) << diagnostic.message;
  }
  // fix refuses the escape as a sign of no text before it looks at the characters.
  const AdviceCase noEscape = {"c1",
                               "Go \xC2\x9B"
                               "31m \xE2\x86\x92\xC2\x85",
                               "Item", Advice::refuseUnlessTranslit};
  const FixResult fixed = fixChecklist(checklistWith(noEscape), false);
  ASSERT_EQ(fixed.refusals.size(), 3u);
  for (const FixRefusal& refusal : fixed.refusals) {
    EXPECT_FALSE(holdsTerminalControl(refusal.message)) << refusal.message;
  }
  releaseDocumentStorage();
}

// The byte order mark some editors put before line 1: check notes it and names fix, fix removes
// it, and check of the result notes nothing of it.
TEST(ByteOrderMark, CheckNotesWhatFixRemoves) {
  ASSERT_TRUE(createDocumentStorage());
  const std::string bytes = readWholeFile(fixtureDir + "/byte_order_mark.txt");
  const auto marks = [](const FileCheck& check) {
    return std::count_if(
        check.diagnostics.begin(), check.diagnostics.end(), [](const Diagnostic& d) {
          return d.kind == "byte order mark" && d.severity == Severity::note && d.line == 1 &&
                 d.message.find("tarnwick fix removes it") != std::string::npos;
        });
  };
  EXPECT_EQ(marks(checkChecklistBytes("bom.txt", bytes, false, CheckSettings{})), 1);
  const FixResult fixed = fixChecklist(bytes, false);
  ASSERT_FALSE(fixed.refused);
  ASSERT_EQ(fixed.changes.size(), 1u);
  EXPECT_EQ(fixed.changes[0].line, 1);
  EXPECT_EQ(fixed.bytes, bytes.substr(3));
  EXPECT_EQ(marks(checkChecklistBytes("bom.txt", fixed.bytes, false, CheckSettings{})), 0);
  releaseDocumentStorage();
}

// The findings that fix removes and that leave nothing behind. A lone carriage return, made a line
// end, brings out the line the author meant, which check then judges as any other.
bool fixLeavesNothing(const Diagnostic& diagnostic) {
  return diagnostic.kind == "UTF-8 text" || diagnostic.kind == finalLineEndKind;
}

// A colour code that fix makes upper-case says so; one it leaves (the letters swapped, or no code
// at all) has more than one right answer.
bool isFixable(const Diagnostic& diagnostic) {
  return fixLeavesNothing(diagnostic) || diagnostic.kind == "lone carriage return" ||
         diagnostic.kind == "character Windows-1252 lacks" ||
         diagnostic.message.find("tarnwick fix does") != std::string::npos ||
         !diagnostic.fixedText.empty();
}

bool failsStrict(const FileCheck& check) {
  return check.count(Severity::error) > 0 || check.count(Severity::warning) > 0;
}

// Every fixture: once fixed (with likenesses where a character has none), check finds nothing
// that fix would change, and a file whose only findings were fix's passes --strict.
TEST(FixThenCheck, EveryFixtureIsLeftWithNothingForFix) {
  ASSERT_TRUE(createDocumentStorage());
  std::vector<std::filesystem::path> fixtures;
  for (const char* folder : {TARNWICK_CHECK_FIXTURES, TARNWICK_WINEXE_FIXTURES}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".txt") {
        fixtures.push_back(entry.path());
      }
    }
  }
  ASSERT_GT(fixtures.size(), 20u);
  int strictAfterFix = 0;
  for (const std::filesystem::path& fixture : fixtures) {
    const std::string bytes = readWholeFile(fixture);
    const FileCheck before = checkChecklistBytes(fixture.string(), bytes, false, CheckSettings{});
    const FixResult fixed = fixChecklist(bytes, true);
    // What is no checklist (no text, or no marker line for the module once its line ends are
    // fixed) fix leaves as it is, and check has said why, so that no author meets a refusal that
    // check did not foretell.
    const auto found = [&before](const char* kind) {
      return std::any_of(before.diagnostics.begin(), before.diagnostics.end(),
                         [kind](const Diagnostic& d) { return d.kind == kind; });
    };
    // CR line ends read as one line that holds no marker, until fix makes them line ends; UTF-16
    // reads as NULs and no marker, until fix converts it.
    const bool noChecklist =
        !found("UTF-16") && (found("NUL byte") || found("control byte") ||
                             (found("no marker line") && !found("lone carriage return")));
    ASSERT_EQ(fixed.refused, noChecklist) << fixture;
    if (noChecklist) {
      continue;
    }
    const FileCheck after =
        checkChecklistBytes(fixture.string(), fixed.bytes, false, CheckSettings{});
    for (const Diagnostic& diagnostic : after.diagnostics) {
      EXPECT_FALSE(isFixable(diagnostic))
          << fixture << ":" << diagnostic.line << ": " << diagnostic.message;
    }
    const bool onlyFixable = std::all_of(
        before.diagnostics.begin(), before.diagnostics.end(),
        [](const Diagnostic& d) { return d.severity == Severity::note || fixLeavesNothing(d); });
    if (onlyFixable && before.outcome == LoadOutcome::loaded) {
      EXPECT_FALSE(failsStrict(after)) << fixture << " fails check --strict after fix";
      strictAfterFix += failsStrict(before) ? 1 : 0;
    }
  }
  // utf8.txt, final_line_feed.txt, crlf.txt and others failed --strict before fix.
  EXPECT_GE(strictAfterFix, 3);
  releaseDocumentStorage();
}

}  // namespace
