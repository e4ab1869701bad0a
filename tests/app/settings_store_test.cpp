/*
 * Drives the settings store through a Tavolux instance on a scratch folder. StartUp reads
 * Resolution.ini into the form controls and state, WriteSettings rewrites the file from them, and
 * SetSettingsKey or SetByName change single keys in between. Each test writes the file it needs,
 * builds the program with a MessageUi that records operator messages instead of showing them, and
 * calls StartUp before touching any control. Results are read back through the controls, the raw
 * lines or IniFile. The cases cover defaults, key order, round trips, bad and out-of-range values,
 * failed rewrites, leftovers of killed writes, judge boxes, remote locations and per-window screen
 * choices.
 */
#include "app/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/app_test_util.h"
#include "platform/ini_file.h"
#include "app/tavolux.h"
#include "displays/window_layout.h"
#include "app/settings_table.h"
#include "app/startup.h"

namespace fs = std::filesystem;

// Messages as the operator would read them.
class MessageUi : public OperatorUi {
 public:
  // Records each message and answers true, so start-up never waits on an operator.
  bool ShowMessage(const std::string& text) override {
    told.push_back(text);
    return true;
  }
  std::vector<std::string> told;
};

class SettingsStoreTest : public WorkingFolderTest {
 protected:
  MessageUi ui_;
  // The lines of Resolution.ini as they are on disk now, split by the shared text helper, for
  // checks of order and position.
  std::vector<std::string> Lines() { return textfile::splitLines(Read(dir_ / "Resolution.ini")); }
  // Linear search for an exact line. It returns the first match, or npos when the line is absent,
  // and tests compare against npos before indexing with the result.
  static std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return i;
    return std::string::npos;
  }
};

TEST_F(SettingsStoreTest, MissingFileGivesDefaultsAndTheWriterOrder) {
  // No Resolution.ini is written, so every value here comes from the defaults.
  Tavolux main(dir_, ui_);
  StartUp(main);
  EXPECT_EQ(main.Form.Positions.SLeft.value, 801);
  EXPECT_EQ(main.Form.Styles.spectatorFont.size, 18);
  EXPECT_TRUE(main.Form.Styles.spectatorFont.bold);
  EXPECT_EQ(main.Form.DisplayFile.text, (dir_ / "Standing.txt").string());
  EXPECT_TRUE(main.Form.UseCountryMode.checked);
  EXPECT_EQ(main.Form.Judge[10].text, "CAN");

  // A null error pointer means no error text is wanted.
  ASSERT_TRUE(WriteSettings(main, nullptr));
  std::vector<std::string> lines = Lines();
  // Only relative order is checked: each line must appear at an index no lower than the one before
  // it, and other lines may sit in between.
  std::vector<std::string> order = {"[Sponsor]",    "SponsorMode=1", "Update=0",     "[Heading]",
                                    "Line4=Quorvane (QVN) Inc.",      "[Settings]",  "MainLeft=20",
                                    "SLeft=801",    "CWidth=800",    "VideoLeft=0",  "CountHeight=600",
                                    "BColor=8454143", "FName=Arial", "Output=False", "Sync=",
                                    "ResMode=0",    "FBold=1",       "SponsorFile2=", "Language=0",
                                    "CountryMode=True", "ShowLiveAB=0", "[Web]",      "Host=",
                                    "[Promo]",      "Line1=",        "[Competitors]", "[Phase]",
                                    "Current=",     "[Judges]",      "Manual=0",     "JD11=CAN",
                                    "[Synchro]",    "Line1=Options | Edit | Event Title", "Label4=Judges Scores",
                                    "AutoResults=False"};
  // at starts at 0 and moves to each found index, so a line found only before its predecessor
  // fails EXPECT_GE. A line repeated in the file is judged by its first occurrence.
  std::size_t at = 0;
  for (const std::string& line : order) {
    std::size_t i = IndexOf(lines, line);
    ASSERT_NE(i, std::string::npos) << line;
    EXPECT_GE(i, at) << line << " out of order";
    at = i;
  }
}

