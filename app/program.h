#pragma once
// Runs Tavolux with its windows or without them.
#include <functional>
#include <memory>
#include <string>

#include "app/command_line.h"

class OperatorUi;
class Tavolux;

// Start-up and the command line's settings. Returns an error text, empty on success.
std::string PrepareApp(Tavolux& app, const CommandLine& cl);
// The program in the current folder, started up; nothing (the reason on
// stderr) when the command line asks for what cannot be.
// `wire` connects the parts of a windowed run before start-up runs.
std::unique_ptr<Tavolux> CreateApp(const CommandLine& cl, OperatorUi& ui,
                                   const std::function<void(Tavolux&)>& wire = {});
// The clicks of the command line, in order; false (the reason on stderr) at
// the first that cannot be done.
bool RunClicks(Tavolux& app, const CommandLine& cl);
// The last snapshot of --dump-screens and the settings writer.
void Finish(Tavolux& app, const CommandLine& cl);
// Starts the poll, runs the event loop (with the clicks after the first
// tick) and finishes; returns the exit code.
int RunLoop(Tavolux& app, const CommandLine& cl);
int RunHeadless(const CommandLine& cl, int argc, char** argv);
int RunWindows(const CommandLine& cl, int argc, char** argv);
