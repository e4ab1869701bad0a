// The live site as a visitor's browser gets it: the demo's pages and the files
// they link to, uploaded to a real FTP server and served from its folder by a
// loopback web server to headless Chromium. Any file asked for and missing fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/site_commands.h"
#include "app/site_files.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "app/welcome.h"
#include "tests/support/app_test_util.h"
#include "tests/support/ftp_server.h"
#include "tests/support/http_peer.h"
#include "tests/support/site_server.h"

namespace fs = std::filesystem;

namespace {

struct QuietUi : OperatorUi {
  std::vector<std::string> messages;
  bool ShowMessage(const std::string& text) override {
    messages.push_back(text);
    return true;
  }
};

class WholeSiteTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    server_ = dir_ / "server";
    for (const char* sport : {"diving", "trampoline"}) fs::create_directories(server_ / sport / "Generic" / "live");
    FtpServerProcess::Options options;
    options.root = server_;
    ASSERT_TRUE(ftp_.start(options));
    work_ = dir_ / "venue";
    fs::create_directories(work_);
  }
  fs::path Demo() const { return fs::path(TAVOLUX_FIXTURES) / ".." / ".." / "demo"; }

  fs::path server_, work_;
  FtpServerProcess ftp_;
  QuietUi ui_;
};

TEST_F(WholeSiteTest, EveryFileTheDivingPagesAskForIsOnTheSite) {
  // A venue folder with the demo's event but none of the site's files:
  // "Build Blank Site" brings them from the installed demo.
  std::string error;
  ASSERT_TRUE(CopyDemo(Demo(), work_, &error)) << error;
  for (const std::string& name : SiteFileNames()) fs::remove(work_ / name);
  fs::copy_file(Demo() / "Resolution.ini", work_ / "Resolution.ini");
  ASSERT_TRUE(textfile::writeAtomic(work_ / "Upload.ini", "[Upload]\r\nHost=127.0.0.1\r\nPort=" +
                                                              std::to_string(ftp_.port()) +
                                                              "\r\nUser=judge\r\nPassword=pool-side\r\n"));
  Tavolux app(work_, ui_);
  StartUp(app);
  app.Form.WebPosting.checked = true;
  app.Upload->WebPostingClick();
  ASSERT_TRUE(app.Upload->Connected()) << (ui_.messages.empty() ? "" : ui_.messages.back());
  app.Form.Standby.checked = false;
  app.Upload->StandbyClick();

  ASSERT_EQ(Click(app, "BuildBlankSite1"), "");
  // Uploads are queued; the site is whole once the queue has gone out.
  ASSERT_TRUE(SpinUntil([&] { return app.Upload->Idle(); }, 60000));
  const fs::path site = server_ / "diving" / "Generic";
  for (const std::string& name : SiteFileNames()) EXPECT_TRUE(fs::exists(site / name)) << name;
  // The live page of the demo's standings, as the web timer posts it; the schedule.
  app.Poll.LastFileAge = 0;
  app.Poll.ResultsTimerTimer();
  ASSERT_TRUE(SpinUntil([&] {
    app.Upload->WebTimerTimer();
    return fs::exists(site / "Results.html");
  }, 60000));
  ASSERT_EQ(Click(app, "Timetable1"), "");
  ASSERT_TRUE(SpinUntil([&] { return app.Upload->Idle(); }, 60000));
  ASSERT_TRUE(fs::exists(site / "timetable.html"));
  EXPECT_EQ(ui_.messages, std::vector<std::string>{});

  SiteServer web;
  ASSERT_TRUE(web.start(site));
  const std::vector<std::string> pages = {"Results.html", "timetable.html", "Frame_Results.htm"};
  for (const std::string& page : pages)
    if (!BrowseUrl(web.url(page), "whole-site-" + page)) GTEST_SKIP() << "chromium is not installed";
  const auto asked = web.requests();
  std::vector<std::string> missing, got;
  for (const auto& [status, path] : asked) (status == 404 ? missing : got).push_back(path);
  EXPECT_EQ(missing, std::vector<std::string>{});
  // The pages were loaded with what they link to.
  for (const char* file : {"/Countdown20.gif", "/LiveResults.jpg", "/Results.html"})
    EXPECT_NE(std::find(got.begin(), got.end(), file), got.end()) << file;
}

}  // namespace
