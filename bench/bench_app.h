#pragma once
// The program's state in a scratch folder, laid out, holding standings lines:
// what the pass benchmarks run on.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tavolux.h"

class BenchApp {
 public:
  BenchApp(const char* name, SportMode sport, int page, std::vector<std::string> lines)
      : dir_(std::filesystem::temp_directory_path() / (std::string("tavolux_") + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    app_ = std::make_unique<Tavolux>(dir_, ui_);
    Tavolux& a = *app_;
    a.State.ResMode = sport;
    a.Form.BuildExcel.checked = true;
    a.Form.UseCountryMode.checked = false;
    a.Form.SynchroTabs.index = page;
    a.StartupDone = true;
    a.ApplyLayout();
    // After the layout, which notes that the display file does not exist.
    a.Form.MainMemo.lines = std::move(lines);
  }
  ~BenchApp() {
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Tavolux& App() { return *app_; }

 private:
  std::filesystem::path dir_;
  OperatorUi ui_;
  std::unique_ptr<Tavolux> app_;
};
