// The checklist files every benchmark reads, the Linux ones and the Windows module's under Wine
// alike, so that both sides measure the same bytes.
#pragma once

#include <string>

// 499 stored lines of 17,499 characters in all, in 50 sections, CR LF line ends.
std::string checklistAtTheLimits();
// A section of exactly one full page of 14 colour-coded items.
std::string fullPageChecklist();

// Their names in a host folder's Checklist\ folder.
constexpr char capacityChecklistName[] = "capacity.txt";
constexpr char fullPageChecklistName[] = "page.txt";
// How many items of the full page the redraw benchmarks check before drawing.
constexpr int fullPageCheckedItems = 7;
