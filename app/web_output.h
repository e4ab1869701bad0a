#pragma once
// The web output: which page is the live file, the sport's folder on the
// results site, the live data files of Flash mode and the upload counter's
// titles. It registers the "Output File" commands; the program gives it the
// sport's answers and the upload channel through hooks.
#include <functional>
#include <memory>
#include <string>

#include "app/command_registry.h"
#include "core/activity_log.h"
#include "web/live_data_files.h"

struct WebOutputHooks {
  // The sport's live file for the Flash option and the output mode.
  std::function<std::string(bool flash, int outputMode)> liveFileName;
  std::function<bool()> useFlash;
  // The upload channel's main and companion live files.
  std::function<void(const std::string& main, const std::string& companion)> setLiveFiles;
  // The sport's web build after a run; `slot` is the display file.
  std::function<void(int slot)> buildWeb;
  // Something the windows show may have changed.
  std::function<void()> changed;
};

class WebOutput {
 public:
  WebOutput(TSpyForm& spy, WebOutputHooks hooks);

  // The "Output File" menu.
  void RegisterCommands(CommandRegistry& commands);

  // 1 Results.html, 2 Resultsb.html, 3 Resultsc.html; the sport may have its own.
  int OutputMode = 1;
  // The sport's folder on the results site.
  std::string WebLinkTarget = "/diving/Generic";
  // The titles the upload counter writes ("7 uploads", "T X - 7 uploads");
  // empty until the first upload.
  std::string AppTitle, WindowCaption;
  // The live data files of Flash mode.
  std::unique_ptr<LiveDataFiles> LiveData;

  std::string MainLiveFileName() const;
  // From the mode, the sport and the Flash option as they are now.
  void UpdateLiveFileNames();
  void BuildWebResults(int slot);
  // The menu's choice: the live file changes and the page is built again.
  void SetOutputMode(int mode);

 private:
  TSpyForm& spy_;
  WebOutputHooks hooks_;
};