TEST_F(SettingsStoreTest, RoundTripKeepsValuesAndDropsRunTimeSections) {
  // Mixes keys that are kept, keys overridden at start-up (CWidth, SponsorMode), and the run-time
  // sections General and Sponsors that the rewrite must drop.
  Write("Resolution.ini",
        "[Settings]\r\nSLeft=1920\r\nCWidth=300\r\nFName=Verdana\r\nFBold=0\r\nFColor=65280\r\nResMode=1\r\n"
        "Output=True\r\nLanguage=2\r\nLastpage=7\r\nCountryMode=False\r\nSponsorFile2=x.bmp\r\nTimeZone=2\r\n"
        "[Sponsor]\r\nSponsorMode=4\r\nUpdateSponsor=3\r\n[General]\r\nMessage=hello\r\n"
        "[Sponsors]\r\nCount=2\r\n[Judges]\r\nManual=1\r\nJD3=FRA\r\n[Heading]\r\nLine1=Worlds\r\n");
  Tavolux main(dir_, ui_);
  StartUp(main);
  EXPECT_EQ(main.Form.Positions.SLeft.value, 1920);
  EXPECT_EQ(main.Form.Positions.CWidth.value, 800);  // always 800 x 600
  EXPECT_FALSE(main.Form.Styles.spectatorFont.bold);
  EXPECT_EQ(main.State.ResMode, SportMode::Synchro);
  EXPECT_TRUE(main.Form.CreateStandingstxt1.checked);
  EXPECT_EQ(main.State.Language, 2);
  EXPECT_EQ(main.Form.OutputControl.index, SpectatorTab);  // synchro opens on "Spectator", whatever is stored
  EXPECT_FALSE(main.Form.UseCountryMode.checked);
  EXPECT_TRUE(main.Form.Judge[2].enabled);
  EXPECT_EQ(main.Form.Judge[2].text, "FRA");

  // An event status written during the run survives the rewrite.
  IniFile(dir_ / "Resolution.ini").writeString("Phase", "F3af", "p");
  // With italic also set, FBold is stored as 0 even though bold is on.
  main.Form.Styles.spectatorFont.italic = true;  // bold plus italic is not "bold"
  main.Form.Styles.spectatorFont.bold = true;
  ASSERT_TRUE(WriteSettings(main, nullptr));
  IniFile ini(dir_ / "Resolution.ini");
  EXPECT_EQ(ini.readString("Settings", "SLeft", ""), "1920");
  EXPECT_EQ(ini.readString("Settings", "CWidth", ""), "800");
  EXPECT_EQ(ini.readString("Settings", "FName", ""), "Verdana");
  EXPECT_EQ(ini.readString("Settings", "FBold", ""), "0");
  EXPECT_EQ(ini.readString("Settings", "FColor", ""), "65280");
  // The "?" default tells an empty stored value apart from a missing key.
  EXPECT_EQ(ini.readString("Settings", "SponsorFile2", "?"), "");
  EXPECT_EQ(ini.readString("Settings", "TimeZone", ""), "2");
  EXPECT_EQ(ini.readString("Sponsor", "SponsorMode", ""), "1");  // forced at start-up
  EXPECT_EQ(ini.readString("Sponsor", "Update", ""), "0");  // the tab the run ended on
  EXPECT_FALSE(ini.valueExists("Sponsor", "UpdateSponsor"));
  EXPECT_FALSE(ini.sectionExists("General"));
  EXPECT_FALSE(ini.sectionExists("Sponsors"));
  EXPECT_EQ(ini.readString("Phase", "F3af", ""), "p");
  EXPECT_EQ(ini.readString("Heading", "Line1", ""), "Worlds");
  EXPECT_EQ(ini.readString("Judges", "JD3", ""), "FRA");
}

TEST_F(SettingsStoreTest, TheStoredTabOpensUnlessTheSportHidesIt) {
  // Each case stores a sport as ResMode and a last tab, and gives the tab that must open. A tab
  // the sport hides falls back to SpectatorTab; for example ResMode 1 with ScoreboardTab opens
  // SpectatorTab.
  struct Case {
    const char* sport;
    int stored, opened;
  } cases[] = {{"0", FinalsTab, FinalsTab}, {"0", ScoreboardTab, ScoreboardTab}, {"1", ScoreboardTab, SpectatorTab},
               {"2", FinalsTab, SpectatorTab}, {"2", CountdownTab, CountdownTab}};
  for (const auto& c : cases) {
    Write("Resolution.ini", std::string("[Settings]\r\nResMode=") + c.sport + "\r\nLastpage=" + std::to_string(c.stored) + "\r\n");
    Tavolux main(dir_, ui_);
    StartUp(main);
    EXPECT_EQ(main.Form.OutputControl.index, c.opened) << c.sport << " " << c.stored;
  }
}

