// The table of message texts. Words for the author and the pilot: what the cockpit shows and what
// to do about it, never the program's own names for its parts.
#include "tools/check/message_texts.h"

#include <stddef.h>

#include <vector>

namespace {

// One text of the table with the identifier it is asked for by. The table is a plain array indexed
// by the number of the Text value, so a lookup takes one step and no search. That works only while
// position and identifier agree, which inOrder() proves while compiling. words() then takes the
// text at that position and fills in its numbered slots.
struct Entry {
  // Repeats the entry's own position in the table. Only inOrder() reads it; words() relies on the
  // position alone.
  Text id;
  // Points to a string literal, which lives as long as the program, so the entry owns nothing. It
  // must not be null, because words() builds a std::string from it.
  const char* text;
};

// A slot {1} to {9} stands for the caller's first to ninth value. Slots may come in any order and
// repeat: longLine uses {5} before {2}, and settingEmptyValue names {1} several times. Renumbering
// a slot therefore means reordering the values wherever words() is called with that text. Texts
// that begin with a comma, a colon or a space bring their own join, so they can fill a slot that
// follows a word directly. Adjacent literals are joined with nothing between them, so the space at
// a break must stand inside the quotes.
constexpr Entry table[] = {
    {Text::tooManyLines,
     "{1}{2} lines after the heading block: the module holds at most {3} and refuses the file"},
    {Text::tooMuchText,
     "{1}{2} characters in the lines after the heading block: the module holds at most {3} and "
     "refuses the file"},
    {Text::tooManySections,
     "{1}{2} marker lines: the module holds at most {3} sections and refuses the file"},
    {Text::noMarkerLine, "{1}{2}; the module refuses the file"},
    {Text::noMarkerUnderscoresInHeading,
     ": {1}, and the underscores of {2} are in it; put six heading lines before the first marker "
     "line"},
    {Text::noMarkerHeadingTakesFile, ": {1}, and it takes the whole file"},
    {Text::headingBlockIsLine1,
     "line 1 is the heading block, which is never shown and never begins a section"},
    {Text::headingBlockIsLines,
     "lines 1 to {1} are the heading block, which is never shown and never begins a section"},

    {Text::longHeading,
     "heading line of {1}{2} characters counts as {3} of the 6 heading lines (every 199 "
     "characters count as one){4}"},
    {Text::longHeadingFewerSkipped, ", so fewer than six lines are skipped"},
    {Text::longHeadingRestFromStart,
     ", and the rest of it is read as the checklist's lines from the start on"},
    {Text::longHeadingRestFirstLine,
     ", and the rest of it is read as the first line after the heading block"},
    {Text::longHeadingRestLines,
     ", and the rest of it is read as the first {1} lines after the heading block"},
    {Text::longHeadingChecklistBegins, ": the checklist begins at line {1}"},
    {Text::longLine,
     "line of {1} characters is longer than the {5} a line may hold: the module cuts it into {2} "
     "lines ({3} characters), so the pilot sees its rest on the next {4} and every later line "
     "one place further on (a heading can become a third line, which is never shown, or an "
     "item); split it into lines of at most {5} characters"},
    {Text::nulByte,
     "{1}: the cockpit shows nothing of the {2} characters from it to the end of the line, and {3} "
     "leaves the file as it is, taking it for no text"},
    {Text::controlByte,
     "{1}: {2} leaves the file as it is, taking it for no text; delete the byte"},
    {Text::byteOrderMark, "{1}; {2} removes it"},
    {Text::loneCarriageReturn,
     "{1} (a file with CR line ends reads as one long line; {2} makes them CR LF)"},
    {Text::endMark, "0x1A byte ends the input: the {1}{2} after it are ignored"},
    {Text::linesBeforeMarkerOne,
     "line {1} comes before the first marker line: it belongs to no section and is never shown"},
    {Text::linesBeforeMarkerMany,
     "lines {1} to {2} come before the first marker line: they belong to no section and are "
     "never shown"},
    {Text::strikeThroughPattern,
     "every strike-through is drawn with the characters of line {1}, the first after the "
     "heading block, and it holds more than underscores: a checked item is crossed out with {2} "
     "instead of a line; write this line as underscores only, at least {3} of them (the longest "
     "item)"},

    {Text::utf8Converted,
     "the cockpit shows {1} where a UTF-8 editor shows \"{2}\": {3}; {4} converts it"},
    {Text::utf8LacksWindows1252,
     "the cockpit shows {1} where a UTF-8 editor shows \"{2}\": {3}, which has no {4}; {5} "
     "converts it, writing a likeness of what it lacks"},
    {Text::undefinedByte,
     "the cockpit shows {1}: {2} at character {3} is no character of Windows-1252, the cockpit's "
     "code page, so the pilot sees a box or nothing there; write the character meant ({4} leaves "
     "the byte as it is)"},
    {Text::codePageByte,
     "the cockpit shows {1} on a Western system (Windows-1252), as written; a system with "
     "another code page shows other characters for the bytes above 0x7F"},

    {Text::swallowedItem,
     "the third line of {1} is never shown, and it reads like an item: {2}{3}; if it is an item, "
     "put an empty line (or a subtitle) after the heading line"},
    {Text::swallowedItemColourCoded, " is colour-coded"},
    {Text::swallowedItemWhereOthersEmpty, " stands where the other sections leave it empty"},
    {Text::thirdLine, "the third line of {1} is never shown: {2}"},
    {Text::underscoreStartsSection,
     "line holds an underscore, so it begins section {1} instead of being {2} of section {3} "
     "(line {4})"},
    {Text::shortLastSectionMarkerOnly,
     "{1} has only its marker line before the end of the file: no heading line, no items"},
    {Text::shortLastSectionNoItems,
     "{1} has only its marker line and heading line before the end of the file: no items"},
    {Text::sectionWithoutItems, "{1} has no items"},
    {Text::tooWide,
     "{1} of {2} characters needs {3} pixels from the left edge: the display is {4} pixels wide, "
     "so the pilot sees only its first {5} characters"},
    {Text::longerThanStrikeThrough,
     "item of {1} characters is longer than line {2} ({3} characters), whose characters draw "
     "every strike-through: once it is checked, its stroke goes on with the text of the lines "
     "after line {2}; make line {2} a row of at least {4} underscores"},
    {Text::tooWideAndLongerThanStrikeThrough,
     "item of {1} characters needs {2} pixels from the left edge: the display is {3} pixels "
     "wide, so the pilot sees only its first {4} characters, and once it is checked its stroke "
     "goes on past the {5} characters of line {6} with the text of the lines after it"},
    {Text::tab,
     "tab at character {1}: the cockpit draws a tab as a box, not as space; write spaces instead"},
    {Text::emptyItem,
     "empty item: the pilot sees an empty row and must still check it off with \"OK!\"; remove "
     "the line, or give it text"},
    {Text::finalLineEnd,
     "{1}: the pilot must check off an empty row; end the file without a line end after its last "
     "line ({2} does)"},
    {Text::unknownColourCode, "{1}: drawn black; {2}"},
    {Text::unknownColourCodeRule,
     "a code is an intensity L, N or B, then a hue B, C, G, M, R, W or Y, in capitals"},
    {Text::unknownColourCodeMeant, "write \"{1}\""},
    {Text::unknownColourCodeFixed, "write \"{1}\" ({2} does)"},
    {Text::colourCodedWithoutText,
     "colour-coded item of {1} characters: nothing is drawn (its text starts at character {2})"},
    {Text::sameColours,
     "text colour code {1} and background colour code {2} give the same colour: the text cannot "
     "be seen; text colour code \"{3}\" reads well on {2}"},
    {Text::lowContrast,
     "text colour code {1} on background colour code {2} has a contrast of {3}:1, below the 3:1 "
     "that a pilot reads at a glance; text colour code \"{4}\" reads well on {2}"},
    {Text::moreOfThisKind, "{1} more {2}s of this kind ({3}), the first of them at this line"},

    {Text::figures, "{1} after the heading block, {2} in them, {3}"},

    {Text::removedByteOrderMark, "{1}: removed it"},
    {Text::convertedToWindows1252, "{1}: converted it{2}"},
    {Text::convertedWithLikenesses,
     "{1}: converted it, writing a likeness of what Windows-1252 lacks{2}"},
    {Text::lineEndsToCrLf, "{1} {2} to CR LF{3}"},
    {Text::carriageReturnsToCrLf, "{1}: made {2} CR LF{3}"},
    {Text::removedFinalLineEnd, "{1}: removed it"},
    {Text::madeColourCodeUpperCase, "{1}: made it \"{2}\""},
    {Text::moreRefusedCharacters,
     "{1} more characters that Windows-1252 lacks, the first of them at line {2}"},
    {Text::refusedNoText, "{1}: this is no text file, so no checklist"},
    {Text::refusedNoMarkerLine, "{1}: this is no checklist"},
    {Text::utf16Finding, "the file is {1} (Notepad's \"{2}\")"},
    {Text::utf16Text,
     "{1}: the module reads it byte by byte, a NUL beside every letter, and the pilot sees none "
     "of its text; {2} converts it to Windows-1252 (or save it as \"ANSI\")"},
    {Text::convertedFromUtf16, "{1}: converted it to Windows-1252"},
    {Text::refusedScript, "the first line begins with #!, so this is a script, not a checklist"},
    {Text::refusedName,
     "{1}: the name does not end in .txt, as a checklist's does, so it is taken for no "
     "checklist (--any-name fixes it all the same)"},
    {Text::leftAsItIs, "{1} left as it is"},

    {Text::noMarkerFinding, "no marker line (a line with an underscore) after the heading block"},
    {Text::noTextByteFinding, "{1}, which no text holds"},
    {Text::byteOrderMarkFinding,
     "the file begins with a UTF-8 byte order mark, which no row shows, since line 1 is in the "
     "heading block"},
    {Text::loneCarriageReturnFinding,
     "carriage return without a line feed after it stays in the line as a character"},
    {Text::utf8Finding, "the file is UTF-8, and the cockpit draws Windows-1252"},
    {Text::lackingCharacter,
     "\"{1}\" ({2}): Windows-1252, which the cockpit draws, has no such character; write it "
     "otherwise, or let {3} write \"{4}\""},
    {Text::finalLineEndFinding, "the file's final line end makes an empty last item of {1}"},
    {Text::unknownColourCodeFinding, "{1} colour code {2} is not a colour code"},
    {Text::settingUnknownKey,
     "no setting is called {1}, so the module ignores this line; the settings are {2}"},
    {Text::settingNoEquals,
     "no \"=\" in this line, so the module ignores it; write KEY = VALUE, for instance {1}"},
    {Text::settingEmptyValue,
     "{1} has no value, so the module ignores this line and leaves {1} as it was; write {1} = {2} "
     "or {1} = off"},
    {Text::settingValueTooLong,
     "the value of {1} is longer than {2} characters, so the module ignores this line and leaves "
     "{1} as it was; write {1} = {3} or {1} = off"},
    {Text::settingBadValue,
     "{1} takes {2} or off, not {3}, so the module ignores this line and leaves {1} as it was"},
    {Text::settingNulByte,
     "a NUL byte in this line, so the module ignores it; an editor that saves text writes none"},
    {Text::settingPastLimit,
     "the module reads only the first {1} bytes of a settings file: from this line on nothing "
     "applies"},
    {Text::settingsFigures, "settings file: {1}; {2}"},
    {Text::settingsFileLeftAsItIs,
     "{1} is a settings file, which fix leaves as it is: check tells each line the module ignores"},
};

// Checks the table against Text in two steps: the loop finds an entry that stands out of place,
// and the size comparison finds entries lacking at the end. It is constexpr so that the
// static_assert below can run it while compiling, at no cost to the running program.
constexpr bool inOrder() {
  // The number of entries comes from the array itself, so a new text needs no count kept by hand.
  for (size_t k = 0; k < sizeof table / sizeof table[0]; ++k) {
    // Swapping the first two entries makes the one at position 0 carry the value 1, so the check
    // fails at once. An entry left out in the middle fails too, since the one after it moves up a
    // place, and so does a duplicate, whose second copy carries a value one too low.
    if (static_cast<size_t>(table[k].id) != k) {
      return false;
    }
  }
  // The loop alone would accept a table whose last entry is lacking, because all that remain still
  // match their positions. Comparing with Text::count closes that gap, which requires count to
  // stay the last enumerator and the values before it to run from 0 without gaps.
  return sizeof table / sizeof table[0] == static_cast<size_t>(Text::count);
}
// words() indexes the table without a check of its own and relies on this one. A new text needs
// its enumerator and its entry at the same place in both lists, or the build stops here.
static_assert(inOrder(), "the table holds every text once, in the order of Text");

}  // namespace

