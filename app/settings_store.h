#pragma once
// Resolution.ini: read key by key at start-up, rewritten whole at shutdown in
// a fixed order (the order of the settings table).
#include <string>

class IniFile;
class IniWriter;
class Tavolux;

// Applies every stored value the program has a control for.
void ReadSettings(Tavolux& app, const IniFile& ini);

// The whole file in writer order. Values of parts that keep them in the file
// itself (event statuses, remote locations, headings) come from `current`,
// the file as it is now, so what was written during the run survives.
IniWriter BuildSettings(const Tavolux& app, const IniFile& current);

// Rewrites Resolution.ini atomically; on failure the old file stays whole.
bool WriteSettings(const Tavolux& app, std::string* error);

// "Restore Defaults" for the active output tab.
void RestoreDefaults(Tavolux& app);
// The menu item: the operator confirms first, since the place, font and
// colours they set are lost.
void RestoreDefaultsClick(Tavolux& app);