TEST_F(SettingsStoreTest, BadValuesFallBackToDefaults) {
  // Values that are unparsable, negative, too large for the type or out of range. Each leaves its
  // default, except SWidth, which ends at the spin's maximum, and ResMode 7, which gives Diving.
  Write("Resolution.ini",
        "[Settings]\r\nSLeft=abc\r\nFSize=-4\r\nBColor=99999999999\r\nFColor=-16777201\r\nResMode=7\r\n"
        "Language=9\r\nLastpage=x\r\nSWidth=999999\r\n");
  Tavolux main(dir_, ui_);
  StartUp(main);
  EXPECT_EQ(main.Form.Positions.SLeft.value, 801);
  EXPECT_EQ(main.Form.Positions.SWidth.value, main.Form.Positions.SWidth.maxValue);
  EXPECT_EQ(main.Form.Styles.spectatorFont.size, 18);
  EXPECT_EQ(main.Form.Styles.spectatorColor, kLightYellow);
  EXPECT_EQ(main.Form.Styles.spectatorFont.color, 255);
  EXPECT_EQ(main.State.ResMode, SportMode::Diving);
  EXPECT_EQ(main.State.Language, 0);
  EXPECT_EQ(main.Form.OutputControl.index, 0);
}

// A window side up to 16384 pixels is taken; beyond it, and a position beyond
// its range, is refused as any out-of-range value, and the value stays.
TEST_F(SettingsStoreTest, WindowSidesOver16384AreRefusedLikeOtherOutOfRangeValues) {
  Tavolux main(dir_, ui_);
  StartUp(main);
  // Each case sets one key by name and gives the error text expected and the control whose value
  // is checked afterwards. SetSettingsKey returns true even when it refuses the value; the refusal
  // shows only in error.
  struct Case {
    const char* key;
    const char* value;
    const char* error;
    const SpinEdit& spin;
    int expected;
  };
  const WindowPositions& p = main.Form.Positions;
  // The cases run in order on one instance. 16384 is taken, then 16385 is refused and SWidth keeps
  // the 16384 of the case before. VideoHeight keeps its 768 default, and SLeft keeps 801 through
  // both refusals.
  const Case cases[] = {
      {"SWidth", "16384", "", p.SWidth, 16384},
      {"SWidth", "16385", "SWidth: out of range", p.SWidth, 16384},
      {"VideoHeight", "100000", "VideoHeight: out of range", p.VideoHeight, 768},
      {"NumWidth", "11520", "", p.NumWidth, 11520},
      {"SLeft", "10001", "SLeft: out of range", p.SLeft, 801},
      {"FSize", "-4", "FSize: out of range", p.SLeft, 801},
  };
  for (const Case& c : cases) {
    // error is fresh for each case, so a case expecting "" sees only its own outcome.
    std::string error;
    EXPECT_TRUE(SetSettingsKey(main, c.key, c.value, &error));
    EXPECT_EQ(error, c.error) << c.key << "=" << c.value;
    EXPECT_EQ(c.spin.value, c.expected) << c.key << "=" << c.value;
  }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReplacedIsKeptWhole) {
  Write("Resolution.ini", "[Settings]\r\nSLeft=5\r\n");
  Tavolux main(dir_, ui_);
  StartUp(main);
  main.Form.Positions.SLeft.value = 6;
  ::chmod(dir_.c_str(), 0555);  // nothing new can be made in the folder
  std::string error;
  bool saved = WriteSettings(main, &error);
  ::chmod(dir_.c_str(), 0755);
  // Root ignores folder permissions, so failure is required only for other users. The old content
  // is checked whenever the save did fail.
  if (::geteuid() != 0) {
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.empty());
  }
  if (!saved) {
    EXPECT_EQ(Read(dir_ / "Resolution.ini"), "[Settings]\r\nSLeft=5\r\n");
  }

  // A folder where the file should be: the rewrite fails, the program goes on.
  fs::remove(dir_ / "Resolution.ini");
  // With a directory at the file's path, the rewrite returns false and leaves the directory in
  // place.
  fs::create_directory(dir_ / "Resolution.ini");
  EXPECT_FALSE(WriteSettings(main, &error));
  EXPECT_TRUE(fs::is_directory(dir_ / "Resolution.ini"));
}

