// The headless program serving its live overlay: JSON, WebSocket, the pages
// in a real browser, and a request that tries to leave the pages.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QWebSocket>

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>

#include "tests/support/app_test_util.h"
#include "tests/support/diving_fixture.h"
#include "tests/support/http_peer.h"

namespace fs = std::filesystem;

namespace {

StandingsBuilder Fixture(const std::string& score) {
  // Returns the sample final with marks ending in the given score and a fifth competitor whose
  // name starts with the single byte 0xC9, which the live JSON must give back as É in UTF-8.
  StandingsBuilder b = SampleFinal();
  b.Marks({"7.5", "7.0", "7.5", "8.0", "7.0", "10.0", "0.0"}, score);
  b.Competitor(" ", "\xc9lodie FAURE", "FRANCE", " 190.00", " 5", " 5", " 9");
  return b;
}

// An unparsable body gives an empty object, which Processed treats as not ready.
QJsonObject Json(const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).object(); }

}  // namespace

class OverlayE2eTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    // The standings file is written before launch, so the program finds it at its first
    // processing.
    WorkingFolderTest::SetUp();
    file_ = Write("Standing.txt", textfile::joinLines(Fixture("  72.00").lines));
    port_ = FreePort();
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // SynchroTabs=2 chooses a board page, so the board lines in the live state are not blank.
    Launch(QStringLiteral("SynchroTabs=2"));
  }
  void Launch(const QString& boardPage) {
    // The program starts headless in the working folder, with the overlay on the free port for
    // this run only.
    program_.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
                   {"--headless", "--working-dir", QString::fromStdString(dir_.string()), "--set", boardPage,
                    "--overlay-port", QString::number(port_)});
    // ASSERT in a void helper ends only Launch, not the calling SetUp or test.
    ASSERT_TRUE(program_.waitForStarted());
  }
  void Stop() {
    // Sends SIGTERM only while the program runs and waits up to 10 s, so TearDown after an
    // explicit Stop does nothing more.
    if (program_.state() != QProcess::NotRunning) {
      ::kill(static_cast<pid_t>(program_.processId()), SIGTERM);
      program_.waitForFinished(10000);
    }
  }
  void TearDown() override {
    Stop();
    WorkingFolderTest::TearDown();
  }
  // A page in headless Chromium: its DOM once drawn, and a screenshot kept
  // beside the test for a person to look at.
  QString Browse(const QString& page, const QString& expected, const QString& shotName = {}) {
    // The screenshot is removed first, so its existence afterwards shows the last run wrote it;
    // each run gets up to 60 s and a 3000 ms virtual time budget, and up to three runs are tried
    // until the DOM contains expected.
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    const QString shots = QString(TAVOLUX_BINARY_DIR) + "/overlay-shots";
    QDir().mkpath(shots);
    const QString shot = shots + "/" + (shotName.isEmpty() ? page : shotName) + ".png";
    QFile::remove(shot);
    // The browser profile sits in the test's working folder.
    const QString profile = QString::fromStdString((dir_ / "chromium").string());
    QString dom;
    // A loaded machine may end the browser's time budget before the page drew.
    for (int attempt = 0; attempt < 3 && !dom.contains(expected); ++attempt) {
      QProcess p;
      p.start(chromium, QStringList{"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                    "--no-first-run", "--user-data-dir=" + profile, "--window-size=1280,720",
                                    "--virtual-time-budget=3000", "--dump-dom", "--screenshot=" + shot,
                                    QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(page)});
      EXPECT_TRUE(p.waitForFinished(60000)) << page.toStdString();
      dom = QString::fromUtf8(p.readAllStandardOutput());
    }
    EXPECT_TRUE(QFile::exists(shot)) << shot.toStdString();
    return dom;
  }
  // The live state once the program has processed the standings.
  QJsonObject Processed() {
    QJsonObject doc;
    // Polls /live.json for up to 30 s until the standings array is non-empty; on timeout the last
    // document, possibly empty, is returned for the caller to assert on.
    SpinUntil([&] {
      doc = Json(BodyOf(Get(port_, "/live.json")));
      return !doc["standings"].toArray().isEmpty();
    }, 30000);
    return doc;
  }

  fs::path file_;
  quint16 port_ = 0;
  QProcess program_;
};

