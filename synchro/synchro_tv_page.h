#pragma once
// "QVNTV.html": the live synchro result on the web, built from the
// spectator grid after each refresh and sent through the upload channel.
#include <filesystem>
#include <functional>
#include <string>

#include "core/controls.h"
#include "core/country_table.h"
#include "synchro/synchro_event.h"

struct SynchroTvInputs {
  const StringGrid& grid;  // the spectator grid, ranked
  const SynchroEvent& event;
  const CountryTable& countries;
  bool nationMode = true;  // "Show Nation not Club"
  bool showChamp = false;  // "Show Championship Score"
  // Where the site's style sheet and web font are served from.
  std::string styleHost, fontHost;
};

// The page's text, lines ending in CR LF; `created` is the time stamp of
// its header comment.
std::string SynchroTvHtml(const SynchroTvInputs& in, const std::string& created);

class SynchroTvPage {
 public:
  struct Hooks {
    std::function<void(const std::string&)> log;  // the extended log
    std::function<bool()> paused;                 // "Pause Web Posting"
    std::function<void(const std::string& localPath, const std::string& remoteName)> upload;
  };
  SynchroTvPage(std::filesystem::path workingFolder, Hooks hooks)
      : folder_(std::move(workingFolder)), hooks_(std::move(hooks)) {}

  static constexpr const char* kFile = "QVNTV.html";
  // Writes the page and, unless posting is paused, uploads it. Nothing
  // happens before the first synchro refresh or while a build runs; a build
  // that fails throws and the next one runs as usual.
  void BuildSynchroTvPage(const SynchroTvInputs& in, bool parsed);
  void Resume() { busy_ = false; }
  bool Busy() const { return busy_; }

 private:
  std::filesystem::path folder_;
  Hooks hooks_;
  bool busy_ = false;
};
