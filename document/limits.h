// The module's fixed limits and the format of a checklist file's lines: the one place that the
// module, the checking tool and the stand-in host take them from.
#pragma once

#include <stdint.h>

// ---- The document's capacities. ----

// Size of the text store: the stored lines back to back and the NUL after the last one.
constexpr int32_t textCapacity = 17500;
// Entries of the line table: one per stored line and the end entry.
constexpr int32_t lineTableCapacity = 500;
// Entries of each section table.
constexpr int32_t sectionCapacity = 50;

constexpr int32_t maxStoredLines = lineTableCapacity - 1;
constexpr int32_t maxStoredCharacters = textCapacity - 1;

// ---- Reading a file. ----

// The old end-of-file mark: nothing from it on belongs to the input.
constexpr uint8_t endOfFileMark = 0x1A;
// A file line is cut into pieces of this many characters; every piece is a line of its own.
constexpr int32_t pieceLength = 199;
// The load's working buffer: one piece and its NUL.
constexpr int32_t workingBufferSize = pieceLength + 1;
// Pieces at the start of a file that are read and thrown away.
constexpr int32_t headingPieces = 6;
// The block the file is read in.
constexpr int32_t inputStreamBufferSize = 32768;

// ---- The lines of a section. ----

// A section is its marker line, its heading line, a third line that is never shown, then items.
constexpr int32_t headingLineOffset = 1;
constexpr int32_t firstItemOffset = 3;
constexpr int32_t itemsPerPage = 14;

// A colour-coded item: "*", the text colour code, the background colour code, then its shown
// text. Offsets are counted from the line's first character.
constexpr char colourCodedMark = '*';
constexpr int32_t colourCodeLength = 2;
constexpr int32_t textCodeStart = 1;
constexpr int32_t backgroundCodeStart = textCodeStart + colourCodeLength;
constexpr int32_t codedTextStart = backgroundCodeStart + colourCodeLength;

// ---- The display. ----

// The character cell of the host's display font that the fixed layout is drawn for, and the
// display width it is drawn for.
constexpr int32_t displayCellWidth = 7;
constexpr int32_t displayCellHeight = 14;
constexpr int32_t layoutDisplayWidth = 256;

// ---- The load prompt. ----

// A name typed at the prompt is opened in this folder, written with the host's folder separator.
constexpr char checklistFolderPrefix[] = "Checklist\\";
constexpr int32_t checklistFolderPrefixLength = sizeof(checklistFolderPrefix) - 1;
// The longest name the prompt takes; a longer one opens nothing.
constexpr int32_t longestLoadEntry = 50;
// The path built from the folder and a name, with its NUL.
constexpr int32_t loadPathBufferSize = 65;
static_assert(checklistFolderPrefixLength + longestLoadEntry < loadPathBufferSize,
              "the longest path fits its buffer with its NUL");
