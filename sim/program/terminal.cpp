// The raw terminal of `tarnwick run`: its modes, its size and the keys read from it.
#include "sim/program/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// How long the rest of an escape sequence may take to arrive after its escape byte.
constexpr int sequenceTimeoutMilliseconds = 60;
constexpr char escapeByte = 0x1B;
// The alternate screen, no cursor, and no wrapping: a line too long for the terminal is cut.
constexpr char enterScreen[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[2J";
constexpr char leaveScreen[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// The stop signals that `run` turns into a key; SIGWINCH, which only asks for a redraw; SIGTSTP,
// which suspends the program with the terminal given back; and SIGCONT, after which the terminal
// is taken again (also after a SIGSTOP, which cannot be caught).
// SIGPIPE, a terminal gone, ends the program as the others do, the terminal's modes restored.
constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr int watchedSignals[] = {SIGINT,  SIGTERM,  SIGHUP,  SIGQUIT,
                                  SIGPIPE, SIGWINCH, SIGTSTP, SIGCONT};
constexpr char suspendByte = 0x1A;  // Ctrl-Z, read as a key in raw mode
constexpr size_t watchedCount = sizeof watchedSignals / sizeof watchedSignals[0];

// The self-pipe: a signal handler may do little more than write(), so it writes the signal's
// number here and the key wait, which polls the reading end, does the rest. Made once per process.
int signalPipe[2] = {-1, -1};
struct sigaction formerActions[watchedCount];

void onSignal(int number) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  // Non-blocking: should the pipe ever be full, the signals already in it say enough.
  [[maybe_unused]] const ssize_t wrote = ::write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

bool isStopSignal(int number) {
  for (const int stop : stopSignals) {
    if (stop == number) {
      return true;
    }
  }
  return false;
}

bool makeSignalPipe(std::string* error) {
  if (signalPipe[0] >= 0) {
    return true;
  }
  if (pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    *error = std::string("cannot make the signal pipe: ") + strerror(errno);
    return false;
  }
  return true;
}

TerminalKey functionKey(int number) {
  TerminalKey key;
  key.kind = number >= 1 ? TerminalKey::Kind::function : TerminalKey::Kind::none;
  key.number = number;
  return key;
}

// "[11~" to "[14~" (VT220) are F1 to F4; other numbered sequences are not ours.
int vt220Function(const std::string& body) {
  if (body.size() == 4 && body[0] == '[' && body[1] == '1' && body[3] == '~' && body[2] >= '1' &&
      body[2] <= '4') {
    return body[2] - '0';
  }
  return 0;
}

}  // namespace

std::string cockpitTerminalProblem() {
  if (!isatty(STDIN_FILENO)) {
    return "standard input is not a terminal; run it in a terminal, or use `tarnwick render` for "
           "pictures";
  }
  if (!isatty(STDOUT_FILENO)) {
    return "standard output is not a terminal, and the cockpit is a screen for one: run it without "
           "redirecting its output, or use `tarnwick render` for pictures";
  }
  const char* term = getenv("TERM");
  if (term != nullptr && strcmp(term, "dumb") == 0) {
    return "the terminal is a dumb one (TERM=dumb), which cannot place text on the screen: run it "
           "in a terminal that can (xterm, tmux, the Linux console)";
  }
  return std::string();
}

RawTerminal::RawTerminal() : input_(STDIN_FILENO) {}

RawTerminal::RawTerminal(int input) : input_(input) {}

RawTerminal::~RawTerminal() {
  restore();
}

bool RawTerminal::start(std::string* error) {
  if (!isatty(STDIN_FILENO)) {
    *error = "standard input is not a terminal";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &saved_) != 0) {
    *error = std::string("cannot read the terminal's mode: ") + strerror(errno);
    return false;
  }
  if (!makeSignalPipe(error)) {
    return false;
  }
  // The handlers come first: a signal after the mode is changed must find them in place.
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the pipe, not an interrupted call, tells the wait
  for (size_t k = 0; k < watchedCount; ++k) {
    sigaction(watchedSignals[k], &action, &formerActions[k]);
  }
  started_ = true;
  if (!takeTerminal()) {
    *error = std::string("cannot set the terminal's mode: ") + strerror(errno);
    restore();
    return false;
  }
  return true;
}

bool RawTerminal::takeTerminal() {
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSADRAIN, not TCSAFLUSH: keys typed meanwhile are the pilot's and stay to be read.
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) != 0) {
    return false;
  }
  write(enterScreen);
  return true;
}

void RawTerminal::giveTerminalBack() {
  write(leaveScreen);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
}

// Stops the program as SIGTSTP would, with the terminal as it was before `run`; once continued,
// takes it again. The caller redraws the whole screen. Ctrl-Z, which the raw terminal reads as a
// key, stops the whole job as the terminal's own Ctrl-Z would: a wrapper that started `run` (a
// script, make) would otherwise wait in the foreground with nothing reading the terminal.
void RawTerminal::suspend(bool wholeJob) {
  if (!started_) {
    return;
  }
  giveTerminalBack();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours;
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  if (wholeJob) {
    kill(0, SIGTSTP);  // the process group, this process in it: stops here until SIGCONT
  } else {
    raise(SIGTSTP);  // stops here until SIGCONT
  }
  sigaction(SIGTSTP, &ours, nullptr);
  takeTerminal();
}

void RawTerminal::restore() {
  if (!started_) {
    return;
  }
  started_ = false;
  write(leaveScreen);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  for (size_t k = 0; k < watchedCount; ++k) {
    sigaction(watchedSignals[k], &formerActions[k], nullptr);
  }
}

