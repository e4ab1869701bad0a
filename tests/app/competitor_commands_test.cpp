// The competitor import and the competitor list for the site, in the program
// and through the real program with a loopback FTP server and a browser.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "tests/support/app_test_util.h"
#include "tests/support/ftp_server.h"
#include "tests/support/timetable_fixture.h"

namespace fs = std::filesystem;

namespace {

// Builds export text with CR LF lines: a General section naming the output, then a Details section
// with the row count, twelve columns and the given cells.
std::string Export(const std::string& output, int rowCount, const std::string& cells) {
  return "[General]\r\nOutput=" + output + "\r\n[Details]\r\nRowCount=" + std::to_string(rowCount) +
         "\r\nColCount=12\r\n" + cells;
}

// Three competitors, one of them twice.
std::string DivingExport() {
  // The row count of 5 covers four data rows; two of them are the same competitor written
  // differently, and the import keeps one.
  return Export("Competitors", 5,
                HxgCells({{"1", "SMITH, JOHN (USA)", "3", "Sharks - Ohio", "4", "USA"},
                          {"1", "LEE, ANNA", "3", "Dolphins", "4", "CAN"},
                          {"1", "SMITH, JOHN", "3", "Sharks", "4", "USA"},
                          {"1", "O'NEIL, Se\xE1n", "3", "Cork & Kerry", "4", "IRL"}}));
}

// A settings file with one stored competitor, so replacing the list and keeping the other sections
// can both be seen.
const std::string kSettings =
    "[Settings]\r\nResMode=0\r\n[Competitors]\r\nCount=1\r\nDiveOrder=0\r\nCompetitor1Name=OLD,ONE\r\n"
    "Competitor1Country=CAN\r\n[Judges]\r\nManual=0\r\n";

// Joins the log lines with a newline each, so a search for " Done\n" matches only a text that ends
// a line.
std::string LogText(const Tavolux& app) {
  std::string text;
  for (const std::string& line : app.SpyForm.MemoExtended.lines) text += line + "\n";
  return text;
}

// Pads the last name to column 25 and the first name to column 40, then appends the country; "LEE"
// is followed by 22 spaces.
std::string DiverLine(const std::string& last, const std::string& first, const std::string& ctry) {
  std::string line = last;
  line.resize(25, ' ');
  line += first;
  line.resize(40, ' ');
  return line + ctry;
}

}  // namespace

class CompetitorCommandsTest : public WorkingFolderTest {
 protected:
  // Called after the test writes its files, so startup reads them.
  void Start() {
    app_ = std::make_unique<Tavolux>(dir_, ui_);
    StartUp(*app_);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    // Row 0 is the list's header, so names start at row 1.
    for (int r = 1; r < app_->Competitors.DiverList.rowCount(); ++r) out.push_back(app_->Competitors.DiverList.cell(ColName, r));
    return out;
  }
  OperatorUi ui_;
  std::unique_ptr<Tavolux> app_;
};

TEST_F(CompetitorCommandsTest, ImportReplacesTheListAndSavesItAtOnce) {
  Write("Resolution.ini", kSettings);
  // Diver.txt names one known competitor, kept apart from the imported list.
  Write("Diver.txt", DiverLine("LEE", "ANNA", "CAN") + "\r\n");
  Start();
  app_->Events.ImportFile = Write("list.hxg", DivingExport()).string();
  EXPECT_EQ(Click(*app_, "ImportCompetitorList1"), "");

  EXPECT_EQ(Names(), (std::vector<std::string>{"LEE,ANNA", "O'NEIL,Se\xE1n", "SMITH,JOHN"}));
  // An alias lookup by first then last name finds SMITH at row 3 straight after the import.
  EXPECT_EQ(app_->Competitors.FindCompetitorRow("JOHN SMITH"), 3);  // aliases are there at once
  EXPECT_EQ(app_->Competitors.KnownCompetitors.names, (std::vector<std::string>{"LEE,ANNA"}));
  EXPECT_NE(LogText(*app_).find(" Done\n"), std::string::npos);
  EXPECT_TRUE(app_->Events.ImportFile.empty());  // the next import asks again

  // The stored list matches its count; the other sections stay as they were.
  const std::string ini = Read(dir_ / "Resolution.ini");
  EXPECT_NE(ini.find("[Competitors]\r\nCount=3\r\nDiveOrder=0\r\nCompetitor1Name=LEE,ANNA\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Competitor3Name=SMITH,JOHN\r\nCompetitor3Country=USA\r\n"), std::string::npos);
  EXPECT_EQ(ini.find("OLD,ONE"), std::string::npos);
  // The Settings section still opens the file, ahead of the rewritten Competitors section.
  EXPECT_EQ(ini.rfind("[Settings]\r\nResMode=0\r\n[Competitors]\r\n", 0), 0u);
  EXPECT_NE(ini.find("[Judges]\r\nManual=0\r\n"), std::string::npos);
}

