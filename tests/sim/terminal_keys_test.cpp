// The keys `tarnwick run` reads from a terminal's bytes: plain keys, the function keys' escape
// sequences in their xterm, VT220 and Linux console forms, and sequences that are not ours.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sim/program/terminal.h"

namespace {

using Kind = TerminalKey::Kind;

struct Key {
  Kind kind;
  int value;  // the character, or the function key's number
};

std::vector<Key> keysOf(const std::string& bytes, size_t count) {
  int ends[2];
  if (pipe(ends) != 0) {
    ADD_FAILURE() << "cannot make a pipe";
    return {};
  }
  EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(ends[1]);
  RawTerminal terminal(ends[0]);
  std::vector<Key> keys;
  for (size_t k = 0; k < count; ++k) {
    const TerminalKey key = terminal.readKey(-1);
    keys.push_back({key.kind, key.kind == Kind::function || key.kind == Kind::stopSignal
                                  ? key.number
                                  : key.character});
  }
  close(ends[0]);
  return keys;
}

TEST(TerminalKeys, BytesAndEscapeSequencesAsKeys) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<Key> keys;  // then the end of input
  } cases[] = {
      {"character", "]", {{Kind::character, ']'}}},
      {"carriage return", "\r", {{Kind::enter, 0}}},
      {"line feed", "\n", {{Kind::enter, 0}}},
      {"delete", "\x7F", {{Kind::backspace, 0}}},
      {"backspace", "\x08", {{Kind::backspace, 0}}},
      {"Ctrl-C", "\x03", {{Kind::stopSignal, SIGINT}}},
      {"Ctrl-D", "\x04", {{Kind::ended, 0}}},
      {"lone escape", "\x1B", {{Kind::escape, 0}}},
      {"xterm F1", "\x1BOP", {{Kind::function, 1}}},
      {"xterm F4", "\x1BOS", {{Kind::function, 4}}},
      {"xterm F5 is not ours", "\x1BOT", {{Kind::none, 0}}},
      {"VT220 F1", "\x1B[11~", {{Kind::function, 1}}},
      {"VT220 F4", "\x1B[14~", {{Kind::function, 4}}},
      {"VT220 F5 is not ours", "\x1B[15~", {{Kind::none, 0}}},
      {"PageUp", "\x1B[5~", {{Kind::pageUp, 0}}},
      {"PageDown", "\x1B[6~", {{Kind::pageDown, 0}}},
      {"Insert is not ours", "\x1B[2~", {{Kind::none, 0}}},
      {"Linux console F1", "\x1B[[A", {{Kind::function, 1}}},
      {"Linux console F4", "\x1B[[D", {{Kind::function, 4}}},
      {"Linux console F5 is not ours", "\x1B[[E", {{Kind::none, 0}}},
      {"arrow", "\x1B[A", {{Kind::none, 0}}},
      // Escape and a key typed while a frame was drawn arrive together: neither is lost (Alt with
      // a key, which sends the same bytes, is no key of run's).
      {"escape, then q queued behind it", "\x1Bq", {{Kind::escape, 0}, {Kind::character, 'q'}}},
      {"escape, then Enter", "\x1B\r", {{Kind::escape, 0}, {Kind::enter, 0}}},
      {"escape, then escape", "\x1B\x1B", {{Kind::escape, 0}, {Kind::escape, 0}}},
      {"a sequence, then a key", "\x1BOQ]", {{Kind::function, 2}, {Kind::character, ']'}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Key> keys = keysOf(c.bytes, c.keys.size() + 1);
    ASSERT_EQ(keys.size(), c.keys.size() + 1);
    for (size_t k = 0; k < c.keys.size(); ++k) {
      EXPECT_EQ(keys[k].kind, c.keys[k].kind) << "key " << k;
      EXPECT_EQ(keys[k].value, c.keys[k].value) << "key " << k;
    }
    EXPECT_EQ(keys.back().kind, Kind::ended) << "the end of input";
  }
}

}  // namespace