// Builds the message in one pass from left to right. Inserted values are not scanned again, so a
// value quoted from a checklist that itself holds "{2}" comes out as it is. The id must be a real
// text and not Text::count, which would index one past the end of the table.
std::string words(Text id, std::initializer_list<std::string> values) {
  // An initializer_list has no subscript operator, so the values are copied into a vector to be
  // reached by slot number.
  const std::vector<std::string> filled(values);
  const std::string text = table[static_cast<size_t>(id)].text;
  std::string out;
  for (size_t at = 0; at < text.size(); ++at) {
    // A slot is exactly three characters: a brace, one digit from 1 to 9 and a closing brace. The
    // length test comes before the reads at + 1 and at + 2 and keeps them inside the text, yet
    // still accepts a slot that ends it: in a text of 10 characters a slot at 7 passes, as 9 < 10.
    // "{0}" and "{10}" are no slots and are copied as plain text, so a message can take nine
    // values at most.
    const bool slot = text[at] == '{' && at + 2 < text.size() && text[at + 1] >= '1' &&
                      text[at + 1] <= '9' && text[at + 2] == '}';
    // Slots count from 1 and the vector from 0, so '1' gives index 0. The 0 for an ordinary
    // character is only a filler, since the condition below tests slot first.
    const size_t index = slot ? static_cast<size_t>(text[at + 1] - '1') : 0;
    // A slot without a value stays in the message as written, "{3}" for instance, rather than
    // reading past the vector. An empty value makes its slot vanish, which lets an optional part
    // such as {4} of longHeading be left out. Values beyond the highest slot are ignored.
    if (slot && index < filled.size()) {
      out += filled[index];
      // Together with the loop's own increment this passes the slot's three characters. In "{1}:
      // removed it" the slot is found at 0, at becomes 2 here and 3 in the loop, and the colon is
      // copied next.
      at += 2;
    } else {
      // Copies one byte at a time. That keeps UTF-8 text whole, because the bytes of a multi-byte
      // character are all above 0x7F and can't be mistaken for a brace or a digit.
      out += text[at];
    }
  }
  return out;
}
