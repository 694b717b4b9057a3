// The words of `tarnwick run`'s lines under the display, in one place: where the pilot stands, and
// what a load that found no file could have meant.
#pragma once

#include <string>
#include <vector>

#include "sim/program/pilot_place.h"

// "section 2 of 7, page 1 of 2, 3 of 14 items checked", then "; checklist complete" once every
// section is done, or "; = goes to section 3" once this one is; the words for no checklist, or for
// a frame that shows no place in the file.
std::string placeLine(const PilotPlace& place, bool hasChecklist);

// `text` (UTF-8, holding file names and what the pilot typed) as one line of `width` columns: cut
// at a character or padded with spaces, and every control character, which the terminal would act
// on, shown as "?".
std::string terminalLine(const std::string& text, int width);

// A status line of `width` columns: `text`, or as much of it as fits before a space, and "…".
std::string statusLine(const std::string& text, int width);

// The two lines under the place: what the last key did (`said`) and what to do about it (`hint`),
// each broken at a space to fit `width` columns; a `said` longer than a line goes on in the second
// when there is no hint. What does not fit ends its line with "…".
std::vector<std::string> saidLines(const std::string& said, const std::string& hint, int width);

// Up to `most` of `names`, closest to `wanted` first (edit distance, letters in any case), ties in
// name order.
std::vector<std::string> closestNames(const std::string& wanted,
                                      const std::vector<std::string>& names, size_t most);

// The second status line after a load found no file `entry` in the folder shown as `folder`,
// which holds the checklists `names`: the name meant when only ".txt" is missing, and the closest
// names it does hold.
std::string missingLoadHint(const std::string& entry, const std::vector<std::string>& names,
                            const std::string& folder);

// The rows a findings panel of `room` rows shows of `lines` from line `*first` on, which it first
// brings into range: when not all fit, a row says how many lines stand above and one how many
// below, with the key that shows them (PgUp, PgDn). The last page is a full one.
std::vector<std::string> findingsWindow(const std::vector<std::string>& lines, size_t* first,
                                        size_t room);

// What the status lines say under `run --watch` at the start, after each reload and while the
// prompt is open: the folder the load prompt reads, which is not the watched file's.
std::string promptFolderLine(const std::string& folder);