TEST_F(SettingsStoreTest, StartUpClearsTheTemporaryFilesOfAKilledWrite) {
  // Two hidden temporary names in the form a killed write leaves, one unrelated .tmp file and a
  // real settings file. All four get the same Stamp(…, 0), so only the name decides what is
  // removed.
  for (const char* name : {".Resolution.ini.1804289383.tmp", ".Scb.ini.846930886.tmp", "notes.tmp", "Resolution.ini"})
    Stamp(Write(name, "[Settings]\r\nSLeft=5\r\n"), 0);
  Tavolux main(dir_, ui_);
  StartUp(main);
  // The hidden temporaries are cleared, notes.tmp is kept, and Resolution.ini is still read,
  // giving SLeft 5.
  EXPECT_FALSE(fs::exists(dir_ / ".Resolution.ini.1804289383.tmp"));
  EXPECT_FALSE(fs::exists(dir_ / ".Scb.ini.846930886.tmp"));
  EXPECT_TRUE(fs::exists(dir_ / "notes.tmp"));
  EXPECT_EQ(main.Form.Positions.SLeft.value, 5);
}

TEST_F(SettingsStoreTest, RestoreDefaultsActsOnTheActiveTab) {
  Tavolux main(dir_, ui_);
  StartUp(main);
  main.Form.Positions.SLeft.value = 5;
  main.Form.Positions.CLeft.value = 7;
  main.Form.Styles.spectatorColor = 0;
  // On the commentator tab, CLeft and the commentator colour return to their defaults while SLeft
  // keeps 5.
  main.Form.OutputControl.index = CommentatorTab;
  RestoreDefaults(main);
  EXPECT_EQ(main.Form.Positions.CLeft.value, 0);
  EXPECT_EQ(main.Form.Styles.commentatorColor, clWhite);
  EXPECT_EQ(main.Form.Positions.SLeft.value, 5);
  // On the number board tab the spectator fields are reset, with font size 48 rather than the 18
  // given at start-up.
  main.Form.OutputControl.index = NumberBoardTab;
  RestoreDefaults(main);
  EXPECT_EQ(main.Form.Positions.SLeft.value, 801);
  EXPECT_EQ(main.Form.Styles.spectatorFont.size, 48);
  main.Form.OutputControl.index = CountdownTab;
  main.Form.Positions.SLeft.value = 3;
  // A non-zero LastFileAge shows the layout refresh. Here the countdown tab leaves SLeft at 3 but
  // still clears LastFileAge.
  main.Poll.LastFileAge = 42;
  RestoreDefaults(main);
  EXPECT_EQ(main.Form.Positions.SLeft.value, 3);
  EXPECT_EQ(main.Poll.LastFileAge, 0);  // a tab without defaults still gets the layout refresh
}

TEST_F(SettingsStoreTest, RemoteLocationsThatAreGoneAreCleared) {
  // One location points into a folder that does not exist; the other points to an existing file.
  fs::path there = Write("remote.ini", "[Sponsor]\r\n");
  Write("Resolution.ini", "[Sponsor]\r\nRemoteLocation=" + (dir_ / "gone" / "Resolution.ini").string() +
                              "\r\nRemoteLocation2=" + there.string() + "\r\n");
  Tavolux main(dir_, ui_);
  StartUp(main);
  // The location whose folder is gone is blanked at start-up and written back blank, while the
  // existing one is kept as it was.
  EXPECT_EQ(main.Remote.RemoteLocations[0], "");
  EXPECT_EQ(main.Remote.RemoteLocations[1], there.string());
  ASSERT_TRUE(WriteSettings(main, nullptr));
  IniFile ini(dir_ / "Resolution.ini");
  EXPECT_EQ(ini.readString("Sponsor", "RemoteLocation", "?"), "");
  EXPECT_EQ(ini.readString("Sponsor", "RemoteLocation2", "?"), there.string());
}

