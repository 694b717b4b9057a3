// The module's own small runtime on Windows, in place of a C runtime: the binding of the host's
// functions, the private heap that the module allocator draws from, the static initialisers and
// the exit functions they register.
#pragma once

// Binds the host's functions, creates the heap and runs the static initialisers. Gives false,
// having undone what it did, when a host function is missing, the heap cannot be had or an exit
// function cannot be registered.
bool startRuntime();
// Runs the registered exit functions, last registered first, then destroys the heap and with it
// every block still allocated from it.
void stopRuntime();
