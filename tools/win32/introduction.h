// What `tarnwick.exe` says when it is given nothing to do, as when an author double-clicks it in
// Explorer: what it is and how to run it from a Command Prompt.
#pragma once

// Tells it on standard error and, when the program is the only process on its console (a window
// Windows opened for it alone, which closes as it ends), waits for Enter first so that the words
// can be read. Gives the exit status: a run without a subcommand is a usage error.
int introduceWithoutArguments();
