// The likeness that `fix --translit` writes for a character Windows-1252 lacks, from one table of
// our own, so that the Linux and the Windows program write the same bytes (the systems' own
// transliterations differ: iconv writes "->" for an arrow, Windows "?") and `check` can name
// what will be written.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

struct Likeness {
  uint32_t codePoint;  // a character Windows-1252 lacks
  const char* text;    // UTF-8 of characters Windows-1252 has: ASCII, or such as "•" and "°"
};

// The table, for its tests: every character authors are known to type that has no Windows-1252
// form.
const Likeness* likenessTable(size_t* count);

// The likeness of a character Windows-1252 lacks: the table's, or "?" for one the table does not
// hold.
std::string likenessOf(uint32_t codePoint);

// `utf8` (valid UTF-8) with every character Windows-1252 lacks written as its likeness, ready for
// the strict conversion.
std::string withLikenesses(const std::string& utf8);
