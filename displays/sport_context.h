#pragma once
// What a sport module is given by the composition root: the shared state, the
// forms it fills, and the ways out to the boards and the operator.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/activity_log.h"
#include "core/country_table.h"
#include "core/operator_controls.h"
#include "core/operator_ui.h"
#include "core/run_state.h"
#include "displays/display_context.h"
#include "displays/display_windows.h"

struct SportContext {
  std::filesystem::path workingFolder;
  RunState& state;
  ResultsControls& controls;
  DisplayWindows& windows;
  DrawSources& sources;
  const CountryTable& countries;
  TSpyForm& log;
  OperatorUi& ui;
  // Names of the competitor list ("LAST,FIRST"), for completing pair names.
  std::function<std::vector<std::string>()> competitorNames;
  std::function<void(int line, int position, const std::string& text)> sendScbLine;
  std::function<void(const std::string& command)> sendScbCommand;
  // Tells the operator (a message box, or the log without windows).
  std::function<void(const std::string& text)> message;
  // Writes a remote display command into the other copies' settings.
  std::function<void(int command)> remoteDisplay;
  // The operator window's output tabs: the one shown, choosing one (its
  // windows shown and hidden), and the automatic switch option.
  std::function<int()> outputTab;
  std::function<void(int tab)> chooseOutputTab;
  std::function<bool()> autoSwitch;
  // Runs the body of a sport's own timer tick: an error is reported, the
  // windows redraw.
  std::function<void(const char* where, const std::function<void()>& body)> guarded;
};
