// The raw terminal of `tarnwick run`: its modes, its size and the keys read from it.
#include "sim/program/terminal.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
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

// Set when the terminal changes size; the wait for a key then ends so that the screen is redrawn.
volatile sig_atomic_t resized = 0;

void onResize(int) {
  resized = 1;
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

RawTerminal::RawTerminal() = default;

RawTerminal::~RawTerminal() {
  if (started_) {
    write(leaveScreen);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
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
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
    *error = std::string("cannot set the terminal's mode: ") + strerror(errno);
    return false;
  }
  started_ = true;
  struct sigaction action {};
  action.sa_handler = onResize;
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, nullptr);  // no SA_RESTART: the wait must end
  write(enterScreen);
  return true;
}

bool RawTerminal::readByte(char* byte, int timeoutMilliseconds) {
  if (timeoutMilliseconds >= 0) {
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, timeoutMilliseconds) <= 0) {
      return false;
    }
  }
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, byte, 1);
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
  if (next != '[' && next != 'O') {
    return TerminalKey{};  // Alt with a key: not one of ours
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
  return functionKey(vt220Function(body));
}

TerminalKey RawTerminal::readKey() {
  char byte = 0;
  TerminalKey key;
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, -1) < 0 && errno == EINTR && resized != 0) {
    resized = 0;
    return key;  // no key: only redraw
  }
  if (!readByte(&byte, -1)) {
    key.kind = TerminalKey::Kind::interrupt;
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
    case 0x03:  // Ctrl-C, read as a key in raw mode
    case 0x04:  // Ctrl-D
      key.kind = TerminalKey::Kind::interrupt;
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
