#pragma once
// The sports the program knows, one module each.
#include <array>
#include <memory>
#include <string_view>

#include "core/sport_module.h"

class SportModules {
 public:
  // A module for its sport; a later one replaces an earlier one (tests put
  // stand-ins in).
  void Register(std::unique_ptr<SportModule> module) {
    modules_[static_cast<std::size_t>(SportNumber(module->Mode()))] = std::move(module);
  }
  SportModule& Get(SportMode mode) const { return *modules_[static_cast<std::size_t>(SportNumber(mode))]; }
  // A sport's own button by name, whichever sport is chosen now; false when
  // no sport has one so named.
  bool Command(std::string_view name) const {
    for (const auto& m : modules_)
      if (m && m->Command(name)) return true;
    return false;
  }

 private:
  std::array<std::unique_ptr<SportModule>, 3> modules_;
};