TEST_F(CompetitorCommandsTest, ARefusedFileLeavesTheListAndTheSettings) {
  Write("Resolution.ini", kSettings);
  Start();
  const std::pair<const char*, std::string> cases[] = {
      {"header and two competitors",
       Export("Competitors", 3, HxgCells({{"1", "A,B", "4", "CAN"}, {"1", "C,D", "4", "CAN"}}))},
      {"a timetable", DivingTimetable()},
      {"not an export", "just text\r\n"},
  };
  // Every refused file logs the same line, and both the list and the settings file stay exactly as
  // they were.
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    app_->SpyForm.MemoExtended.lines.clear();
    app_->Events.ImportFile = Write("bad.hxg", bytes).string();
    EXPECT_EQ(Click(*app_, "ImportCompetitorList1"), "");
    EXPECT_NE(LogText(*app_).find(" invalid import file\n"), std::string::npos);
    EXPECT_EQ(Names(), (std::vector<std::string>{"OLD,ONE"}));
    EXPECT_EQ(Read(dir_ / "Resolution.ini"), kSettings);
  }
  // Without windows and without a file there is nobody to choose one.
  EXPECT_EQ(Click(*app_, "ImportCompetitorList1"), "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"OLD,ONE"}));
}

TEST_F(CompetitorCommandsTest, FlashImportAsksForARestartAndTheListIsXml) {
  Start();
  Click(*app_, "Trampoline");
  Click(*app_, "UseFlash=1");
  Click(*app_, "UseCountryMode=0");
  app_->Events.ImportFile =
      Write("list.hxg", Export("Competitors", 4,
                               HxgCells({{"1", "KIM, JO", "4", "CAN", "5", "0", "8", "X"},
                                         {"1", "RAY, ED", "4", "USA", "5", "1", "11", "X"},
                                         {"1", "POP, AL", "4", "USA", "5", "1"}})))
          .string();
  Click(*app_, "ImportCompetitorList1");
  EXPECT_NE(LogText(*app_).find(" Done.\rYou must restart Tavolux\n"), std::string::npos) << LogText(*app_);

  // The results timer is started here so the end of the test can show that building the list left
  // it running.
  app_->Poll.ResultsTimer.start();
  EXPECT_EQ(Click(*app_, "CompetitorsList1"), "");
  const std::string xml = Read(dir_ / "competitor.xml");
  // Flash mode writes competitor.xml, with the first and last name split from the imported "KIM,
  // JO".
  EXPECT_NE(xml.find("<competitor id=\"1\" first_name=\"JO\" last_name=\"KIM\" sex=\"F\" nation=\"CAN\""),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("\t\t<TRA>X</TRA>"), std::string::npos);
  // With nations shown the site reads the club from "nation" and the country from "club".
  Click(*app_, "UseCountryMode=1");
  Click(*app_, "CompetitorsList1");
  EXPECT_NE(Read(dir_ / "competitor.xml").find("nation=\"\" club=\"CAN\""), std::string::npos);
  // In flash mode no HTML list is written.
  EXPECT_EQ(fs::exists(dir_ / "competitors.html"), false);
  const std::string log = LogText(*app_);
  EXPECT_NE(log.find(" 20  Building file competitor.xml"), std::string::npos);
  EXPECT_NE(log.find(" 21  Finished building file competitor.xml"), std::string::npos);
  // Not connected: nothing is uploaded and the results poll runs on.
  EXPECT_EQ(log.find(" 22  Uploading"), std::string::npos);
  EXPECT_TRUE(app_->Poll.ResultsTimer.isActive());
}

