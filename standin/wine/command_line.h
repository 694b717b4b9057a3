// What the Wine programs (the test host and the bench host) do with their command line, which no
// C runtime splits for them: its words by the Microsoft C runtime's rules, paths made absolute,
// and the DLL a path names loaded with the system's reason when it cannot be.
#pragma once

#include <stddef.h>

#include "boundary/host_api.h"

constexpr size_t pathCapacity = 1024;

// Splits `line` into at most `capacity` words, kept in this file's own storage; gives the count.
// 2n backslashes before a quote give n and the quote delimits; 2n + 1 give n and a literal quote;
// backslashes before anything else stand as they are. "" inside quotes is a literal quote.
int splitCommandLine(const char* line, const char** words, int capacity);

// A POSIX path (beginning with "/") is taken on Wine's Z: drive; any other path as it is. Then
// made absolute into `full` (pathCapacity bytes), so that it still names the same place after the
// working folder changes. False when it does not fit.
bool absolutePath(const char* path, char* full);

// LoadLibraryA; when it fails, says "FAILURE 'PATH' (error N)" on standard error and gives null.
HINSTANCE loadLibrarySayingWhy(const char* path, const char* failure);
