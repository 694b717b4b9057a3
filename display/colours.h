// The fixed colours of a frame.
#pragma once

#include "host/host_api.h"

constexpr COLORREF headingColour = 0x00FF00;  // the value of the code BG
constexpr COLORREF itemColour = 0x00C000;     // the value of the code NG
constexpr COLORREF doneMarkColour = 0xFFFFFF;  // the value of the code BW
constexpr COLORREF unknownCodeColour = 0x000000;
