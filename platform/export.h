#pragma once

// Marks a function that another module of the process finds by name: the
// handshake entry points of a plug-in, and the game objects that the process
// offers its plug-ins. Everything else stays inside its module.
#if defined(_WIN32)
#define VARNAK_EXPORT __declspec(dllexport)
#else
#define VARNAK_EXPORT __attribute__((visibility("default")))
#endif