bool RawTerminal::readByte(char* byte, int timeoutMilliseconds) {
  if (!pending_.empty()) {
    *byte = pending_.front();
    pending_.erase(0, 1);
    return true;
  }
  if (timeoutMilliseconds >= 0) {
    pollfd input = {input_, POLLIN, 0};
    if (poll(&input, 1, timeoutMilliseconds) <= 0) {
      return false;
    }
  }
  for (;;) {
    const ssize_t got = read(input_, byte, 1);
    if (got == 1) {
      return true;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    return false;
  }
}

TerminalKey RawTerminal::readEscape() {
  char next = 0;
  if (!readByte(&next, sequenceTimeoutMilliseconds)) {
    TerminalKey key;
    key.kind = TerminalKey::Kind::escape;
    return key;
  }
  // Escape, then a key that had queued behind it (while a frame was drawn, say): both are keys.
  if (next != '[' && next != 'O') {
    pending_.push_back(next);
    TerminalKey key;
    key.kind = TerminalKey::Kind::escape;
    return key;
  }
  std::string body(1, next);
  // The Linux console writes F1 to F5 as "[[A" to "[[E".
  while (readByte(&next, sequenceTimeoutMilliseconds)) {
    body += next;
    const bool linuxPrefix = body == "[[";
    if (!linuxPrefix && body.size() > 1 && next >= 0x40 && next <= 0x7E) {
      break;
    }
    if (body.size() > 16) {
      return TerminalKey{};
    }
  }
  if (body.size() == 2 && body[0] == 'O' && body[1] >= 'P' && body[1] <= 'S') {
    return functionKey(body[1] - 'P' + 1);  // xterm: "OP" to "OS"
  }
  if (body.size() == 3 && body[0] == '[' && body[1] == '[' && body[2] >= 'A' && body[2] <= 'D') {
    return functionKey(body[2] - 'A' + 1);
  }
  if (body == "[5~" || body == "[6~") {
    TerminalKey key;
    key.kind = body[1] == '5' ? TerminalKey::Kind::pageUp : TerminalKey::Kind::pageDown;
    return key;
  }
  return functionKey(vt220Function(body));
}

// Empties the signal pipe: a stop signal among its bytes wins over the others. A suspension
// happens here; after it, and after any SIGCONT, the caller's redraw paints the whole screen.
TerminalKey RawTerminal::pendingSignal() {
  TerminalKey key;
  bool suspendAsked = false;
  bool continued = false;
  unsigned char numbers[64];
  ssize_t count = 0;
  while ((count = read(signalPipe[0], numbers, sizeof numbers)) > 0) {
    for (ssize_t k = 0; k < count; ++k) {
      if (key.kind != TerminalKey::Kind::stopSignal && isStopSignal(numbers[k])) {
        key.kind = TerminalKey::Kind::stopSignal;
        key.number = numbers[k];
      }
      suspendAsked = suspendAsked || numbers[k] == SIGTSTP;
      continued = continued || numbers[k] == SIGCONT;
    }
  }
  if (key.kind == TerminalKey::Kind::stopSignal) {
    return key;
  }
  if (suspendAsked) {
    suspend(false);
  } else if (continued && started_) {
    takeTerminal();  // stopped by SIGSTOP, which gave no chance to give the terminal back
  }
  return key;
}

bool RawTerminal::inputPending() const {
  if (!pending_.empty()) {
    return true;
  }
  pollfd input = {input_, POLLIN, 0};
  return poll(&input, 1, 0) > 0;
}

TerminalKey RawTerminal::readKey(int timeoutMilliseconds) {
  TerminalKey key;
  pollfd watched[3] = {
      {input_, POLLIN, 0}, {signalPipe[0], POLLIN, 0}, {wakeDescriptor_, POLLIN, 0}};
  // A byte read ahead is a key already there: the wait only looks for signals then.
  const int ready =
      poll(watched, wakeDescriptor_ >= 0 ? 3 : 2, pending_.empty() ? timeoutMilliseconds : 0) +
      (pending_.empty() ? 0 : 1);
  if (!pending_.empty()) {
    watched[0].revents = POLLIN;
  }
  if (ready < 0) {
    return key;  // interrupted: the pipe says by what at the next wait
  }
  if (watched[1].revents != 0) {
    return pendingSignal();  // a stop signal, or else no key: only redraw
  }
  if (ready == 0 || (watched[0].revents == 0 && watched[2].revents != 0)) {
    return key;  // no key: the time is up, or the caller looks at what woke it
  }
  char byte = 0;
  if (!readByte(&byte, -1)) {
    key.kind = TerminalKey::Kind::ended;
    return key;
  }
  switch (byte) {
    case escapeByte:
      return readEscape();
    case '\r':
    case '\n':
      key.kind = TerminalKey::Kind::enter;
      return key;
    case 0x7F:
    case 0x08:
      key.kind = TerminalKey::Kind::backspace;
      return key;
    case 0x03:  // Ctrl-C: raw mode reads it as a key; it ends the program as SIGINT would
      key.kind = TerminalKey::Kind::stopSignal;
      key.number = SIGINT;
      return key;
    case 0x04:  // Ctrl-D
      key.kind = TerminalKey::Kind::ended;
      return key;
    case suspendByte:
      suspend(true);
      return key;
    default:
      key.kind = TerminalKey::Kind::character;
      key.character = byte;
      return key;
  }
}

void RawTerminal::size(int* columns, int* rows) const {
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
    *columns = window.ws_col;
    *rows = window.ws_row;
    return;
  }
  *columns = 80;
  *rows = 24;
}

void RawTerminal::write(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      return;
    }
    done += static_cast<size_t>(wrote);
  }
}
