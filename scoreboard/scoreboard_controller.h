#pragma once
// The scoreboard-controller link: "Var_" commands to the controller program
// while `UseScoreboard` is ticked.
#include <functional>
#include <string>
#include <string_view>

#include "core/controls.h"
#include "platform/qt/dde_link.h"

struct ScoreboardControllerHooks {
  // A message box with a text (a log line when there are no windows).
  std::function<void(const std::string&)> showMessage;
  // Makes the next poll process the display file again (last file age 0,
  // "Last Created: Never").
  std::function<void()> forceReprocess;
};

inline constexpr const char* kScbService = "SY_Scb_Manager";
inline constexpr const char* kScbTopic = "OmegaScb";
inline constexpr const char* kScbFallbackService = "WLBScbController";
inline constexpr const char* kScbFallbackTopic = "HXGRKT";
inline constexpr const char* kScbControllerMissing =
    "unable to connect to the Scoreboard Controller.\rPlease ensure it is running";

class ScoreboardController {
 public:
  ScoreboardController(CheckBox& useScoreboard, DdeConversation& conversation, ScoreboardControllerHooks hooks = {});

  // The check box was clicked; its `checked` already holds the new state.
  void UseScoreboardClick();
  // One command; nothing at all while the option is unticked.
  void SendScbCommand(std::string_view text);
  // Why the option was last switched off by a failure (empty: it was not).
  const std::string& Failure() const { return failure_; }

 private:
  CheckBox& useScoreboard_;
  DdeConversation& conversation_;
  ScoreboardControllerHooks hooks_;
  std::string failure_;
};
