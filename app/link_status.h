#pragma once
// The operator window's status line: one field per link, read from the
// links as they stand and written into the form; a change of state is also
// a line in the day's log.
class Tavolux;

// Fills ScoreboardStatus, ControllerStatus, WebStatus, OverlayStatus, MqttStatus and
// TimerStatus; true when any of them changed.
bool UpdateLinkStatus(Tavolux& app);
