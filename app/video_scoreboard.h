#pragma once
// The video scoreboard: clips announced in update.xml play between dives on
// the video window. It owns its watch and its options and registers its
// commands; the program gives it the window and what it must ask of the rest.
#include <QObject>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/command_registry.h"
#include "core/activity_log.h"
#include "displays/video_form.h"

struct VideoScoreboardHooks {
  // Whether this computer has a screen for the video window.
  std::function<bool()> screenAvailable;
  // The operator window shows the judges' page (when it has one).
  std::function<void()> showJudgesPage;
  // The results are read again on the next poll.
  std::function<void()> forgetLastFile;
  std::function<void()> layoutRefresh;
  // Something the windows show may have changed.
  std::function<void()> changed;
  // How the watch's tick runs: the program reports what it raises.
  CommandRegistry::Runner guarded;
};

class VideoScoreboard : public QObject {
  Q_OBJECT

 public:
  VideoScoreboard(TVideoForm& form, TSpyForm& spy, VideoScoreboardHooks hooks, QObject* parent = nullptr);

  // The Video menu's commands.
  void RegisterCommands(CommandRegistry& commands);

  QTimer VideoTimer;
  bool VideoEnabled = true;  // "Enable Video Interface"
  bool VideoStretch = false;
  std::string VideoFile;     // the path of update.xml

  // F9 (normal) and F11 (stretch).
  void ShowVideoMode(bool stretch);
  // After the setup dialog closed.
  void VideoSetupDone();
  void HideVideoScreenClick();
  void VideoTimerTimer();
  void PlayVideoClip(const std::string& line);
  // The player reached the end of the clip.
  void VideoClipEnded();

 signals:
  // A clip for the video window's player; nobody connected means no player.
  void videoClipWanted(const QString& file, bool stretch);

 private:
  void Changed();

  TVideoForm& form_;
  TSpyForm& spy_;
  VideoScoreboardHooks hooks_;
  // The modification time of update.xml last seen, and its lines.
  std::filesystem::file_time_type seen_{};
  std::vector<std::string> lines_;
};
