#include "web/upload_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/app_test_util.h"

namespace fs = std::filesystem;

namespace {

class UploadSettingsTest : public WorkingFolderTest {
 protected:
  unsigned Mode() const {
    struct stat st {};
    ::stat((dir_ / "Upload.ini").c_str(), &st);
    return st.st_mode & 0777;
  }
};

}  // namespace

TEST_F(UploadSettingsTest, AMissingFileIsCreatedForItsOwnerOnlyWithEveryKey) {
  const UploadSettings s = LoadUploadSettings(dir_);
  EXPECT_EQ(s.Port, 21);
  EXPECT_TRUE(s.Passive);
  EXPECT_FALSE(s.FTPS);
  EXPECT_TRUE(s.Host.empty());
  EXPECT_EQ(Mode(), 0600u);
  EXPECT_EQ(Read(dir_ / "Upload.ini"),
            "[Upload]\r\nHost=\r\nPort=21\r\nUser=\r\nPassword=\r\nWebHost=\r\nAlternateHost=\r\n"
            "DomainFolder=\r\nFTPS=False\r\nPassive=True\r\nTrustedFingerprint=\r\nStyleHost=\r\nFontHost=\r\nBiographyHost=\r\nHomePage=\r\n");
}

TEST_F(UploadSettingsTest, ValuesReadBackAndAFileOthersCouldReadIsNarrowed) {
  Write("Upload.ini",
        "[Upload]\r\nHost=ftp.venue.test\r\nPort=2121\r\nUser=judge\r\nPassword=s3cret\r\nWebHost=live.venue.test\r\n"
        "AlternateHost=alt.venue.test\r\nDomainFolder=venue.test\r\nFTPS=True\r\nPassive=False\r\n"
        "TrustedFingerprint=sha256//abc=\r\n");
  fs::permissions(dir_ / "Upload.ini", fs::perms(0644));
  UploadSettings s = LoadUploadSettings(dir_);
  EXPECT_EQ(Mode(), 0600u);
  EXPECT_EQ(s.Host, "ftp.venue.test");
  EXPECT_EQ(s.Port, 2121);
  EXPECT_EQ(s.User, "judge");
  EXPECT_EQ(s.Password, "s3cret");
  EXPECT_EQ(s.WebHost, "live.venue.test");
  EXPECT_EQ(s.AlternateHost, "alt.venue.test");
  EXPECT_EQ(s.DomainFolder, "venue.test");
  EXPECT_TRUE(s.FTPS);
  EXPECT_FALSE(s.Passive);
  const FtpOptions o = s.ftpOptions();
  EXPECT_EQ(o.pinnedPublicKey, "sha256//abc=");
  EXPECT_EQ(o.port, 2121);

  s.Password = "changed";
  ASSERT_TRUE(SaveUploadSettings(dir_, s));
  EXPECT_EQ(Mode(), 0600u);
  EXPECT_EQ(LoadUploadSettings(dir_).Password, "changed");
  EXPECT_EQ(LoadUploadSettings(dir_).Host, "ftp.venue.test");
}

TEST_F(UploadSettingsTest, NonsenseValuesFallBackToDefaults) {
  struct Case {
    const char* port;
    const char* ftps;
    const char* passive;
  };
  const Case cases[] = {{"abc", "maybe", ""}, {"0", "", "perhaps"}, {"70000", "no", "yes"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    Write("Upload.ini", std::string("[Upload]\r\nHost=h\r\nPort=") + c.port + "\r\nFTPS=" + c.ftps +
                            "\r\nPassive=" + c.passive + "\r\n");
    const UploadSettings s = LoadUploadSettings(dir_);
    EXPECT_EQ(s.Port, 21);
    EXPECT_FALSE(s.FTPS);
    EXPECT_TRUE(s.Passive);
    EXPECT_EQ(s.Host, "h");
  }
}