TEST_F(SettingsStoreTest, PartsThatFailAtStartUpAreReportedAndTheRestGoesOn) {
  Tavolux main(dir_, ui_);
  // Both handlers set their out flag to false, so creating the video window and binding the device
  // library both fail.
  QObject::connect(&main, &Tavolux::createVideoWindow, [](bool& created) { created = false; });
  QObject::connect(&main, &Tavolux::bindDeviceLibrary, [](bool& bound) { bound = false; });
  StartUp(main);
  // Each failure gives exactly one message, in this order, and start-up still completes.
  EXPECT_EQ(ui_.told, (std::vector<std::string>{"Could not load video screen\rInstall the latest Windows Media Player",
                                            "Could not load the VX320 Sports Timer."}));
  EXPECT_FALSE(main.State.VideoScreenAvailable);
  EXPECT_TRUE(main.StartupDone);
  ASSERT_TRUE(WriteSettings(main, nullptr));
  // With no video screen, VideoLeft is not written at all.
  EXPECT_FALSE(IniFile(dir_ / "Resolution.ini").valueExists("Settings", "VideoLeft"));
}

TEST_F(SettingsStoreTest, JudgeBoxesHoldTheCountryFileAndRefuseOtherCodes) {
  // LineHeads holds the first three characters of each non-empty line, the heading line included:
  // "Cou", "CAN", "ESP".
  Write("CountryNames.WLB", "Country names\r\nCAN - Canada\r\nESP - Spain\r\n\r\n");
  Write("Resolution.ini", "[Judges]\r\nJD1=ESP\r\nJD2=XYZ\r\n");
  Tavolux main(dir_, ui_);
  StartUp(main);
  EXPECT_EQ(main.Countries.LineHeads, (std::vector<std::string>{"Cou", "CAN", "ESP"}));
  EXPECT_EQ(main.Form.Judge[0].text, "ESP");
  // XYZ is not in the country list, so the box falls back to its first item. Judge 3 has nothing
  // stored and gets CAN.
  EXPECT_EQ(main.Form.Judge[1].text, "Judge2");  // not a choice: the box's first item
  EXPECT_EQ(main.Form.Judge[2].text, "CAN");

  // Without a country file the stored codes stay as they are.
  fs::remove(dir_ / "CountryNames.WLB");
  // A second instance on the same folder, now without the country file, keeps the stored XYZ.
  Tavolux bare(dir_, ui_);
  StartUp(bare);
  EXPECT_EQ(bare.Form.Judge[1].text, "XYZ");
}

TEST_F(SettingsStoreTest, TheWebHostIsTheFtpHostOfUploadIniAndNeverReadBack) {
  // The stale Host in Resolution.ini must not win over the FTP host from Upload.ini.
  Write("Resolution.ini", "[Web]\r\nHost=stale.example\r\n");
  Write("Upload.ini", "[Upload]\r\nHost=ftp.venue.test\r\nPassword=s3cret\r\n");
  Tavolux main(dir_, ui_);
  StartUp(main);
  EXPECT_EQ(main.Upload->Settings().Host, "ftp.venue.test");
  ASSERT_TRUE(WriteSettings(main, nullptr));
  std::vector<std::string> lines = Lines();
  std::size_t web = IndexOf(lines, "[Web]");
  ASSERT_NE(web, std::string::npos);
  // The host line comes right after [Web], and the Upload.ini password is nowhere in
  // Resolution.ini.
  EXPECT_EQ(lines[web + 1], "Host=ftp.venue.test");
  EXPECT_EQ(Read(dir_ / "Resolution.ini").find("s3cret"), std::string::npos);
}

