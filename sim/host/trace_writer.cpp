/*
 * Writes host calls and drawing calls as single lines of text to one stream, so the lines stand in
 * call order. Text arguments go through quoteBytes, which escapes line breaks, so that no argument
 * can split its line.
 */
#include "sim/host/trace_writer.h"

#include <cstdio>

std::string quoteBytes(const char* bytes, size_t count) {
  std::string quoted = "\"";
  for (size_t k = 0; k < count; ++k) {
    // Without the cast, a byte from 0x80 up would be negative where char is signed, and would
    // print as more than two hex digits.
    const unsigned char byte = static_cast<unsigned char>(bytes[k]);
    if (byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\') {
      quoted += static_cast<char>(byte);
    } else {
      // Holds a backslash, x, two digits and the terminator: a newline becomes \x0A.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      quoted += escape;
    }
  }
  quoted += '"';
  return quoted;
}

std::string quoteText(const char* text) {
  // Null gives the bare word null, while the text "null" keeps its quotes.
  return text != nullptr ? quoteBytes(text, std::char_traits<char>::length(text)) : "null";
}

void TraceWriter::initLib(HINSTANCE /*module*/) {
  out_ << "InitLib\n";
}

void TraceWriter::registerMode(const char* name, int key, int /*id*/) {
  out_ << "oapiRegisterMFDMode " << quoteText(name) << ' ' << key << '\n';
}

void TraceWriter::unregisterMode(int id) {
  out_ << "oapiUnregisterMFDMode " << id << '\n';
}

void TraceWriter::date2Int(const char* date) {
  out_ << "Date2Int " << quoteText(date) << '\n';
}

void TraceWriter::openInputBox(const char* title, const char* initialText, int visibleLength) {
  out_ << "oapiOpenInputBox " << quoteText(title) << ' ' << quoteText(initialText) << ' '
       << visibleLength << '\n';
}

void TraceWriter::displayConstructed(DWORD width, DWORD height) {
  out_ << "MFD::MFD " << width << ' ' << height << '\n';
}

void TraceWriter::displayDestroyed() {
  out_ << "MFD::~MFD\n";
}

void TraceWriter::title(const char* text) {
  out_ << "MFD::Title " << quoteText(text) << '\n';
}

void TraceWriter::setBackgroundMode(int mode) {
  out_ << "SetBkMode " << mode << '\n';
}

void TraceWriter::setTextColour(COLORREF colour) {
  colourLine("SetTextColor", colour);
}

void TraceWriter::setBackgroundColour(COLORREF colour) {
  colourLine("SetBkColor", colour);
}

void TraceWriter::textOut(int x, int y, const char* text, int count) {
  // A negative count shows no bytes, but the line still gives the count as passed. Null text with
  // nothing to show prints as "".
  const size_t shown = count > 0 ? static_cast<size_t>(count) : 0;
  out_ << "TextOutA " << x << ' ' << y << ' ' << count << ' '
       << (text != nullptr || shown == 0 ? quoteBytes(text, shown) : std::string("null")) << '\n';
}

void TraceWriter::colourLine(const char* call, COLORREF colour) {
  char value[16];
  // Pads to six digits, so 0xFF gives 0x0000FF; a value above 24 bits prints all its digits.
  std::snprintf(value, sizeof value, "0x%06X", static_cast<unsigned>(colour));
  out_ << call << ' ' << value << '\n';
}
