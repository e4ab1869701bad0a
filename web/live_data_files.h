#pragma once
// Writes the live data files of the event being shown into the working
// folder and sends them to its live folder on the site.
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/activity_log.h"
#include "core/controls.h"
#include "core/country_table.h"
#include "core/operator_controls.h"
#include "core/sport_mode.h"
#include "web/live_data.h"

struct LiveDataContext {
  TSpyForm& Log;
  ResultsControls& Controls;  // the judges and "Show Nation not Club"
  CheckBox& Standby;
  Label& TempFileLabel;
  const StringGrid& ResultsGrid;  // the spectator window's
  std::filesystem::path WorkingFolder;
  std::function<SportMode()> Mode;
  std::function<std::string(int)> DisplayFile;  // display file 1-3
  std::function<std::vector<std::string>()> Standings;
  std::function<LiveValues()> Values;
  std::function<std::vector<PerformerScores>()> Scores;
  std::function<int(const std::string&)> Identifier;
  std::function<bool()> Connected;
  std::function<void(const std::string&)> Message;
  std::function<std::string()> EventChoiceText;
  std::function<void(const std::string& local, const std::string& remote, bool append, const std::string& folder)>
      Upload;
  // The judge boxes' items after "Judge n".
  const CountryTable* Countries = nullptr;
  // The run's assigned timetable, empty when none is.
  std::function<std::filesystem::path()> Timetable;
};

// The event status kept for a code in Resolution.ini's [Phase], with "+" and
// "_" taken as the same character and case ignored; "w" when there is none.
std::string SavedEventStatus(const std::filesystem::path& resolutionIni, const std::string& code);

class LiveDataFiles {
 public:
  explicit LiveDataFiles(LiveDataContext context) : c_(std::move(context)) {}

  // Kind 0 start list, 1 live, 2 final results. A file that cannot be read
  // is logged and nothing is written.
  void BuildFlashResults(const std::string& eventFile, const std::string& code, int slot, int kind);
  void BuildWebResultsTrampoline(int kind, const std::string& code, int slot);
  // The current event from each display file in turn (the pause ends).
  void RebuildFromDisplayFiles(int kind, const std::string& code);
  // Writes admin.xml and sends it; a failed upload is logged, never thrown.
  void UploadAdminFile();
  // The live event number of the other sports (set by the site configuration build).
  int LiveEvent = 0;

 private:
  void Build(const std::string& eventFile, const std::string& code, int slot, int kind);
  bool Write(const std::string& name, const std::string& bytes);
  void WriteAdminFile();
  void SendAdminFile();
  void SendUpload(const std::string& name, const std::string& folder);
  void Extended(const std::string& text);

  LiveDataContext c_;
};