// The real program without windows: the import from the command line, the
// page uploaded to a loopback FTP server, then shown in a browser.
TEST_F(CompetitorCommandsTest, HeadlessImportAndUploadedPageInABrowser) {
  // The server root holds the diving/Generic folder where the uploaded page is expected.
  const fs::path server = dir_ / "server";
  fs::create_directories(server / "diving" / "Generic");
  FtpServerProcess ftp;
  FtpServerProcess::Options options;
  options.root = server;
  ASSERT_TRUE(ftp.start(options));
  // Upload.ini points the program at the loopback server with the test server's port and account.
  Write("Upload.ini", "[Upload]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(ftp.port()) + "\r\nUser=" + options.user +
                          "\r\nPassword=" + options.password + "\r\nBiographyHost=bio.example\r\n");
  Write("Diver.txt", DiverLine("LEE", "ANNA", "CAN") + "\r\n");
  Write("Standing.txt", "22:41:07 Final\r\n");
  const fs::path list = Write("list.hxg", DivingExport());

  QProcess p;
  // Web posting is turned on and standby off before both clicks run once, with the import file
  // given on the command line.
  p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
          {"--headless", "--once", "--working-dir", QString::fromStdString(dir_.string()), "--set", "WebPosting=1",
           "--set", "Standby=0", "--set", "ImportFile=" + QString::fromStdString(list.string()), "--click",
           "ImportCompetitorList1", "--click", "CompetitorsList1"});
  // The program is allowed a minute; a zero exit code and "Done" on stderr mark a finished import.
  ASSERT_TRUE(p.waitForFinished(60000));
  const std::string err = p.readAllStandardError().toStdString();
  ASSERT_EQ(p.exitCode(), 0) << err;
  EXPECT_NE(err.find("Done"), std::string::npos) << err;

  const std::string page = Read(dir_ / "competitors.html");
  // The uploaded copy must match the local page byte for byte.
  EXPECT_EQ(Read(server / "diving" / "Generic" / "competitors.html"), page);
  EXPECT_NE(page.find("DIVERNAME=LEE,ANNA&amp;DisplayBorder=True"), std::string::npos) << page;
  // --once never rewrites the settings, but the import saved its list.
  const std::string ini = Read(dir_ / "Resolution.ini");
  EXPECT_NE(ini.find("[Competitors]\r\nCount=3\r\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("ImportFile"), std::string::npos);

  const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  // Everything after this needs a browser; without one the test ends as skipped.
  if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
  const QString shots = QString(TAVOLUX_BINARY_DIR) + "/competitor-shots";
  QDir().mkpath(shots);
  const QString shot = shots + "/competitors.png";
  QFile::remove(shot);
  QProcess browser;
  // The browser prints the page's DOM and saves a screenshot, using a profile folder inside the
  // test folder.
  browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
                           "--user-data-dir=" + QString::fromStdString((dir_ / "chromium").string()),
                           "--window-size=800,400", "--dump-dom", "--screenshot=" + shot,
                           "file://" + QString::fromStdString((dir_ / "competitors.html").string())});
  ASSERT_TRUE(browser.waitForFinished(60000));
  const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
  // The names, the escaped ampersand and the shortened club must all appear in the DOM the browser
  // built.
  for (const QString& shown : {QStringLiteral("LEE,ANNA"), QStringLiteral("SMITH,JOHN"), QString::fromUtf8("O'NEIL,Seán"),
                               QStringLiteral("Cork &amp; Kerry"), QStringLiteral("Sharks ")})
    EXPECT_TRUE(dom.contains(shown)) << shown.toStdString() << "\n" << dom.toStdString();
  EXPECT_TRUE(QFile::exists(shot));
}