TEST_F(OverlayE2eTest, LiveJsonWebSocketAndSafePaths) {
  QJsonObject doc = Processed();
  ASSERT_FALSE(doc.isEmpty());
  EXPECT_EQ(doc["sport"].toString(), "diving");
  EXPECT_EQ(doc["event"].toObject()["round"].toString(), "3");
  EXPECT_EQ(doc["current"].toObject()["name"].toString(), "Maria GARCIA");
  EXPECT_EQ(doc["current"].toObject()["score"].toString(), "72.00");
  EXPECT_EQ(doc["next"].toObject()["name"].toString(), "Emilie LAROCHE");
  QJsonArray rows = doc["standings"].toArray();
  // Five rows, the fifth being the competitor Fixture adds, with its name decoded to UTF-8.
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[4].toObject()["name"].toString(), QString::fromUtf8("Élodie FAURE"));
  EXPECT_EQ(rows[4].toObject()["team"].toString(), "FRANCE");
  // Not blank because SetUp chose board page 2.
  EXPECT_FALSE(doc["board"].toArray()[0].toString().trimmed().isEmpty());
  EXPECT_FALSE(doc["standingsTime"].isNull());

  QWebSocket ws;
  QList<QJsonObject> got;
  QObject::connect(&ws, &QWebSocket::textMessageReceived, [&](const QString& m) { got.append(Json(m.toUtf8())); });
  ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port_)));
  // On connect the server sends the current state at once, with the same sequence as live.json
  // since nothing changed in between.
  ASSERT_TRUE(SpinUntil([&] { return got.size() == 1; }));
  const qint64 sequence = got[0]["sequence"].toInteger();
  EXPECT_EQ(sequence, doc["sequence"].toInteger());

  // The meet manager writes the next score.
  Write("Standing.txt", textfile::joinLines(Fixture("  80.50").lines));
  Stamp(file_, 5);
  // The rewrite is picked up within 15 s and pushed as a new message with a higher sequence and
  // the new score.
  ASSERT_TRUE(SpinUntil([&] { return got.size() >= 2; }, 15000));
  EXPECT_GT(got.back()["sequence"].toInteger(), sequence);
  EXPECT_EQ(got.back()["current"].toObject()["score"].toString(), "80.50");

  // Neither a path climbing out of the pages nor the standings file in the working folder is
  // served.
  EXPECT_EQ(StatusOf(Get(port_, "/../Resolution.ini")), 404);
  EXPECT_EQ(StatusOf(Get(port_, "/Standing.txt")), 404);

  // Served for this run only: the stored settings keep the overlay off.
  ::kill(static_cast<pid_t>(program_.processId()), SIGTERM);
  ASSERT_TRUE(program_.waitForFinished(10000));
  // SIGTERM gives a clean exit with code 0.
  EXPECT_EQ(program_.exitCode(), 0);
  std::string ini = Read(dir_ / "Resolution.ini");
  // The saved [Overlay] section reads Enabled=False with port 8765, not the port given on the
  // command line.
  EXPECT_NE(ini.find("[Overlay]\r\nEnabled=False\r\nListen=127.0.0.1\r\nPort=8765\r\n"), std::string::npos) << ini;
}

