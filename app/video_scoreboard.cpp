// The video scoreboard's commands and the watch on update.xml.
#include <QMetaMethod>

#include <system_error>

#include "app/sport_modes.h"
#include "app/tavolux.h"
#include "displays/video_clip.h"
#include "displays/window_layout.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

void Tavolux::ShowVideoMode(bool stretch) {
  if (!State.VideoScreenAvailable) return;
  if (Form.OutputControl.TabShown(JudgesTab)) Form.OutputControl.index = JudgesTab;
  OutputControlChange(*this);
  VideoForm.visible = true;
  Poll.ForgetLastFile();
  videoSeen_ = {};
  LayoutRefresh();
  VideoStretch = stretch;
  if (VideoEnabled) VideoTimer.start();
  emit changed();
}

void Tavolux::VideoSetupDone() {
  if (!State.VideoScreenAvailable) return;
  videoSeen_ = {};
  if (!VideoEnabled) VideoForm.VideoNotebook.index = 0;
  LayoutRefresh();
  if (VideoEnabled) VideoTimer.start();
  else VideoTimer.stop();
  emit changed();
}

void Tavolux::HideVideoScreenClick() {
  if (!State.VideoScreenAvailable) return;
  VideoForm.visible = false;
  emit changed();
}

void Tavolux::VideoTimerTimer() {
  VideoTimer.stop();
  // Without a new announcement nothing is replayed.
  if (!VideoEnabled || VideoFile.empty()) return VideoTimer.start();
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(VideoFile, ec);
  if (ec || written == videoSeen_) return VideoTimer.start();
  videoSeen_ = written;
  if (auto lines = textfile::readLines(VideoFile)) videoLines_ = std::move(*lines);
  PlayVideoClip(videoLines_.size() > 2 ? videoLines_[2] : std::string());
}

void Tavolux::PlayVideoClip(const std::string& line) {
  const ClipChoice clip = ClipFromUpdateLine(line, VideoFile);
  if (!clip.refused.empty()) SpyForm.AddUploadLine(TimeStamp() + "  Clip not played: " + clip.refused);
  if (clip.file.empty()) return;
  SpyForm.AddUploadLine("Playing: " + clip.file.string());
  VideoForm.VideoNotebook.index = 1;
  emit changed();
  // Without a player the clip is over at once, and the watch goes on.
  if (!isSignalConnected(QMetaMethod::fromSignal(&Tavolux::videoClipWanted))) return VideoClipEnded();
  emit videoClipWanted(QString::fromStdString(clip.file.string()), VideoStretch);
}

void Tavolux::VideoClipEnded() {
  VideoForm.VideoNotebook.index = 0;
  if (VideoEnabled) VideoTimer.start();
  emit changed();
}
