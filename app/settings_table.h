#pragma once
// Every key of Resolution.ini, declared once: where it lives in the program,
// its default and range. Start-up reads by it, --set applies by it and the
// shutdown writer writes the file in its order.
#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/controls.h"

class IniFile;
class IniWriter;
class Tavolux;

enum class KeyKind {
  Number,    // an integer; outside its range the default
  Spin,      // a position spin: held to the spin's range
  Colour,    // 0 to 0xFFFFFF, else the default
  FontSize,  // 1 to 500, else the default
  Bold,      // read as 1 = bold; written 1 only when the font is exactly bold
  TrueFalse,
  OneZero,
  Text,
  Path,      // a text whose empty value means the default
  Sport,     // 0 diving, 1 synchro, 2 trampoline
  Kept,      // not the program's: written back as the file has it
  Blank,     // always written empty
  Custom,    // a whole group of keys with its own reader and writer
};

struct SettingKey {
  SettingKey(const char* section, const char* key, KeyKind kind, const char* def = "", int min = INT_MIN,
             int max = INT_MAX)
      : section(section), key(key), kind(kind), def(def), min(min), max(max) {}

  const char* section;
  const char* key;
  KeyKind kind;
  const char* def = "";
  int min = INT_MIN, max = INT_MAX;
  // Where the value lives; only the one that fits the kind is set.
  std::function<int&(Tavolux&)> number;
  std::function<SpinEdit&(Tavolux&)> spin;
  std::function<bool&(Tavolux&)> flag;
  std::function<Font&(Tavolux&)> font;
  std::function<std::string&(Tavolux&)> text;
  // A default that depends on the run (the working folder, the video window).
  std::function<std::string(const Tavolux&)> dynamicDefault;
  // False: state of the run that is stored but not read back.
  bool read = true;
  // The key exists only while this holds (the video window's keys).
  std::function<bool(const Tavolux&)> present;
  // Read and settable always, but written only while this holds.
  std::function<bool(const Tavolux&)> written;
  // Custom: the reader and writer of the group.
  std::function<void(Tavolux&, const IniFile&)> readGroup;
  std::function<void(const Tavolux&, const IniFile&, IniWriter&)> writeGroup;
  // Runs after --set changed the value.
  std::function<void(Tavolux&)> applied;
};

// In the order the writer writes them.
const std::vector<SettingKey>& SettingsTable();

// Reads every key the program has a place for.
void ReadSettingsTable(Tavolux& app, const IniFile& ini);
// The whole file; kept keys come from `current`, the file as it is now.
IniWriter WriteSettingsTable(const Tavolux& app, const IniFile& current);
// "--set KEY=VALUE" for a [Settings] or [Screens] key: false when the table has no such
// key; `error` tells why a value was refused.
bool SetSettingsKey(Tavolux& app, std::string_view key, std::string_view value, std::string* error);
