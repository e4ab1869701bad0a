// The video scoreboard's watch on update.xml, in a program without windows
// (no player: a clip is over as soon as it starts).
#include <gtest/gtest.h>

#include "app/sport_modes.h"
#include "app/startup.h"
#include "app/operator_commands.h"
#include "app/tavolux.h"
#include "app/video_scoreboard.h"
#include "displays/video_clip.h"
#include "displays/window_layout.h"
#include "tests/support/app_test_util.h"

namespace fs = std::filesystem;

class VideoScoreboardTest : public WorkingFolderTest {};

TEST_F(VideoScoreboardTest, TheTaggedLineNamesAClipBelowTheFolderOfUpdateXml) {
  fs::create_directories(dir_ / "capture" / "Dive3");
  Write("capture/Dive3/Clip7.mp4", "clip");
  const fs::path update = dir_ / "capture" / "update.xml";
  struct Case {
    const char* line;
    std::string file;      // relative to the folder of update.xml; "" plays nothing
    const char* refused;   // part of the reason, or ""
  } cases[] = {
      // Whatever came before PROJECTS; the capitals meet the name on disk.
      {"  <file_name>D:\\Video\\Projects\\Dive3\\Clip7.mp4</file_name>", "Dive3/Clip7.mp4", ""},
      {"<FILE_NAME>C:\\PROJECTS\\NEW\\A.MP4</FILE_NAME>", "NEW/A.MP4", ""},
      {"<PATH>C:\\PROJECTS\\A.MP4</PATH>", "", ""},
      {"", "", ""},
      {"<FILE_NAME>C:\\VIDEO\\A.MP4</FILE_NAME>", "", "no PROJECTS folder"},
      {"<FILE_NAME>C:\\PROJECTS\\..\\..\\etc\\passwd</FILE_NAME>", "", "leaves the folder"},
      {"<FILE_NAME>C:\\PROJECTS\\</FILE_NAME>", "", "no clip named"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClipChoice clip = ClipFromUpdateLine(c.line, update);
    EXPECT_EQ(clip.file, c.file.empty() ? fs::path() : dir_ / "capture" / c.file);
    EXPECT_NE(clip.refused.find(c.refused), std::string::npos) << clip.refused;
    if (!*c.refused) {
      EXPECT_TRUE(clip.refused.empty()) << clip.refused;
    }
  }
}

TEST_F(VideoScoreboardTest, EachNewAnnouncementPlaysOnceAndTheWatchGoesOn) {
  Write("Resolution.ini", "[Settings]\r\n");
  OperatorUi ui;
  Tavolux app(dir_, ui);
  StartUp(app);
  fs::create_directories(dir_ / "Dive3");
  const fs::path update = Write("update.xml", "<?xml?>\r\n<CLIP>\r\n<FILE_NAME>X:\\PROJECTS\\DIVE3\\C1.MP4</FILE_NAME>\r\n");
  app.Video.VideoFile = update.string();
  const auto plays = [&] {
    return std::count_if(app.SpyForm.memo1.lines.begin(), app.SpyForm.memo1.lines.end(),
                         [](const std::string& l) { return l.rfind("Playing: ", 0) == 0; });
  };

  app.Video.ShowVideoMode(true);
  EXPECT_TRUE(app.Displays.Video.visible);
  EXPECT_TRUE(app.Video.VideoStretch);
  EXPECT_EQ(app.Form.OutputControl.index, JudgesTab);
  ASSERT_TRUE(app.Video.VideoTimer.isActive());

  app.Video.VideoTimerTimer();
  EXPECT_EQ(plays(), 1);
  EXPECT_EQ(app.SpyForm.memo1.lines.back(), "Playing: " + (dir_ / "Dive3" / "C1.MP4").string());
  EXPECT_EQ(app.Displays.Video.VideoNotebook.index, 0);  // over: back to the results
  EXPECT_TRUE(app.Video.VideoTimer.isActive());

  app.Video.VideoTimerTimer();  // nothing new
  EXPECT_EQ(plays(), 1);
  Stamp(update, 5000);    // the same text written again
  app.Video.VideoTimerTimer();
  EXPECT_EQ(plays(), 2);

  // Switched off in the setup: the watch stops and the results show.
  app.Video.VideoEnabled = false;
  app.Displays.Video.VideoNotebook.index = 1;
  app.Video.VideoSetupDone();
  EXPECT_FALSE(app.Video.VideoTimer.isActive());
  EXPECT_EQ(app.Displays.Video.VideoNotebook.index, 0);
  app.Video.HideVideoScreenClick();
  EXPECT_FALSE(app.Displays.Video.visible);
}

// The service alone, with a player: the clip goes to it, and the watch waits
// for the clip's end before it looks at update.xml again.
TEST_F(VideoScoreboardTest, APlayerGetsTheClipAndTheWatchWaitsForItsEnd) {
  TVideoForm form;
  TSpyForm spy;
  bool screen = true;
  VideoScoreboard video(form, spy, {[&] { return screen; }, [] {}, [] {}, [] {}, {}, {}});
  CommandRegistry commands;
  video.RegisterCommands(commands);
  fs::create_directories(dir_ / "Dive3");
  video.VideoFile = Write("update.xml", "<?xml?>\r\n<CLIP>\r\n<FILE_NAME>X:\\PROJECTS\\DIVE3\\C1.MP4</FILE_NAME>\r\n").string();
  std::vector<std::pair<QString, bool>> played;
  QObject::connect(&video, &VideoScoreboard::videoClipWanted,
                   [&](const QString& file, bool stretch) { played.emplace_back(file, stretch); });

  EXPECT_EQ(commands.Press("VideoScoreboardModeFullScreen1"), "");
  EXPECT_TRUE(form.visible);
  video.VideoTimerTimer();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].first.toStdString(), (dir_ / "Dive3" / "C1.MP4").string());
  EXPECT_TRUE(played[0].second);
  EXPECT_EQ(form.VideoNotebook.index, 1);
  EXPECT_FALSE(video.VideoTimer.isActive());
  video.VideoClipEnded();
  EXPECT_EQ(form.VideoNotebook.index, 0);
  EXPECT_TRUE(video.VideoTimer.isActive());

  // Without a screen for the video window its commands do nothing.
  screen = false;
  EXPECT_EQ(commands.Press("HideVideoScreen1"), "");
  EXPECT_TRUE(form.visible);
}

// The "Output File" choice names the diving page and the file the web timer sends.
TEST_F(VideoScoreboardTest, TheOutputModeNamesTheLivePage) {
  Write("Resolution.ini", "[Settings]\r\n");
  OperatorUi ui;
  Tavolux app(dir_, ui);
  StartUp(app);
  app.Web.SetOutputMode(2);
  EXPECT_EQ(app.Upload->MainLiveFile, "Resultsb.html");
  EXPECT_NE(Read(dir_ / "Resultsb.html").find("<title> Competition Results </title>"), std::string::npos);
  SportSwitch(app, SportMode::Synchro);
  app.Web.SetOutputMode(3);
  EXPECT_EQ(app.Upload->MainLiveFile, "QVNTV.html");
}
