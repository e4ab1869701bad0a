#pragma once
// What the fuzz targets share: one program state in a scratch folder, made
// once per process, and a scratch file for readers that take a path.
#include <QCoreApplication>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/tavolux.h"
#include "platform/text_file.h"

namespace fuzz {

inline std::filesystem::path Folder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("tavolux_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// The input as a file of its own.
inline std::filesystem::path AsFile(const std::uint8_t* data, std::size_t size, const char* name) {
  std::filesystem::path file = Folder() / name;
  textfile::writeAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size));
  return file;
}

// Messages and errors go nowhere: a parse error is an expected outcome here.
class QuietUi : public OperatorUi {
 public:
  bool ShowMessage(const std::string&) override { return true; }
  bool ReportError(const std::string&) override { return true; }
};

inline Tavolux& App() {
  static int argc = 1;
  static char arg0[] = "fuzz";
  static char* argv[] = {arg0, nullptr};
  static QCoreApplication qt(argc, argv);
  static QuietUi ui;
  static std::unique_ptr<Tavolux> app = [] {
    auto a = std::make_unique<Tavolux>(Folder(), ui);
    a->Form.BuildExcel.checked = true;
    a->StartupDone = true;
    a->ApplyLayout();
    return a;
  }();
  return *app;
}

// Runs a sport on the input as its standings lines. The first byte picks the
// number-board page and the country option, so every page is reached.
inline void RunSport(SportMode mode, const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  Tavolux& app = App();
  app.State.ResMode = mode;
  app.Form.SynchroTabs.index = data[0] % 4;
  app.Form.UseCountryMode.checked = (data[0] & 4) != 0;
  app.Form.MainMemo.lines = textfile::splitLines(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  // The logs would grow with every input.
  app.SpyForm.ScbSpy.lines.clear();
  app.SpyForm.MemoExtended.lines.clear();
  // A parse error ends the run, as in the program; anything else is a find.
  app.Guarded("fuzz", [&] {
    SportModule& sport = app.Sport();
    if (sport.DisplayFileRule() == ChangeRule::NewerAcrossSlots) sport.SlotLoaded(1);
    sport.Process();
  });
}

}  // namespace fuzz
