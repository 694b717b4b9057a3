// Every text that `check` and `fix` say about a checklist file, in one table, so that the words an
// author or a pilot reads are reviewed in one place. A text's {1}, {2}, ... are filled in by
// `words`.
#pragma once

#include <initializer_list>
#include <string>

enum class Text {
  // The module refuses the file.
  tooManyLines,
  tooMuchText,
  tooManySections,
  noMarkerLine,
  noMarkerUnderscoresInHeading,
  noMarkerHeadingTakesFile,
  headingBlockIsLine1,
  headingBlockIsLines,
  // How the module reads the lines.
  longHeading,
  longHeadingFewerSkipped,
  longHeadingRestFromStart,
  longHeadingRestFirstLine,
  longHeadingRestLines,
  longHeadingChecklistBegins,
  longLine,
  nulByte,
  controlByte,
  byteOrderMark,
  loneCarriageReturn,
  endMark,
  linesBeforeMarkerOne,
  linesBeforeMarkerMany,
  strikeThroughPattern,
  // The bytes above 0x7F, one verdict each.
  utf8Converted,
  utf8LacksWindows1252,
  undefinedByte,
  codePageByte,
  // Sections and their rows.
  swallowedItem,
  swallowedItemColourCoded,
  swallowedItemWhereOthersEmpty,
  thirdLine,
  underscoreStartsSection,
  shortLastSectionMarkerOnly,
  shortLastSectionNoItems,
  sectionWithoutItems,
  tooWide,
  longerThanStrikeThrough,
  tooWideAndLongerThanStrikeThrough,
  tab,
  emptyItem,
  finalLineEnd,
  unknownColourCode,
  unknownColourCodeRule,
  unknownColourCodeMeant,
  unknownColourCodeFixed,
  colourCodedWithoutText,
  sameColours,
  lowContrast,
  moreOfThisKind,
  // The figures of a file.
  figures,
  // What fix did, or would do.
  removedByteOrderMark,
  convertedToWindows1252,
  convertedWithLikenesses,
  lineEndsToCrLf,
  carriageReturnsToCrLf,
  removedFinalLineEnd,
  madeColourCodeUpperCase,
  moreRefusedCharacters,
  refusedNoText,
  refusedNoMarkerLine,
  utf16Finding,
  utf16Text,
  convertedFromUtf16,
  refusedScript,
  refusedName,
  leftAsItIs,
  // The findings that both tools tell, each in the same words: check adds what the pilot sees
  // and what to do, fix what it did or why it leaves the file.
  noMarkerFinding,
  noTextByteFinding,
  byteOrderMarkFinding,
  loneCarriageReturnFinding,
  utf8Finding,
  lackingCharacter,
  finalLineEndFinding,
  unknownColourCodeFinding,
  // A settings file's lines, and its figures.
  settingUnknownKey,
  settingNoEquals,
  settingEmptyValue,
  settingValueTooLong,
  settingBadValue,
  settingNulByte,
  settingPastLimit,
  settingsFigures,
  settingsFileLeftAsItIs,
  count
};

// The text of `id` with {k} replaced by the k-th of `values`.
std::string words(Text id, std::initializer_list<std::string> values = {});
