/*
 * Checks how the upload settings are loaded from and saved to Upload.ini in the test's working
 * folder. It covers a missing file being written with every key and default values, values read
 * back and saved again, and nonsense values falling back to defaults. It also checks that the file
 * is narrowed to owner read and write whatever mode it had, and how the Protocol key reaches the
 * client options. Mode() reads the file's permission bits after each load or save, so every mode
 * check follows a LoadUploadSettings or SaveUploadSettings call.
 */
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
  // Returns only the permission bits of Upload.ini. The stat buffer starts zeroed, so if stat
  // fails the result is 0 and each mode check fails instead of reading leftover bits.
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
  EXPECT_EQ(s.Protocol, "FTP");
  EXPECT_TRUE(s.Host.empty());
  EXPECT_EQ(Mode(), 0600u);
  // The whole file is compared, so both the key order and the CRLF line endings are part of what
  // is checked, down to empty values such as Host=.
  EXPECT_EQ(Read(dir_ / "Upload.ini"),
            "[Upload]\r\nHost=\r\nPort=21\r\nUser=\r\nPassword=\r\nWebHost=\r\nAlternateHost=\r\n"
            "DomainFolder=\r\nProtocol=FTP\r\nKeyFile=\r\nHostKeySHA256=\r\nPassive=True\r\nTrustedFingerprint=\r\nStyleHost=\r\nFontHost=\r\nBiographyHost=\r\nHomePage=\r\n");
}

TEST_F(UploadSettingsTest, ValuesReadBackAndAFileOthersCouldReadIsNarrowed) {
  Write("Upload.ini",
        "[Upload]\r\nHost=ftp.venue.test\r\nPort=2121\r\nUser=judge\r\nPassword=s3cret\r\nWebHost=live.venue.test\r\n"
        "AlternateHost=alt.venue.test\r\nDomainFolder=venue.test\r\nFTPS=True\r\nPassive=False\r\n"
        "TrustedFingerprint=sha256//abc=\r\n");
  // 0644 lets group and others read the file; the load below must bring it back to 0600.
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
  EXPECT_EQ(s.Protocol, "FTPS");  // an old file's FTPS key
  EXPECT_FALSE(s.Passive);
  // The options come from the loaded fields: Protocol FTPS sets ftps, TrustedFingerprint becomes
  // pinnedPublicKey and Port becomes port.
  FtpOptions o = s.ftpOptions();
  EXPECT_TRUE(o.ftps);
  EXPECT_EQ(o.pinnedPublicKey, "sha256//abc=");
  EXPECT_EQ(o.port, 2121);

  // A save after an edit must keep the file at 0600 and round-trip both the edited value and the
  // unchanged ones.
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
  // Every case is invalid on every key: ports "abc", "0" and "70000" (the last is above 65535),
  // protocols "maybe", "" and "SCP", and passive values "", "perhaps" and "yes". Each must give
  // port 21, FTP and passive on, while Host=h is still read.
  const Case cases[] = {{"abc", "maybe", ""}, {"0", "", "perhaps"}, {"70000", "SCP", "yes"}};
  for (const Case& c : cases) {
    // A failure message names the port text, which tells the three cases apart.
    SCOPED_TRACE(c.port);
    Write("Upload.ini", std::string("[Upload]\r\nHost=h\r\nPort=") + c.port + "\r\nProtocol=" + c.ftps +
                            "\r\nPassive=" + c.passive + "\r\n");
    const UploadSettings s = LoadUploadSettings(dir_);
    EXPECT_EQ(s.Port, 21);
    EXPECT_EQ(s.Protocol, "FTP");
    EXPECT_TRUE(s.Passive);
    EXPECT_EQ(s.Host, "h");
  }
}

// The password stays with the owner whatever rights the file came with,
// also a file without write bits (opening it for writing would fail).
TEST_F(UploadSettingsTest, AnyExistingFileIsNarrowedToItsOwner) {
  // Modes 0444 and 0400 have no owner write bit, so the file still has to be narrowed to 0600 when
  // it cannot be opened for writing.
  for (unsigned mode : {0644u, 0444u, 0604u, 0400u}) {
    SCOPED_TRACE(mode);
    Write("Upload.ini", "[Upload]\r\nHost=ftp.venue.test\r\nPassword=s3cret\r\n");
    fs::permissions(dir_ / "Upload.ini", fs::perms(mode));
    EXPECT_EQ(LoadUploadSettings(dir_).Password, "s3cret");
    EXPECT_EQ(Mode(), 0600u);
  }
}

// The protocol key: SFTP with its key file and pinned host key, read back
// and handed to the client; Protocol wins over an old FTPS key.
TEST_F(UploadSettingsTest, TheProtocolKeyChoosesFtpFtpsOrSftp) {
  // Protocol is lower case here and an FTPS=True key is also present. The load must give "SFTP"
  // and report no FTPS.
  Write("Upload.ini",
        "[Upload]\r\nHost=h\r\nPort=22\r\nFTPS=True\r\nProtocol=sftp\r\nKeyFile=/home/op/.ssh/id_ed25519\r\n"
        "HostKeySHA256=SHA256:Fe4LhjN7YOZ4coEDFIxP8NzN/G0f1e4CJLemIlCSL1c\r\n");
  UploadSettings s = LoadUploadSettings(dir_);
  EXPECT_EQ(s.Protocol, "SFTP");
  const FtpOptions o = s.ftpOptions();
  EXPECT_TRUE(o.sftp);
  EXPECT_FALSE(o.ftps);
  EXPECT_EQ(o.keyFile, "/home/op/.ssh/id_ed25519");
  EXPECT_EQ(o.hostKeySha256, "SHA256:Fe4LhjN7YOZ4coEDFIxP8NzN/G0f1e4CJLemIlCSL1c");
  ASSERT_TRUE(SaveUploadSettings(dir_, s));
  EXPECT_EQ(LoadUploadSettings(dir_).HostKeySHA256, s.HostKeySHA256);

  // The field is found by its label prefix, since rfind with position 0 only matches at the start.
  std::vector<OperatorUi::Field> fields = UploadSettingsFields(s);
  for (auto& f : fields)
    if (f.label.rfind("Protocol", 0) == 0) f.value = "SCP";
  std::string error;
  // The form read must fail with the protocol message and leave the settings' Protocol as it was.
  EXPECT_FALSE(ReadUploadSettingsFields(fields, s, &error));
  EXPECT_NE(error.find("Protocol must be FTP, FTPS or SFTP"), std::string::npos) << error;
  EXPECT_EQ(s.Protocol, "SFTP");
}
