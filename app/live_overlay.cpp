#include "app/live_overlay.h"

#include "app/live_feeds.h"
#include "app/tavolux.h"
#include "core/activity_log.h"
#include "overlay/overlay_server.h"
#include "platform/cp1252.h"

LiveState CurrentLiveState(const Tavolux& app) {
  LiveState s = app.Sport().Live();
  s.standingsTime = app.Poll.LastFileAge > 0 ? app.Poll.LastFileAge : 0;
  return s;
}

void LiveFeeds::StartOverlay(int portForThisRun) {
  const OverlaySettings& o = OverlayConfig;
  Label& shown = c_.address;
  shown.visible = c_.copyAddress.visible = false;
  if (!o.Enabled && portForThisRun <= 0) return;
  const int port = portForThisRun > 0 ? portForThisRun : o.Port;
  auto server = std::make_unique<OverlayServer>();
  QString error;
  if (!server->Listen(QString::fromStdString(cp1252::toUtf8(o.Listen)), static_cast<quint16>(port), &error)) {
    OverlayFailure = cp1252::fromUtf8(error.toStdString());
    c_.message("The live overlay cannot start: " + cp1252::fromUtf8(error.toStdString()));
    return;
  }
  OverlayFailure.clear();
  Overlay = std::move(server);
  shown.text = cp1252::fromUtf8(Overlay->BaseAddress().toStdString()) + "lower-third";
  shown.visible = c_.copyAddress.visible = true;
  c_.log.AddExtended(TimeStamp() + " Live overlay on " + shown.text);
  Overlay->Publish(c_.state());
}

std::string LiveFeeds::OverlayAddress() const {
  return Overlay && Overlay->Listening() ? c_.address.text : std::string();
}
