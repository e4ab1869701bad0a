/*
 * Turns each link's current state into a short text and a level (Off, Busy, Good or Failed), with
 * one helper per field, and UpdateLinkStatus writes those into the form's labels. A label whose
 * text and color already match is left alone. A change goes to the log only when the text differs
 * in more than its digits, so counts that tick up do not flood it. Long reasons are cut to fit the
 * field, and the whole reason is kept for the log line. The return value tells the caller whether
 * any label changed.
 */
#include "app/link_status.h"

#include <algorithm>
#include <cctype>

#include "app/tavolux.h"
#include "core/link_status.h"
#include "mqtt/mqtt_publisher.h"
#include "overlay/overlay_server.h"
#include "platform/cp1252.h"

namespace {

// Line breaks become spaces so a reason fits on one label line and one log line.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// "failed: " and a reason short enough for its field; the log keeps the whole reason.
LinkStatus WithReason(const std::string& word, const std::string& reason, LinkLevel level) {
  // With kMax 60, a 100-character reason is shown as its first 57 characters plus "...", and
  // `whole` keeps it all. A reason of 60 characters or fewer is shown whole and leaves `whole`
  // empty.
  std::string text = OneLine(reason);
  constexpr std::size_t kMax = 60;
  LinkStatus status{word + text, level, {}};
  if (text.size() > kMax) {
    status.text = word + text.substr(0, kMax - 3) + "...";
    status.whole = word + text;
  }
  return status;
}

LinkStatus ScoreboardState(const Tavolux& app) {
  const ScoreboardLink& link = app.ScbLink;
  // A link that is not connected reads "off" before a lost port is looked at.
  if (!link.Connected()) return {"off", LinkLevel::Off};
  if (link.PortLost()) return {"reconnecting (" + link.PortName() + ")", LinkLevel::Busy};
  return {"connected (" + link.PortName() + ")", LinkLevel::Good};
}

LinkStatus ControllerState(const Tavolux& app) {
  // While UseScoreboard is checked the field reads "connected" whatever failure is recorded. A
  // failure shows only once it is unchecked.
  if (app.Form.UseScoreboard.checked) return {"connected", LinkLevel::Good};
  if (!app.ScbController.Failure().empty()) return WithReason("failed: ", app.ScbController.Failure(), LinkLevel::Failed);
  return {"off", LinkLevel::Off};
}

LinkStatus WebState(const Tavolux& app) {
  const WebLinkStatus& web = app.Upload->Link();
  switch (web.state) {
    case WebLinkState::Off: return {web.text(), LinkLevel::Off};
    case WebLinkState::Connecting:
    case WebLinkState::ConnectedPaused: return {web.text(), LinkLevel::Busy};
    case WebLinkState::Publishing: return {web.text(), LinkLevel::Good};
    // The refused count goes on the shown text and, only when the reason was cut, on `whole` too.
    // For example, a short reason gives "failing: <reason> (3 refused)" with `whole` left empty.
    case WebLinkState::Failing: {
      LinkStatus status = WithReason("failing: ", web.reason, LinkLevel::Failed);
      const std::string refused = " (" + std::to_string(web.refused) + " refused)";
      status.text += refused;
      if (!status.whole.empty()) status.whole += refused;
      return status;
    }
    case WebLinkState::Reconnecting:
      // NextTryIn is shown as seconds until the next attempt.
      return {"reconnecting (next try in " + std::to_string(app.Upload->NextTryIn()) + " s)", LinkLevel::Busy};
    case WebLinkState::Failed: return WithReason("failed: ", web.reason, LinkLevel::Failed);
  }
  // Reached only for a state the switch does not list, which is shown as off.
  return {web.text(), LinkLevel::Off};
}

LinkStatus OverlayState(const Tavolux& app) {
  const LiveFeeds& feeds = app.Feeds;
  if (feeds.Overlay && feeds.Overlay->Listening())
    return {cp1252::fromUtf8(feeds.Overlay->BaseAddress().toStdString()), LinkLevel::Good};
  if (!feeds.OverlayFailure.empty()) {
    std::string lower = feeds.OverlayFailure;
    // The failure is lowercased so "in use" is found in any case and shown as the short "port
    // busy" without the reason.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("in use") != std::string::npos) return {"port busy", LinkLevel::Failed};
    return WithReason("failed: ", feeds.OverlayFailure, LinkLevel::Failed);
  }
  return {"off", LinkLevel::Off};
}

LinkStatus MqttState(const Tavolux& app) {
  if (!app.Feeds.Mqtt) return {"off", LinkLevel::Off};
  MqttReport s = app.Feeds.Mqtt->Status();
  // The publisher's strings are UTF-8 and are turned into Windows-1252 before they reach the form.
  for (std::string* text : {&s.address, &s.detail, &s.publishError}) *text = cp1252::fromUtf8(*text);
  switch (s.link) {
    case MqttLink::Connected:
      // A publish error shows as failed even though the broker link itself is up.
      if (!s.publishError.empty()) return WithReason("publish failed: ", s.publishError, LinkLevel::Failed);
      return {"connected (" + s.address + ")", LinkLevel::Good};
    case MqttLink::Connecting: return {"connecting (" + s.address + ")", LinkLevel::Busy};
    // A lost link is Busy because it is retrying, while a refusal is Failed.
    case MqttLink::Lost: return WithReason("reconnecting: ", s.detail, LinkLevel::Busy);
    case MqttLink::Refused: return WithReason("refused: ", s.detail, LinkLevel::Failed);
  }
  return {"off", LinkLevel::Off};
}

LinkStatus TimerState(const Tavolux& app) {
  return app.Timer.Found() ? LinkStatus{"found", LinkLevel::Good} : LinkStatus{"none", LinkLevel::Off};
}

LinkStatus DisplayFileState(const Tavolux& app) {
  const ResultsPoll& poll = app.Poll;
  bool named = false;
  // Slot 1 counts whenever it has text; slots 2 and 3 count only when they are also visible.
  for (int slot = 1; slot <= 3; ++slot) {
    const Edit& edit = app.Form.DisplayFileSlot(slot);
    named = named || (!edit.text.empty() && (slot == 1 || edit.visible));
  }
  if (!named) return {"none", LinkLevel::Off};
  // Notices from such a share never tell of the meet manager's writes.
  if (!poll.NetworkShare().empty())
    return {"network share: checked every " + std::to_string(ResultsPoll::kShareCheckMs) + " ms", LinkLevel::Good};
  // Without file notifications the file is polled, shown as once a second.
  if (!poll.Notifications()) return {"checked every second", LinkLevel::Good};
  return {"watched", LinkLevel::Good};
}

// The state without its counts, so an upload is not a change of state.
std::string Kind(const std::string& text) {
  // "next try in 5 s" and "next try in 4 s" both reduce to "next try in  s", so a countdown is not
  // logged as a change.
  std::string out;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) out += c;
  return out;
}

}  // namespace

