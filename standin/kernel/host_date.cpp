// The host's reading of the module's build date, without a library.
#include "standin/kernel/host_date.h"

namespace {

const char* const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int monthOf(const char* text) {
  for (int month = 0; month < 12; ++month) {
    const char* name = monthNames[month];
    if (text[0] == name[0] && text[1] == name[1] && text[2] == name[2]) {
      return month + 1;
    }
  }
  return 0;
}

int daysIn(int month, int year) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must be 1 to 12; dateToInteger turns away monthOf's 0 before calling.
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

// Gives year, month and day as one number, "Mar  5 2024" becoming 20240305, or 0 for null and for
// text that is not a real date in that form.
int dateToInteger(const char* date) {
  if (date == nullptr) {
    return 0;
  }
  // Counting stops at 12, enough to tell a longer text from one of 11; the fixed positions read
  // below rely on that length.
  int length = 0;
  while (length < 12 && date[length] != '\0') {
    ++length;
  }
  if (length != 11 || date[3] != ' ' || date[6] != ' ') {
    return 0;
  }
  const int month = monthOf(date);
  if (month == 0 || !(date[4] == ' ' || isDigit(date[4])) || !isDigit(date[5])) {
    return 0;
  }
  int year = 0;
  for (int k = 7; k < 11; ++k) {
    if (!isDigit(date[k])) {
      return 0;
    }
    year = year * 10 + (date[k] - '0');
  }
  // A one-digit day may be padded with a space or a zero: " 5" and "05" both give 5.
  const int day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
  if (year == 0 || day < 1 || day > daysIn(month, year)) {
    return 0;
  }
  return year * 10000 + month * 100 + day;
}
