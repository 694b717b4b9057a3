// The stand-in host's own rules: the actions it accepts, the quoting of traced text and the date
// that Date2Int reads.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "standin/kernel/host_date.h"
#include "standin/linux/actions.h"
#include "standin/linux/text_sinks.h"

namespace {

// Takes a byte count rather than a terminated string, so that a zero byte in the middle reaches
// the writer.
std::string quoted(const char* bytes, size_t count) {
  SinkWriter<StringSink> out;
  out.writer.quoted(bytes, count);
  return out.sink.text;
}

// Returns the words without the leading "> ", which the caller puts in front before comparing with
// a whole echo line.
std::string echoWords(const Action& action) {
  SinkWriter<StringSink> out;
  writeEchoWords(out.writer, action);
  return out.sink.text;
}

TEST(Date2Int, ReadsTheCompilerDateFormat) {
  // The result is year * 10000 + month * 100 + day, so "Feb  6 2005" gives 20050206, and 0 stands
  // for every date that is refused. The day fills two columns, padded with a space or a zero,
  // which is why "Feb 6 2005" fails. 1900 is no leap year, being divisible by 100 but not by 400.
  // Month names are case-sensitive, trailing text is refused, and so is the year 0.
  const struct {
    const char* date;
    int value;
  } cases[] = {
      {"Feb  6 2005", 20050206}, {"Dec 31 1999", 19991231}, {"Jan 01 2024", 20240101},
      {"Feb 29 2024", 20240229}, {"Feb 29 2023", 0},        {"Feb 29 1900", 0},
      {"Apr 31 2005", 0},        {"Feb  0 2005", 0},        {"feb  6 2005", 0},
      {"Feb 6 2005", 0},         {"Feb  6 05", 0},          {"Feb  6 2005 ", 0},
      {"Fe   6 2005", 0},        {"Feb  x 2005", 0},        {"", 0},
      {"Feb  6 0000", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dateToInteger(c.date), c.value) << '"' << c.date << '"';
  }
  EXPECT_EQ(dateToInteger(nullptr), 0);
}

TEST(Quoting, PrintableBytesStandEverythingElseIsEscaped) {
  // The bytes stand on both sides of the printable range: space and ~ are kept, 0x1F and 0x7F are
  // escaped. The quote and the backslash are printable but escaped too, since they would make the
  // quoted form ambiguous. The z after the zero byte shows that the count, not a terminator, ends
  // the text.
  const char bytes[] = {'a', ' ', '~', '"', '\\', '\x1F', '\x7F', '\x80', '\xFF', '\0', 'z'};
  EXPECT_EQ(quoted(bytes, sizeof bytes), R"("a ~\x22\x5C\x1F\x7F\x80\xFF\x00z")");
  EXPECT_EQ(quoted(nullptr, 0), "\"\"");
  SinkWriter<StringSink> out;
  // A null string is written as a bare null without quotes, which keeps it apart from the empty
  // string.
  out.writer.quotedText(nullptr);
  EXPECT_EQ(out.sink.text, "null");
}

TEST(Actions, EchoTheirValues) {
  // The echo shows the values after parsing: a plain `open` becomes 256 by 256, and a key's name
  // and its one-character form give the same number, as `next` and `=` both give 13. Message
  // numbers keep the base they were written in. An input's text runs to the end of the action, so
  // the colon in `a:b` belongs to it.
  const struct {
    const char* written;
    const char* echo;
  } cases[] = {
      {"open", "> open 256 256"},
      {"open:0:65535", "> open 0 65535"},
      {"message:1:0xC80118", "> message 1 0xC80118"},
      {"message:4294967295:0xFFFFFFFF", "> message 4294967295 0xFFFFFFFF"},
      {"message:1:4294967295", "> message 1 4294967295"},
      {"close:3", "> close 3"},
      {"redraw:0", "> redraw 0"},
      {"key:0:4294967295", "> key 0 4294967295"},
      {"key:0:next", "> key 0 13"},
      {"key:0:=", "> key 0 13"},
      {"key:0:prev", "> key 0 12"},
      {"key:0:-", "> key 0 12"},
      {"key:0:check", "> key 0 27"},
      {"key:0:]", "> key 0 27"},
      {"key:0:load", "> key 0 38"},
      {"key:0:L", "> key 0 38"},
      {"button:1:-1:-2147483648", "> button 1 -1 -2147483648"},
      {"label:0:4", "> label 0 4"},
      {"menu:2", "> menu 2"},
      {"input:a:b\\\"", "> input \"a:b\\x5C\\x22\""},
      {"input:", "> input \"\""},
      {"version", "> version"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that no value from the previous action can make a later one
    // pass.
    Action action;
    ActionError error;
    ASSERT_TRUE(parseAction(c.written, &action, &error)) << c.written;
    EXPECT_EQ("> " + echoWords(action), c.echo);
  }
}

TEST(Actions, RefuseWhatTheyCannotRead) {
  // The refusals cover missing and surplus fields, signs and spaces before a number, hexadecimal
  // digits without 0x, sizes over 65535, and names in the wrong case. 18446744073709551616 is
  // 2^64, which would wrap to 0 in a 64-bit sum and look valid. `key:0:-1` is refused although
  // `key:0:-` is a key.
  for (const char* written : {"",
                              "opened",
                              "open:",
                              "open:1",
                              "open:1:2:3",
                              "open:65536:0",
                              "open:+1:1",
                              "open: 1:1",
                              "message:1",
                              "message:-1:0",
                              "message:1:0x",
                              "message:1:0xG",
                              "message:1:1x5",
                              "message:1:18446744073709551616",
                              "message:1:0x100000000",
                              "message:1:4294967296",
                              "message:4294967296:0",
                              "key:0:Next",
                              "key:0:nex",
                              "key:0:l",
                              "key:0:==",
                              "close",
                              "close:-1",
                              "close:1.0",
                              "key:0:-1",
                              "key:0:4294967296",
                              "button:0:1",
                              "button:0:4294967296:1",
                              "button:0:-2147483649:1",
                              "label:0",
                              "menu:0:0",
                              "version:",
                              "input",
                              "Open"}) {
    const std::string text = written;
    std::string error;
    EXPECT_FALSE(parseAction(text, &error)) << written;
    EXPECT_FALSE(error.empty()) << written;
  }
}

// Every number is at most 32 bits wide on both hosts; a wider one is named as the reason.
TEST(Actions, SayWhenANumberIsWiderThan32Bits) {
  // 0x100000000 and 4294967296 are the same number, 2^32, the first that does not fit, so the two
  // bases must agree on the limit.
  for (const char* written :
       {"message:1:0x100000000", "message:1:4294967296", "key:0:4294967296", "close:99999999999"}) {
    const std::string text = written;
    std::string error;
    EXPECT_FALSE(parseAction(text, &error));
    EXPECT_NE(error.find("is wider than 32 bits"), std::string::npos) << error;
  }
}

// The help allows any 32 bits: 2^31 to 2^32 - 1 are read, as the bits the host's int receives for a
// button or an event, and as a display that is never open.
TEST(Actions, TakeEvery32BitNumber) {
  // The values expected after parsing. A field the action does not take is expected to be 0.
  struct Read {
    const char* written;
    int display;
    int button;
    int event;
  };
  // The bits are kept and read as signed: 2147483648 is 0x80000000 and becomes the smallest int,
  // and 4294967295 is all ones and becomes -1. The smallest int is spelt -2147483647 - 1 because
  // 2147483648 by itself does not fit an int.
  for (const Read& read :
       {Read{"close:2147483648", -2147483647 - 1, 0, 0}, Read{"redraw:4294967295", -1, 0, 0},
        Read{"button:0:2147483648:4294967295", 0, -2147483647 - 1, -1},
        Read{"label:3:-2147483648", 3, -2147483647 - 1, 0}}) {
    const std::string text = read.written;
    std::string error;
    const std::optional<Action> action = parseAction(text, &error);
    ASSERT_TRUE(action.has_value()) << read.written << ": " << error;
    EXPECT_EQ(action->display, read.display) << read.written;
    EXPECT_EQ(action->button, read.button) << read.written;
    EXPECT_EQ(action->event, read.event) << read.written;
  }
}

}  // namespace
