// The load prompt's callback, which the display class hands to the host's input box.
#pragma once

// Loads the checklist that the entry names from the folder "Checklist\" beneath the host's working
// folder. Gives true when it loaded; a name longer than longestLoadEntry characters opens nothing.
bool onLoadPrompt(void* box, char* entry, void* userData);
