// Which of the functions that only today's host has the host that loaded the module offers: the
// module asks before it calls one, so that an older host still loads and runs it.
#pragma once

// oapiRegisterMFDMode(MFDMODESPECEX&), the registration today's host does not log as obsolete.
bool hostOffersTodaysRegistration();
// MFD::InvalidateDisplay, by which a display asks for a redraw on the host's next frame.
bool hostOffersRedrawRequest();