// Each page in headless Chromium: its text as a viewer sees it, and a
// screenshot kept beside the test for a person to look at.
TEST_F(OverlayE2eTest, PagesInABrowser) {
  // Skipped when chromium is absent; Processed runs first so the pages have standings to draw.
  if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
    GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
  ASSERT_FALSE(Processed().isEmpty());
  struct Page {
    const char* path;
    QStringList shown;
  };
  const Page pages[] = {
      {"scoreboard", {"Women`s 3 Metre", "Maria GARCIA", "238.70", QString::fromUtf8("Élodie FAURE"), "FRANCE"}},
      {"lower-third", {"Maria GARCIA", "72.00", "Rank 1", "5152B"}},
      {"board", {"WOMEN`S 3 METRE"}},
  };
  for (const Page& page : pages) {
    // Browse retries until the first expected text appears; every text must then be in the DOM,
    // the board page showing the event in upper case.
    const QString dom = Browse(page.path, page.shown.front());
    for (const QString& text : page.shown)
      EXPECT_TRUE(dom.contains(text)) << page.path << " lacks " << text.toStdString() << "\n" << dom.toStdString();
  }
}

// With no board page chosen the board is empty: the page says what runs
// rather than staying black.
TEST_F(OverlayE2eTest, TheBoardPageWithoutABoardPageShowsTheTitle) {
  if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
    GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
  // SetUp's run is stopped and the program started again with no board page.
  Stop();
  Launch(QStringLiteral("SynchroTabs=0"));
  QJsonObject doc = Processed();
  ASSERT_FALSE(doc.isEmpty());
  // Every board line is blank, yet the board page shows the event title; its own shot name keeps
  // the earlier board screenshot.
  for (const QJsonValue& line : doc["board"].toArray()) ASSERT_TRUE(line.toString().trimmed().isEmpty());
  const QString dom = Browse(QStringLiteral("board"), QStringLiteral("Women`s 3 Metre"), QStringLiteral("board-no-page"));
  EXPECT_TRUE(dom.contains("Women`s 3 Metre")) << dom.toStdString();
}

// [Overlay] in Resolution.ini turns the server on; an address it cannot use
// is reported, results still flow, and the operator's settings are kept.
TEST(OverlaySettings, StartFromTheSettingsFileOrSayWhyNot) {
  // A plain test with its own folder named by process id; run writes an [Overlay] section, starts
  // the program without overlay flags, waits up to 30 s for "processed:" on stderr, runs the
  // check, stops it and expects exit code 0 with the section saved unchanged.
  const fs::path dir = fs::temp_directory_path() / ("tavolux_overlay_settings_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_TRUE(textfile::writeAtomic(dir / "Standing.txt", textfile::joinLines(Fixture("  72.00").lines)));
  auto run = [&](const std::string& listen, quint16 port, const std::function<void()>& whileRunning) {
    const std::string ini = "[Overlay]\r\nEnabled=True\r\nListen=" + listen + "\r\nPort=" + std::to_string(port) + "\r\n";
    EXPECT_TRUE(textfile::writeAtomic(dir / "Resolution.ini", ini));
    QProcess p;
    p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux", {"--headless", "--working-dir", QString::fromStdString(dir.string())});
    EXPECT_TRUE(p.waitForStarted());
    QByteArray err;
    EXPECT_TRUE(SpinUntil([&] {
      err += p.readAllStandardError();
      return err.contains("processed:");
    }, 30000)) << err.toStdString();
    whileRunning();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    EXPECT_TRUE(p.waitForFinished(10000));
    err += p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    const std::string saved = textfile::readBytes(dir / "Resolution.ini").value_or("");
    EXPECT_NE(saved.find(ini), std::string::npos) << saved;
    return err;
  };
  const quint16 port = FreePort();
  // On loopback the scoreboard page answers 200 while the program runs.
  run("127.0.0.1", port, [&] { EXPECT_EQ(StatusOf(Get(port, "/scoreboard")), 200); });
  // A host name is refused with a message on stderr, yet results are still processed, since run
  // waits for "processed:" either way.
  QByteArray err = run("venue-hall", port, [] {});
  EXPECT_TRUE(err.contains("The live overlay cannot start: \"venue-hall\" is not an IP address")) << err.toStdString();
  std::error_code ec;
  // The error_code overload keeps a cleanup failure from throwing.
  fs::remove_all(dir, ec);
}
