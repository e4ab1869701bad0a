/*
 * Watches update.xml every second while the video interface is enabled, and plays the clip it
 * names. A changed modification time triggers a read, and the file's third line goes to
 * ClipFromUpdateLine. Playing switches the video form's notebook to page 1 and emits
 * videoClipWanted. VideoClipEnded switches back to page 0 and restarts the watch, so ticks stop
 * while a clip plays. Each visible change goes out through hooks_.changed.
 */
#include "app/video_scoreboard.h"

#include <QMetaMethod>

#include <system_error>

#include "displays/video_clip.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

VideoScoreboard::VideoScoreboard(TVideoForm& form, TSpyForm& spy, VideoScoreboardHooks hooks, QObject* parent)
    : QObject(parent), form_(form), spy_(spy), hooks_(std::move(hooks)) {
  VideoTimer.setInterval(1000);
  connect(&VideoTimer, &QTimer::timeout, this, [this] {
    // When the program gives a guarded runner, each tick runs inside it under the name
    // VideoTimerTimer.
    if (hooks_.guarded) hooks_.guarded("VideoTimerTimer", [this] { VideoTimerTimer(); });
    else VideoTimerTimer();
  });
}

void VideoScoreboard::RegisterCommands(CommandRegistry& commands) {
  commands.Add(PressCommand("VideoScoreboardInterfaceSetup1", "Video Scoreboard Interface Setup",
                            [this] { VideoSetupDone(); }));
  commands.Add(PressCommand("VideoScoreboardMode1", "Video Scoreboard Mode", [this] { ShowVideoMode(false); }, "F9"));
  commands.Add(PressCommand("VideoScoreboardModeFullScreen1", "Video Scoreboard Mode (Full Screen - Stretch)",
                            [this] { ShowVideoMode(true); }, "F11"));
  commands.Add(PressCommand("HideVideoScreen1", "Hide Video Screen", [this] { HideVideoScreenClick(); }));
}

void VideoScoreboard::Changed() {
  if (hooks_.changed) hooks_.changed();
}

void VideoScoreboard::ShowVideoMode(bool stretch) {
  // Without a screen for the video window, the command does nothing at all.
  if (!hooks_.screenAvailable()) return;
  hooks_.showJudgesPage();
  form_.visible = true;
  hooks_.forgetLastFile();
  // Clearing the last seen time makes the next tick treat the current update.xml as new, so the
  // clip it names plays again.
  seen_ = {};
  hooks_.layoutRefresh();
  VideoStretch = stretch;
  // A disabled interface leaves the timer as it was; only VideoSetupDone stops it.
  if (VideoEnabled) VideoTimer.start();
  Changed();
}

void VideoScoreboard::VideoSetupDone() {
  if (!hooks_.screenAvailable()) return;
  seen_ = {};
  // Disabling returns the notebook to page 0, away from the clip.
  if (!VideoEnabled) form_.VideoNotebook.index = 0;
  hooks_.layoutRefresh();
  if (VideoEnabled) VideoTimer.start();
  else VideoTimer.stop();
  Changed();
}

void VideoScoreboard::HideVideoScreenClick() {
  if (!hooks_.screenAvailable()) return;
  form_.visible = false;
  Changed();
}

void VideoScoreboard::VideoTimerTimer() {
  // The timer is stopped for the tick. The early returns below restart it, and after a clip is
  // played, VideoClipEnded restarts it.
  VideoTimer.stop();
  // Without a new announcement nothing is replayed.
  if (!VideoEnabled || VideoFile.empty()) return VideoTimer.start();
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(VideoFile, ec);
  // A missing or unreadable file keeps the watch going without touching seen_.
  if (ec || written == seen_) return VideoTimer.start();
  seen_ = written;
  // If the read fails, the previous lines are kept and their clip is used.
  if (auto lines = textfile::readLines(VideoFile)) lines_ = std::move(*lines);
  // A file with fewer than three lines yields an empty line for ClipFromUpdateLine.
  PlayVideoClip(lines_.size() > 2 ? lines_[2] : std::string());
}

void VideoScoreboard::PlayVideoClip(const std::string& line) {
  const ClipChoice clip = ClipFromUpdateLine(line, VideoFile);
  // A refusal is logged with a time stamp; a clip may still be returned alongside it.
  if (!clip.refused.empty()) spy_.AddUploadLine(TimeStamp() + "  Clip not played: " + clip.refused);
  if (clip.file.empty()) return;
  spy_.AddUploadLine("Playing: " + clip.file.string());
  form_.VideoNotebook.index = 1;
  Changed();
  // Without a player the clip is over at once, and the watch goes on.
  if (!isSignalConnected(QMetaMethod::fromSignal(&VideoScoreboard::videoClipWanted))) return VideoClipEnded();
  emit videoClipWanted(QString::fromStdString(clip.file.string()), VideoStretch);
}

void VideoScoreboard::VideoClipEnded() {
  form_.VideoNotebook.index = 0;
  if (VideoEnabled) VideoTimer.start();
  Changed();
}
