#pragma once
// Placing and styling the display windows from the operator's settings, and
// the font fitting the screens call after each fill.
#include <functional>
#include <string>

#include "displays/display_settings.h"
#include "displays/display_windows.h"
#include "core/sport_mode.h"
#include "core/text_metrics.h"

// Output tab indexes of the operator window.
enum OutputTab {
  SpectatorTab = 0,
  CommentatorTab = 1,
  PromoTab = 2,
  FinalsTab = 3,
  NumberBoardTab = 4,
  JudgesTab = 5,
  CountdownTab = 6,
  ScoreboardTab = 7  // "FINA Scoreboard" ("FIG Scoreboard" in trampoline)
};

struct LayoutContext {
  SportMode sport = SportMode::Diving;
  int outputTab = SpectatorTab;
  bool nationMode = true;
  bool videoAvailable = true;
  int judgesPerPanel = 0;  // synchro
  int synchroEventKind = 0;
  const TextMetrics* metrics = nullptr;
  // Shows a message to the operator.
  std::function<void(const std::string&)> message;
  // True when the picture file can be shown (the windows try to load it).
  std::function<bool(const std::string&)> loadPicture;
};

void ApplyWindowLayout(DisplayWindows& w, const WindowPositions& pos, DisplayStyles& styles, const LayoutContext& ctx);

// The synchro window's panels and columns for an event's kind and judges.
void LayoutSynchroColumns(TSynchroForm& s, const LayoutContext& ctx);

// Loads or removes the background picture; an unloadable file is reported and
// forgotten, so the next layout shows plain colours.
void ApplyBackgroundPicture(DisplayWindows& w, DisplayStyles& styles, const LayoutContext& ctx);

// Shrinks the commentator boxes until their texts fit, from 22 down to their
// minimums; an empty box stops the sequence.
void FitCommentatorFonts(TCommentatorFinalsForm& finals, TCommentatorForm& commentator, const TextMetrics& metrics);

// Shrinks the number board's name label (never below 14) until the name fits.
void FitNumberBoardDiver(TNumberBoardForm& board, const TextMetrics& metrics);

// Spreads the judges' marks and pictures across the bottom of the video window.
void LayoutVideoJudges(TVideoForm& video);