bool UpdateLinkStatus(Tavolux& app) {
  struct Field {
    const char* name;
    Label& label;
    LinkStatus status;
  } fields[] = {
      {"scoreboard", app.Form.ScoreboardStatus, ScoreboardState(app)},
      {"controller", app.Form.ControllerStatus, ControllerState(app)},
      {"web posting", app.Form.WebStatus, WebState(app)},
      {"live overlay", app.Form.OverlayStatus, OverlayState(app)},
      {"MQTT", app.Form.MqttStatus, MqttState(app)},
      {"sports timer", app.Form.TimerStatus, TimerState(app)},
      {"display file", app.Form.DisplayFileStatus, DisplayFileState(app)},
  };
  bool changed = false;
  // A label is rewritten whenever its text or color differs, but it is logged only when the
  // digit-free kind differs, using the whole reason when there is one.
  for (Field& f : fields) {
    const Color color = LinkColor(f.status.level);
    if (f.label.text == f.status.text && f.label.color == color) continue;
    if (Kind(f.label.text) != Kind(f.status.text))
      app.LogLine("status", std::string(f.name) + ": " + (f.status.whole.empty() ? f.status.text : f.status.whole));
    f.label.text = f.status.text;
    f.label.color = color;
    changed = true;
  }
  return changed;
}
