/*
 * Exercises IniFile and IniWriter against real files in a separate temporary folder for each test.
 * Reads match section and key names regardless of case and fall back to the caller's default.
 * Single-key writes edit the file in place and keep every other line, while IniWriter::save
 * replaces the whole file atomically. Each test writes raw CRLF bytes with textfile::writeAtomic,
 * opens an IniFile on them, and checks either the values read or the exact bytes on disk. Line
 * breaks inside names and values are dropped on both write paths, and the failure tests rely on
 * file modes and a killed child process.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/text_file.h"

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so parallel test processes and
    // successive tests never share files; anything left over from an earlier run is removed first.
    dir_ = fs::temp_directory_path() / ("ini_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "Resolution.ini";
  }
  void TearDown() override {
    // Owner permissions on the folder are added back before removal, so remove_all can still
    // delete its entries if a test narrowed them.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  // ASSERT_TRUE inside a void helper returns only from the helper; the calling test goes on
  // running but is marked failed.
  void write(const std::string& bytes) { ASSERT_TRUE(textfile::writeAtomic(path_, bytes)); }
  // A missing or unreadable file reads as the marker "<missing>", so a comparison fails visibly
  // instead of matching an empty string.
  std::string bytes() { return textfile::readBytes(path_).value_or("<missing>"); }

  fs::path dir_, path_;
};

TEST_F(IniFileTest, ReadsWithoutCaseAndFallsBackToDefaults) {
  // Spaces around a value are trimmed ("2 " reads as 2) and surrounding double quotes are removed;
  // "12x" and an empty value are not integers, so readInteger returns the default for them.
  write("; comment\r\n[Settings]\r\nResMode = 2 \r\nDisplayFile=C:\\Meet\\Standing.txt\r\nQuoted=\"a b\"\r\n"
        "Bad=12x\r\nEmpty=\r\n[Other]\r\nResMode=9\r\n");
  IniFile ini(path_);
  EXPECT_EQ(ini.readInteger("SETTINGS", "resmode", 0), 2);
  EXPECT_EQ(ini.readString("settings", "DisplayFile", ""), "C:\\Meet\\Standing.txt");
  EXPECT_EQ(ini.readString("Settings", "Quoted", ""), "a b");
  EXPECT_EQ(ini.readString("Settings", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.readInteger("Settings", "Bad", 7), 7);
  EXPECT_EQ(ini.readInteger("Settings", "Empty", 5), 5);
  EXPECT_EQ(ini.readInteger("Nowhere", "ResMode", -1), -1);
  // The value 9 reads as true, not only 1.
  EXPECT_TRUE(ini.readBool("Other", "ResMode", false));
  // [Settings] holds five keys (ResMode, DisplayFile, Quoted, Bad, Empty); the comment line before
  // the section is not counted.
  EXPECT_EQ(ini.keyNames("settings").size(), 5u);
}

TEST_F(IniFileTest, SectionValuesInOnePassReadAsKeyByKeyLookups) {
  // [phase] is found as "Phase" and "PHASE", and the keys of the later [Phase] section are absent
  // from the expected list. Lines without '=' and a line with an empty key are skipped, while "E="
  // is kept with an empty value. f3AF, a case-different repeat of F3af, is still listed but reads
  // the first value.
  write("[Other]\r\nF1=x\r\n[phase]\r\n; a note\r\nF3af = Final Results \r\nCurrent=F3af\r\n\r\nq=\"a b\"\r\n"
        "f3AF=later\r\nno equals\r\n=orphan\r\nE=\r\n[Phase]\r\nSecond=1\r\n[Synchro]\r\nA=1\r\n");
  IniFile ini(path_);
  using Values = std::vector<std::pair<std::string, std::string>>;
  Values lookedUp;
  for (const std::string& key : ini.keyNames("Phase")) lookedUp.emplace_back(key, ini.readString("Phase", key, "?"));
  Values expected = {
      {"F3af", "Final Results"}, {"Current", "F3af"}, {"q", "a b"}, {"f3AF", "Final Results"}, {"E", ""}};
  EXPECT_EQ(lookedUp, expected);  // a key listed twice reads as its first value
  // sectionValues must return, in one pass, exactly the pairs that keyNames plus readString give
  // key by key, including the repeated key with its first value.
  EXPECT_EQ(ini.sectionValues("PHASE"), expected);
  EXPECT_TRUE(ini.sectionValues("Missing").empty());
}

TEST_F(IniFileTest, WritesOneKeyInPlaceAndKeepsEveryOtherLine) {
  write("; kept\r\n[Settings]\r\nResMode=0\r\nLanguage=1\r\n\r\n[Sponsor]\r\nUpdate=3\r\n");
  IniFile ini(path_);
  // The old line is rewritten using the caller's spelling, RESMODE. A new key goes after the last
  // key of its section, before the blank line, and a new section is appended at the end of the
  // file.
  ASSERT_TRUE(ini.writeInteger("settings", "RESMODE", 2));
  ASSERT_TRUE(ini.writeString("Settings", "New", "x"));
  ASSERT_TRUE(ini.writeString("Phase", "Count", "4"));
  EXPECT_EQ(bytes(),
            "; kept\r\n[Settings]\r\nRESMODE=2\r\nLanguage=1\r\nNew=x\r\n\r\n[Sponsor]\r\nUpdate=3\r\n"
            "[Phase]\r\nCount=4\r\n");
  // eraseSection drops the header and all its keys; the blank line before [Sponsor] stays because
  // it lies inside [Settings].
  ASSERT_TRUE(ini.eraseSection("SPONSOR"));
  EXPECT_EQ(bytes(), "; kept\r\n[Settings]\r\nRESMODE=2\r\nLanguage=1\r\nNew=x\r\n\r\n[Phase]\r\nCount=4\r\n");
  // A fresh IniFile proves the edit reached the disk, not just the first object's memory.
  IniFile again(path_);
  EXPECT_EQ(again.readInteger("Settings", "ResMode", 0), 2);
}

TEST_F(IniFileTest, LineBreaksInAValueNeverStartASection) {
  // Each kind of line break (CRLF, lone LF, lone CR) goes through both write paths:
  // IniWriter::value and IniFile::writeString.
  for (const char* evil : {"a\r\n[Evil]\r\nk=v", "a\n[Evil]\nk=v", "a\r[Evil]\rk=v"}) {
    IniWriter w;
    w.section("Settings");
    w.value("DisplayFile", evil);
    ASSERT_TRUE(w.save(path_));
    IniFile edited(path_);
    ASSERT_TRUE(edited.writeString("Settings", "Other", evil));
    IniFile ini(path_);
    EXPECT_EQ(ini.sectionNames(), std::vector<std::string>{"Settings"});
    EXPECT_EQ(ini.keyNames("Settings"), (std::vector<std::string>{"DisplayFile", "Other"}));
    // Breaks are removed rather than replaced, so the text joins up as "a[Evil]k=v" and stays a
    // single value.
    EXPECT_EQ(ini.readString("Settings", "DisplayFile", ""), "a[Evil]k=v");
    EXPECT_EQ(ini.readString("Settings", "Other", ""), "a[Evil]k=v");
  }
}

TEST_F(IniFileTest, LineBreaksInNamesAreDroppedToo) {
  IniWriter w;
  w.section("Sett\r\nings");
  w.value("Ke\ny", 1);
  ASSERT_TRUE(w.save(path_));
  IniFile ini(path_);
  // Break characters in names are dropped too, so "Pha\r\nse" writes [Phase] and "K\r\ney" finds
  // and replaces the existing Key.
  ASSERT_TRUE(ini.writeString("Pha\r\nse", "Cur\rrent", "x"));
  ASSERT_TRUE(ini.writeString("Settings", "K\r\ney", "2"));
  EXPECT_EQ(bytes(), "[Settings]\r\nKey=2\r\n[Phase]\r\nCurrent=x\r\n");
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedOnWrite) {
  IniFile ini(path_);
  // A missing file reads as empty, and the first write creates it holding only the new section and
  // key.
  EXPECT_EQ(ini.readString("A", "B", "d"), "d");
  ASSERT_TRUE(ini.writeString("A", "B", "c"));
  EXPECT_EQ(bytes(), "[A]\r\nB=c\r\n");
}

TEST_F(IniFileTest, WholeRewriteReplacesTheFileAtomically) {
  write("[Old]\r\nKey=1\r\n");
  IniWriter w;
  w.section("Settings");
  w.value("ResMode", 1);
  // A bool is written as 1.
  w.value("Output", true);
  w.value("DisplayFile", "x.txt");
  ASSERT_TRUE(w.save(path_));
  EXPECT_EQ(bytes(), "[Settings]\r\nResMode=1\r\nOutput=1\r\nDisplayFile=x.txt\r\n");
  // Nothing but the file itself is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(IniFileTest, FailedRewriteLeavesTheOldFileIntact) {
  // Root can replace even a read-only file, so when running as root an extra case checks that a
  // save into a folder path that does not exist fails and fills in the error text.
  if (::geteuid() == 0) {
    // Root ignores permissions on files; a folder that is not a folder still fails.
    IniWriter w;
    w.section("S");
    std::string error;
    EXPECT_FALSE(w.save(dir_ / "no" / "such" / "Resolution.ini", &error));
    EXPECT_FALSE(error.empty());
  }
  write("[Settings]\r\nResMode=1\r\n");
  ::chmod(path_.c_str(), 0444);
  IniWriter w;
  w.section("Settings");
  w.value("ResMode", 2);
  std::string error;
  // Root too: the file's own mode says read-only.
  EXPECT_FALSE(w.save(path_, &error));
  EXPECT_NE(error.find("Resolution.ini"), std::string::npos);
  EXPECT_EQ(bytes(), "[Settings]\r\nResMode=1\r\n");
}

TEST_F(IniFileTest, CrashMidwayKeepsTheOldFile) {
  write("[Settings]\r\nResMode=1\r\n");
  // A writer that died before its rename leaves only a stray temporary file.
  {
    // A forked child writes 100000 keys and is killed about 2 ms later, usually in the middle of
    // its save; the parent then checks what is on disk.
    pid_t child = ::fork();
    if (child == 0) {
      IniWriter w;
      w.section("Settings");
      for (int i = 0; i < 100000; ++i) w.value("Key" + std::to_string(i), i);
      w.save(path_);
      ::_exit(0);
    }
    ::usleep(2000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  std::string now = bytes();
  // Either the old file or the complete new one; never a mixture.
  bool old = now == "[Settings]\r\nResMode=1\r\n";
  // A complete new file is over 100000 bytes long and ends with the last key, Key99999.
  bool complete = now.size() > 100000 && now.ends_with("Key99999=99999\r\n");
  EXPECT_TRUE(old || complete) << now.substr(0, 80);
}
