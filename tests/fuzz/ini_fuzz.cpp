// The INI layer on any bytes, and the program's settings read from them.
#include <cstdlib>

#include "app/settings_store.h"
#include "platform/ini_file.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IniFile ini(fuzz::AsFile(data, size, "Fuzz.ini"));
  for (const std::string& section : ini.sectionNames())
    for (const auto& [key, value] : ini.sectionValues(section)) {
      (void)ini.readInteger(section, key, 0);
      (void)ini.readBool(section, key, false);
    }
  ReadSettings(fuzz::App(), ini);

  // A key written is read back as written, whatever the file held before.
  std::string section = ini.sectionNames().empty() ? "Settings" : ini.sectionNames().front();
  if (section.find_first_of("\r\n]") != std::string::npos || section.empty()) section = "Settings";
  if (ini.writeString(section, "FuzzKey", "value 1") && ini.readString(section, "FuzzKey", "") != "value 1") std::abort();
  IniFile again(ini.path());
  if (again.readString(section, "FuzzKey", "") != "value 1") std::abort();
  return 0;
}
