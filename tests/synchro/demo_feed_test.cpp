// The synchro demo feed, read by the program's parser: each routine's score is
// its components less the penalty the feed means to show.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/text_file.h"
#include "synchro/synchro_parse.h"
#include "tests/support/app_test_util.h"

namespace fs = std::filesystem;

class DemoFeedTest : public WorkingFolderTest {};

TEST_F(DemoFeedTest, EachRoutineShowsTheFeedsOwnPenalty) {
  const fs::path file = dir_ / "Standing.txt";
  QProcess feed;
  feed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  feed.start(QStringLiteral("python3"),
             {QString::fromStdString((fs::path(TAVOLUX_FIXTURES) / ".." / ".." / "scripts" / "demo-synchro-feed").string()),
              QString::fromStdString(file.string()), QStringLiteral("0.05")});
  ASSERT_TRUE(feed.waitForStarted());
  // What the feed means: two teams lose points, the others none.
  const std::map<std::string, double> meant = {{"CHINA", 0}, {"SPAIN", 0},    {"CANADA", 0},
                                               {"JAPAN", 0}, {"ITALY", -0.5}, {"MEXICO", -1.0}};
  std::map<std::string, double> shown;
  std::vector<std::string> last;
  bool final = false;
  QElapsedTimer clock;
  clock.start();
  while (!final && clock.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    auto lines = textfile::readLines(file);
    if (!lines || *lines == last) continue;
    last = *lines;
    SynchroEvent e;
    TSynchroForm form;
    TNumberBoardForm board;
    ParseSynchroStandings(last, SynchroParseOptions{}, e, form, board);
    if (!e.previous.name.empty()) shown[e.previous.name] = e.penalty;
    final = last.size() > 8 && last[8].find("True") != std::string::npos;
  }
  feed.kill();
  feed.waitForFinished();
  ASSERT_TRUE(final) << "the feed never reached its final results";
  ASSERT_TRUE(shown.count("MEXICO"));  // the last to swim, on the final page
  for (const auto& [team, penalty] : shown) {
    ASSERT_TRUE(meant.count(team)) << team;
    EXPECT_NEAR(penalty, meant.at(team), 1e-6) << team;
  }
}
