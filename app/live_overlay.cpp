/*
 * Builds the live state from the chosen sport's data and the number board, and runs the overlay
 * server. StartOverlay hides the address, listens on the run's port or the configured one, then
 * shows the lower-third address and publishes after every poll output and once at start. When
 * listening fails, the reason is kept in OverlayFailure for the status line and is also told to
 * the operator.
 */
#include "app/live_overlay.h"

#include "app/tavolux.h"
#include "overlay/live_sources.h"
#include "overlay/overlay_server.h"
#include "platform/cp1252.h"
#include "trampoline/trampoline_module.h"

LiveState CurrentLiveState(const Tavolux& app) {
  const TNumberBoardForm& board = app.NumberBoardForm;
  LiveState s;
  switch (app.ResMode()) {
    case SportMode::Diving: s = LiveFromDiving(app.Diving().Data(), board); break;
    case SportMode::Synchro: s = LiveFromSynchro(app.Synchro().Event(), app.SynchroForm, board); break;
    case SportMode::Trampoline:
      s = LiveFromTrampoline(static_cast<const TrampolineModule&>(app.Modules.Get(SportMode::Trampoline)).State(),
                             board);
      break;
  }
  // A file age of zero or less is reported as 0.
  s.standingsTime = app.Poll.LastFileAge > 0 ? app.Poll.LastFileAge : 0;
  return s;
}

void StartOverlay(Tavolux& app, int portForThisRun) {
  const OverlaySettings& o = app.OverlayConfig;
  Label& shown = app.Form.OverlayAddress;
  // The address is hidden first, so a disabled or failed start shows no address.
  shown.visible = app.Form.CopyOverlayAddress.visible = false;
  // A port for this run starts the server even when the settings have it disabled.
  if (!o.Enabled && portForThisRun <= 0) return;
  const int port = portForThisRun > 0 ? portForThisRun : o.Port;
  auto server = std::make_unique<OverlayServer>();
  QString error;
  // The server stays local until Listen succeeds, so only a listening server is stored in Overlay.
  if (!server->Listen(QString::fromStdString(cp1252::toUtf8(o.Listen)), static_cast<quint16>(port), &error)) {
    app.OverlayFailure = cp1252::fromUtf8(error.toStdString());
    app.Message("The live overlay cannot start: " + cp1252::fromUtf8(error.toStdString()));
    return;
  }
  app.OverlayFailure.clear();
  app.Overlay = std::move(server);
  shown.text = cp1252::fromUtf8(app.Overlay->BaseAddress().toStdString()) + "lower-third";
  shown.visible = app.Form.CopyOverlayAddress.visible = true;
  app.SpyForm.AddExtended(TimeStamp() + " Live overlay on " + shown.text);
  // The server is the connection's context, so publishing on poll output stops once that server
  // object is destroyed.
  QObject::connect(&app.Poll, &ResultsPoll::localOutputs, app.Overlay.get(),
                   [&app] { app.Guarded("LiveOverlay", [&app] { app.Overlay->Publish(CurrentLiveState(app)); }); });
  app.Overlay->Publish(CurrentLiveState(app));
}

std::string OverlayAddress(const Tavolux& app) {
  // Empty when there is no server or it is not listening.
  return app.Overlay && app.Overlay->Listening() ? app.Form.OverlayAddress.text : std::string();
}
