#pragma once
// Runs Tavolux with its windows or without them.
#include "command_line.h"

class TMainForm;

#include <memory>
#include <string>

// Start-up and the command line's settings. Returns an error text, empty on success.
std::string PrepareMainForm(TMainForm& main, const CommandLine& cl);
// The operator window's state in the current folder, started up; nothing
// (the reason on stderr) when the command line asks for what cannot be.
std::unique_ptr<TMainForm> CreateMainForm(const CommandLine& cl);
int RunHeadless(const CommandLine& cl, int argc, char** argv);
int RunWindows(const CommandLine& cl, int argc, char** argv);
