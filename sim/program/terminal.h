// The text terminal of `tarnwick run`: raw key input and full-screen output with ANSI escapes.
#pragma once

#include <termios.h>

#include <string>

struct TerminalKey {
  // none: the wait ended without a key (its time ran out, or the terminal changed size).
  // ended: the input ended or the pilot typed Ctrl-D. stopSignal: a signal asked the program to
  // end, or the pilot typed Ctrl-C, which stands for SIGINT; `number` is the signal.
  // pageUp, pageDown: the keys that scroll the findings of `run --watch`, which the module has no
  // use for.
  enum class Kind {
    none,
    character,
    function,
    enter,
    escape,
    backspace,
    pageUp,
    pageDown,
    ended,
    stopSignal
  };
  Kind kind = Kind::none;
  char character = 0;  // character
  int number = 0;      // function: 1 for F1; stopSignal: the signal number
};

// Puts the terminal on standard input into raw mode and the alternate screen, hides the cursor and
// turns line wrapping off for its lifetime, and gives every one of them back when it ends.
//
// Why the cockpit cannot be shown where the program runs: standard input or output is no
// terminal (a pipe, a file: megabytes of screen would go there), or the terminal says it cannot
// place text (TERM=dumb). Empty when it can.
std::string cockpitTerminalProblem();

// While it is started, SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE do not end the process: their
// handler only writes the signal's number into a pipe that the key wait watches, so the loop that
// waits learns of it as a key of its own and can end the normal way, through this object's restore.
// SIGTSTP (and Ctrl-Z, which stops the whole job, a wrapper such as `sh -c` or `make` too) give
// the terminal back before the process stops, and the terminal is taken
// again once it continues; the wait then ends without a key, so the caller redraws.
class RawTerminal {
 public:
  RawTerminal();
  // Reads its keys from `input` instead (for tests: a pipe); start() is then not called.
  explicit RawTerminal(int input);
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  // False when standard input is no terminal or its mode cannot be set; `error` says why.
  bool start(std::string* error);
  // Gives the terminal back as it was (modes, screen, cursor, wrapping) and the signals their
  // former handling. Safe to call more than once; the destructor calls it.
  void restore();

  // Waits up to `timeoutMilliseconds` (negative: without end) for the next key. Escape sequences
  // of the function keys F1 to F4 in the xterm, VT220 and Linux console forms, and of PageUp and
  // PageDown, are read as one key; an escape with nothing after it within a moment is the Escape
  // key.
  TerminalKey readKey(int timeoutMilliseconds);
  // Whether a key is there to be read at once.
  bool inputPending() const;
  // From now on the wait for a key also ends, with Kind::none, when `descriptor` is readable.
  void alsoWakeOn(int descriptor) { wakeDescriptor_ = descriptor; }

  // Columns and rows, or 80 x 24 when the terminal does not say.
  void size(int* columns, int* rows) const;

  // Writes all of `text` to standard output.
  static void write(const std::string& text);

 private:
  bool readByte(char* byte, int timeoutMilliseconds);
  TerminalKey readEscape();
  TerminalKey pendingSignal();
  bool takeTerminal();
  void giveTerminalBack();
  void suspend(bool wholeJob);

  int input_;
  std::string pending_;  // bytes read ahead of the key they follow
  bool started_ = false;
  int wakeDescriptor_ = -1;
  termios saved_{};
};
