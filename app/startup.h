#pragma once
// Bringing the operator window up from the working folder's settings, and
// setting controls by name from the command line.
#include <string>
#include <string_view>

class TMainForm;
class IniFile;

// Reads Resolution.ini and the country table, prepares the folders and
// applies the sport mode. Does not start the results timer.
void StartUp(TMainForm& main);

// A [Settings] key applied as start-up applies it; false for a key it does not know.
bool ApplySetting(TMainForm& main, std::string_view key, std::string_view value);

// "NAME=VALUE": an operator control by name, else a [Settings] key. Returns
// an error text, empty on success.
std::string SetByName(TMainForm& main, std::string_view assignment);

// Stores what the run changed in the settings file.
void ShutDown(TMainForm& main);

// Shows and hides the operator controls that depend on the sport.
void ApplySportMode(TMainForm& main);
