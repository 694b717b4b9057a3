// The text terminal of `tarnwick run`: raw key input and full-screen output with ANSI escapes.
#pragma once

#include <termios.h>

#include <string>

struct TerminalKey {
  enum class Kind { none, character, function, enter, escape, backspace, interrupt };
  Kind kind = Kind::none;
  char character = 0;  // character
  int number = 0;      // function: 1 for F1
};

// Puts the terminal on standard input into raw mode and the alternate screen for its lifetime,
// and gives both back as they were when it ends.
class RawTerminal {
 public:
  RawTerminal();
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  // False when standard input is no terminal or its mode cannot be set; `error` says why.
  bool start(std::string* error);

  // Waits for the next key. Escape sequences of the function keys F1 to F4 in the xterm, VT220
  // and Linux console forms are read as one key; an escape with nothing after it within a moment
  // is the Escape key. Gives Kind::interrupt at the end of input, and Kind::none when the
  // terminal changed size meanwhile.
  TerminalKey readKey();
  // From now on the wait for a key also ends, with Kind::none, when `descriptor` is readable.
  void alsoWakeOn(int descriptor) { wakeDescriptor_ = descriptor; }

  // Columns and rows, or 80 x 24 when the terminal does not say.
  void size(int* columns, int* rows) const;

  // Writes all of `text` to standard output.
  static void write(const std::string& text);

 private:
  bool readByte(char* byte, int timeoutMilliseconds);
  TerminalKey readEscape();

  bool started_ = false;
  int wakeDescriptor_ = -1;
  termios saved_{};
};
