#pragma once
// Filling every display window and the text board from one diving pass.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/controls.h"
#include "core/country_table.h"
#include "displays/display_windows.h"
#include "diving/diving_state.h"
#include "core/text_metrics.h"

struct DivingScreenOptions {
  bool frenchNow = false;
  bool nationMode = true;
  bool freeze = false;   // FreezeScb
  int page = 0;          // SynchroTabs: 0 setup, 1 order, 2 rank, 3 presentation, 4 score
  bool videoAvailable = true;
  std::filesystem::path workingFolder;
  std::array<std::string, 9> judgeNations;  // the Judges tab's choices
};

// What the screens change on the operator window and send outside.
struct DivingScreenLinks {
  CheckBox* ShowOfficial = nullptr;
  Button* NextPageButton = nullptr;
  std::function<void(int line, int position, const std::string& text)> sendScbLine;
  std::function<void()> startEightSecondDelay;
  std::function<void()> pumpMessages;
  std::function<void(int command)> remoteDisplay;
};

class DivingScreens {
 public:
  DivingScreens(DisplayWindows& windows, const CountryTable& countries, const TextMetrics*& metrics,
                const std::vector<std::string>& competitorNames, DivingScreenLinks links)
      : w_(windows), countries_(countries), metrics_(metrics), names_(competitorNames), links_(std::move(links)) {}

  // Steps up to the message pump: labels, commentator, spectator, video, grids.
  void FillWindows(const DivingState& s, const DivingScreenOptions& o);
  // The board data grid and, unless frozen, the selected text-board page.
  void FillBoard(const DivingState& s, const DivingScreenOptions& o, const std::string& boardTitle);
  // Eight seconds after a score the video window turns to the next diver.
  void EightSecondDelay(const DivingState& s, const DivingScreenOptions& o);
  // "&Next Page" on the order and rank pages.
  void NextPage(const DivingState& s, const DivingScreenOptions& o);

  // Board name: a pair part completed from the competitor list, fitted to w.
  std::string BoardName(const std::string& name, int k, int w) const;
  int NextRow() const { return nextRow_; }

 private:
  void SetLine(int k, const std::string& text);
  void EmptyFrom(int first);
  void GridHeaders(StringGrid& g, const DivingScreenOptions& o);
  void RebuildDataGrid(const DivingState& s);
  void OrderOrRankRows(const DivingState& s, const DivingScreenOptions& o, int page);
  std::string RankRow(int row, const DivingScreenOptions& o, int part, bool pair) const;
  void Presentation(const DivingState& s, const DivingScreenOptions& o);
  void Score(const DivingState& s, const DivingScreenOptions& o);
  int JudgeCount(const DivingState& s) const;
  int RowByName(const std::string& name) const;
  void JudgePictures(const DivingScreenOptions& o);

  DisplayWindows& w_;
  const CountryTable& countries_;
  const TextMetrics*& metrics_;
  const std::vector<std::string>& names_;
  DivingScreenLinks links_;
  int nextRow_ = 1;
};

// Sorts whole rows by the number in a column; a cell that is no number sorts last.
void SortRowsByNumber(StringGrid& grid, int column, bool descending);
