// The site commands through the real program without windows, and the
// headings page in a browser.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "tests/support/app_test_util.h"

namespace fs = std::filesystem;

// Adds a helper that runs the built program as a separate process inside the fixture's folder
// `dir_`.
class SiteE2eTest : public WorkingFolderTest {
 protected:
  // Waits up to 60 seconds and expects exit code 0, returning standard error as UTF-8 so tests can
  // search the program's messages. The checks are `EXPECT`s, so a timeout or a bad exit is
  // recorded and the test still inspects whatever output arrived.
  QString Run(const QStringList& args) {
    QProcess p;
    p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux", args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardError());
  }
  // `dir_` as a `QString`, for use as a command-line argument.
  QString Dir() const { return QString::fromStdString(dir_.string()); }
};

// Typed answers come with the click; the time zone survives the settings
// writer at shutdown, the day's message lasts for the run.
TEST_F(SiteE2eTest, AnswersTypedOnTheCommandLineAreStoredAndKept) {
  Write("Resolution.ini", "[Heading]\r\nLine1=Winter <Open> & Cup\r\nLine2=Montr\xE9" "al\r\nLine3=Dec 12-13\r\n");
  Write("Upload.ini", "[Upload]\r\nWebHost=results.example.org\r\n");
  const fs::path dump = dir_ / "dump.json";
  // The clicks run in order. The first time-zone answer, -5, is accepted; the later answer "east"
  // is rejected and must leave -5 in place. "Close" ends the run, so the settings writer runs at
  // shutdown before the files are read.
  const QString err = Run({"--headless", "--working-dir", Dir(), "--dump-screens", QString::fromStdString(dump.string()),
                           "--click", "SetTimeZone1=-5", "--click", "MessageBoard1=Pool closed at 6", "--click",
                           "SetTimeZone1=east", "--click", "HeadingsPage2", "--click", "LiveResultsSynchro",
                           "--click", "Close"});
  // In headless mode the rejected answer is reported on standard error rather than in a dialog.
  EXPECT_TRUE(err.contains("Invalid Entry. Please enter a number")) << err.toStdString();
  // Without a browser the address is told.
  EXPECT_TRUE(err.contains("Open http://results.example.org/diving/Generic")) << err.toStdString();

  // The dump holds one JSON object per window, keyed by class name, taken after every click has
  // run.
  const QJsonObject main = QJsonDocument::fromJson(QByteArray::fromStdString(Read(dump))).object()["TMainForm"].toObject();
  EXPECT_EQ(main["SetTimeZone1"].toObject()["text"].toString(), "Set Time Zone UTC [-5]");
  IniFile ini(dir_ / "Resolution.ini");
  // Read after shutdown: the time zone survived the settings writer, no General section was added,
  // and the heading line is stored raw rather than escaped.
  EXPECT_EQ(ini.readString("Settings", "TimeZone", ""), "-5");
  EXPECT_FALSE(ini.sectionExists("General"));
  EXPECT_EQ(ini.readString("Heading", "Line1", ""), "Winter <Open> & Cup");
  // The day's message goes to `admin.xml` as an element rather than to the settings file.
  EXPECT_NE(Read(dir_ / "admin.xml").find("<admin_msg>Pool closed at 6</admin_msg>"), std::string::npos);

  // The headings page as a visitor sees it; the screenshot stays for a person to look at.
  const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  // Skips rather than fails, so the program checks above still count on machines without the
  // browser.
  if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
  const QString shots = QString(TAVOLUX_BINARY_DIR) + "/site-shots";
  // The screenshot goes under the build folder so it outlives the test's folder. Any old shot is
  // removed first, so the final `exists` check proves this run wrote it.
  QDir().mkpath(shots);
  const QString shot = shots + "/ResultsHeader.png";
  QFile::remove(shot);
  QProcess browser;
  // A profile folder inside `dir_` keeps the browser's state out of the user's home. `--dump-dom`
  // prints the rendered document to standard output.
  browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
                           "--user-data-dir=" + QString::fromStdString((dir_ / "chromium").string()),
                           "--window-size=800,300", "--dump-dom", "--screenshot=" + shot,
                           QUrl::fromLocalFile(QString::fromStdString((dir_ / "ResultsHeader.html").string())).toString()});
  // `ASSERT` stops here on a timeout instead of reading the output of a browser that has not
  // finished.
  ASSERT_TRUE(browser.waitForFinished(60000));
  const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
  // The serialized DOM escapes `<`, `>` and `&` again, so the escaped forms prove the text arrived
  // as text and not as markup. The "Date: " prefix comes from the page, not from the heading line.
  for (const QString& text : {QString("Winter &lt;Open&gt; &amp; Cup"), QString::fromUtf8("Montréal"),
                              QString("Date: Dec 12-13"), QString("Results provided by: Quorvane (QVN) Inc.")})
    EXPECT_TRUE(dom.contains(text)) << text.toStdString() << "\n" << dom.toStdString();
  // The PNG is left in place for a person to inspect.
  EXPECT_TRUE(QFile::exists(shot));
}

// Without windows the PDF dialog takes the file its setting names, and a
// set check mark is stored where the schedule reads it.
TEST_F(SiteE2eTest, ASynchroDocumentPostedWithoutWindowsTakesTheFileOfItsSetting) {
  Write("Timetable.hxg",
        "[General]\r\nOutput=Timetable\r\n[Details]\r\nRowCount=2\r\nColCount=39\r\nCol1Row2=2026-12-12\r\n"
        "Col2Row2=09:00\r\nCol3Row2=1\r\nCol4Row2=1\r\nCol5Row2=0\r\nCol39Row2=JRSOP\r\n"
        "[Groups]\r\nCount=1\r\n1=Junior\r\n[Groups-InUse]\r\nCount=1\r\n1=Junior\r\n");
  const fs::path pdf = Write("solo.pdf", "%PDF solo");
  Run({"--headless", "--once", "--working-dir", Dir(), "--set", "ResMode=1", "--set",
       "TimeTable=" + QString::fromStdString((dir_ / "Timetable.hxg").string()), "--set",
       "PdfFile=" + QString::fromStdString(pdf.string()), "--set", "SynchroEvent=1", "--set", "SynchroStatus=0",
       "--set", "ShowLiveAB=1", "--click", "FinalResults1"});
  EXPECT_EQ(Read(dir_ / "Results" / "junior_solo_prelims_start_order.pdf"), "%PDF solo");
  EXPECT_EQ(IniFile(dir_ / "Resolution.ini").readString("Settings", "ShowLiveAB", ""), "1");
}