// "QVN RKT Location" is an operator control: set for the run by name, used at
// once, and stored at shutdown as the control holds it.
TEST_F(SettingsStoreTest, TheMeetManagerLocationIsSetLikeTheOtherControls) {
  // The folder searched for exports is the parent of the stored or set path plus Exports/pdf, or
  // the working folder when no path is given. For example, /venue/qvn/new.exe gives
  // /venue/qvn/Exports/pdf.
  struct Case {
    std::string stored;  // in the file before start-up; "" none
    std::string set;     // --set value; "" keeps the stored one
    std::string used;    // the program's folder the exports are looked for in
    std::string written;
  } cases[] = {
      // No Windows path assumed: the exports are looked for in the working folder.
      {"", "", dir_.string(), ""},
      {"/meet/rkt/old.exe", "", "/meet/rkt", "/meet/rkt/old.exe"},
      {"/meet/rkt/old.exe", "/venue/qvn/new.exe", "/venue/qvn", "/venue/qvn/new.exe"},
      {"", "/venue/qvn/new.exe", "/venue/qvn", "/venue/qvn/new.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored + " | " + c.set);
    // The file is rewritten for each case, so every instance starts from this case's stored value
    // alone.
    Write("Resolution.ini", c.stored.empty() ? "[Settings]\r\n" : "[Settings]\r\nQVNRKTFile=" + c.stored + "\r\n");
    Tavolux main(dir_, ui_);
    StartUp(main);
    if (!c.set.empty()) {
      // SetByName returns "" when the key is accepted.
      EXPECT_EQ(SetByName(main, "QVNRKTFile=" + c.set), "");
    }
    EXPECT_EQ(main.Events.ExportFolder(), fs::path(c.used) / "Exports" / "pdf");
    ASSERT_TRUE(WriteSettings(main, nullptr));
    EXPECT_EQ(IniFile(dir_ / "Resolution.ini").readString("Settings", "QVNRKTFile", "<none>"), c.written);
  }
}

TEST_F(SettingsStoreTest, ScreenChoicesHaveASectionOfTheirOwn) {
  // An old file without the section: every window as typed, as before.
  Write("Resolution.ini", "[Settings]\r\nSLeft=1920\r\n");
  {
    Tavolux main(dir_, ui_);
    StartUp(main);
    // Every slot reads back with no screen, not full screen and not scaled.
    for (const ScreenChoice& c : main.Displays.Screens.choices) {
      EXPECT_EQ(c.screen, "");
      EXPECT_FALSE(c.fullScreen);
      EXPECT_FALSE(c.scaled);
    }
    ASSERT_TRUE(WriteSettings(main, nullptr));
    // When every choice is empty, WriteSettings leaves out the [Screens] section.
    EXPECT_EQ(IndexOf(Lines(), "[Screens]"), std::string::npos);  // no choice, no section
    // Choice returns a reference, so assigning screen, full screen and scale here changes what the
    // next WriteSettings stores.
    main.Displays.Screens.Choice(ScreenSlot::Spectator) = {"HDMI-2", true, true};
    main.Displays.Screens.Choice(ScreenSlot::Video) = {"PROJ", false, true};
    ASSERT_TRUE(WriteSettings(main, nullptr));
  }
  std::vector<std::string> lines = Lines();
  std::size_t section = IndexOf(lines, "[Screens]");
  ASSERT_NE(section, std::string::npos);
  // The spectator keys come first after the header, with flags written as 1. Slots left empty
  // still get their keys, such as an empty NumberBoardScreen.
  EXPECT_EQ(lines[section + 1], "SpectatorScreen=HDMI-2");
  EXPECT_EQ(lines[section + 2], "SpectatorFullScreen=1");
  EXPECT_EQ(lines[section + 3], "SpectatorScale=1");
  EXPECT_NE(IndexOf(lines, "NumberBoardScreen="), std::string::npos);
  EXPECT_NE(IndexOf(lines, "VideoScale=1"), std::string::npos);

  // A fresh instance reads the section back and keeps the [Settings] values beside it.
  Tavolux again(dir_, ui_);
  StartUp(again);
  const ScreenChoice& spectator = again.Displays.Screens.Choice(ScreenSlot::Spectator);
  EXPECT_EQ(spectator.screen, "HDMI-2");
  EXPECT_TRUE(spectator.fullScreen);
  EXPECT_TRUE(spectator.scaled);
  EXPECT_EQ(again.Displays.Screens.Choice(ScreenSlot::Video).screen, "PROJ");
  EXPECT_EQ(again.Form.Positions.SLeft.value, 1920);

  // --set reaches them by their keys.
  std::string error;
  EXPECT_TRUE(SetSettingsKey(again, "CountdownScreen", "HALL", &error));
  // Keys match regardless of case, as the lowercase name shows.
  EXPECT_TRUE(SetSettingsKey(again, "countdownfullscreen", "1", &error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(again.Displays.Screens.Choice(ScreenSlot::Countdown).screen, "HALL");
  EXPECT_TRUE(again.Displays.Screens.Choice(ScreenSlot::Countdown).fullScreen);
  // A scale value that is not a flag still returns true, but it fills error and leaves scaled
  // false.
  EXPECT_TRUE(SetSettingsKey(again, "CountdownScale", "sometimes", &error));
  EXPECT_NE(error, "");
  EXPECT_FALSE(again.Displays.Screens.Choice(ScreenSlot::Countdown).scaled);
}
