#pragma once
// Bringing the program up from the working folder's settings, setting
// controls by name from the command line, and the shutdown writer.
#include <cstddef>
#include <string>
#include <string_view>

class Tavolux;

// Reads Resolution.ini and the country table, prepares the folders and
// applies the sport mode. Does not start the results timer.
void StartUp(Tavolux& app);

// "NAME=VALUE": an operator control by name, else a [Settings] key. Returns
// an error text, empty on success.
std::string SetByName(Tavolux& app, std::string_view assignment);

// Each judge box holds "Judge n" and the first three characters of every
// line of the country file; a stored code that is none of them selects "Judge n".
void SelectJudgeNations(Tavolux& app);

// Stores what the run changed in the settings file.
void ShutDown(Tavolux& app);
