#pragma once
// Runs Tavolux with its windows or without them.
#include "command_line.h"

class TMainForm;

// Start-up and the command line's settings. Returns an error text, empty on success.
std::string PrepareMainForm(TMainForm& main, const CommandLine& cl);
int RunHeadless(const CommandLine& cl, int argc, char** argv);
int RunWindows(const CommandLine& cl, int argc, char** argv);
