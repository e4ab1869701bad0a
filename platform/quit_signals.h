#pragma once
// SIGINT and SIGTERM turned into a readable file descriptor, so an event loop
// can end the program through its normal shutdown instead of dying mid-write.
// Returns -1 when the pipe cannot be made.
int InstallQuitSignals();
