/*
 * Ties the conversation to the UseScoreboard check box: a click that ticks it opens the primary
 * service, sends go out only while it is ticked, and any failure unticks it and records a reason
 * in failure_.
 */
#include "scoreboard/scoreboard_controller.h"

ScoreboardController::ScoreboardController(CheckBox& useScoreboard, DdeConversation& conversation,
                                           ScoreboardControllerHooks hooks)
    : useScoreboard_(useScoreboard), conversation_(conversation), hooks_(std::move(hooks)) {}

void ScoreboardController::UseScoreboardClick() {
  // Unticking only stops the sends; the conversation stays as it is.
  if (!useScoreboard_.checked) return;
  if (hooks_.forceReprocess) hooks_.forceReprocess();
  std::string error;
  // Cleared before trying, so a successful open leaves no stale reason.
  failure_.clear();
  if (conversation_.Open(kScbService, kScbTopic, &error)) return;
  if (hooks_.showMessage) hooks_.showMessage(kScbControllerMissing);
  failure_ = "controller not running";
  useScoreboard_.checked = false;
}

void ScoreboardController::SendScbCommand(std::string_view text) {
  if (!useScoreboard_.checked) return;
  std::string error;
  if (conversation_.Execute(text, &error)) return;
  // A failed send reopens on the fallback service and topic and retries once; the error from the
  // last failing step is kept.
  if (conversation_.Open(kScbFallbackService, kScbFallbackTopic, &error) && conversation_.Execute(text, &error))
    return;
  failure_ = error.empty() ? std::string("controller not reached") : error;
  useScoreboard_.checked = false;
}
