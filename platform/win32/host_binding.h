// The binding of the host's functions at the module's start (host_binding.cpp).
#pragma once

// Finds each of the host's eight functions in the executable that loaded the module, and
// today's host's own functions (its title on a Sketchpad, registration, redraw request and
// scenario calls) where the host has them. Gives false, binding none, when one of the eight cannot
// be found: the module then must not start.
bool bindHostInterface();
