/*
 * Runs the upload client against real local servers started by the test helpers: a plain FTP
 * server rooted in a temporary folder, the same server with explicit TLS and a freshly made
 * self-signed certificate, and an SSH server for SFTP. Each test configures an FtpClient with
 * setOptions, connects it, and drives it through folder moves, whole-file puts and deletes. Status
 * texts are collected through onStatus. Errors must name the problem but never the password, and
 * failed commands must keep the session. A stopped server must leave the live file untouched, and
 * sessions open only for trusted or pinned keys.
 */
#include "platform/ftp_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_file.h"
#include "tests/support/app_test_util.h"
#include "tests/support/ftp_server.h"
#include "tests/support/sftp_server.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a server root and a local folder inside its working folder. The server starts
// only when a test calls StartServer, so a test can adjust serverOptions_ first.
class FtpClientTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    root_ = dir_ / "server";
    local_ = dir_ / "local";
    fs::create_directories(root_);
    fs::create_directories(local_);
  }

  void StartServer() {
    serverOptions_.root = root_;
    ASSERT_TRUE(server_.start(serverOptions_)) << "proftpd did not start";
    // Copying the port back into the options keeps ClientOptions valid across a stop and a later
    // StartServer in the reconnection tests.
    serverOptions_.port = server_.port();  // a restart comes back on the same port
  }

  // Builds client settings from the running server's port and the login the server was started
  // with. The 5-second connect and stall limits keep a hung server from holding up the suite.
  FtpOptions ClientOptions() const {
    FtpOptions o;
    o.host = "127.0.0.1";
    o.port = server_.port();
    o.user = serverOptions_.user;
    o.password = serverOptions_.password;
    o.connectTimeoutMs = 5000;
    o.stallTimeoutMs = 5000;
    return o;
  }

  fs::path root_, local_;
  FtpServerProcess::Options serverOptions_;
  FtpServerProcess server_;
};

}  // namespace

TEST_F(FtpClientTest, OneSessionWalksFoldersAndPutsAndDeletesFiles) {
  StartServer();
  FtpClient ftp;
  ftp.setOptions(ClientOptions());
  std::vector<std::string> statuses;
  // Every status text is collected in order and compared whole at the end.
  ftp.onStatus([&](FtpStatus, const std::string& text) { statuses.push_back(text); });

  std::string error, folder;
  ASSERT_TRUE(ftp.connect(&error)) << error;
  EXPECT_TRUE(ftp.connected());
  ASSERT_TRUE(ftp.printWorkingFolder(folder, &error)) << error;
  EXPECT_EQ(folder, "/");

  ASSERT_TRUE(ftp.makeFolder("diving", &error)) << error;
  ASSERT_TRUE(ftp.changeFolder("diving", &error)) << error;
  ASSERT_TRUE(ftp.makeFolder("Generic", &error)) << error;
  ASSERT_TRUE(ftp.changeFolder("Generic", &error)) << error;
  ASSERT_TRUE(ftp.printWorkingFolder(folder, &error)) << error;
  EXPECT_EQ(folder, "/diving/Generic");
  EXPECT_TRUE(fs::is_directory(root_ / "diving" / "Generic"));

  const fs::path page = local_ / "Results.html";
  ASSERT_TRUE(textfile::writeAtomic(page, "<html>first</html>\r\n"));
  ASSERT_TRUE(ftp.putFile(page.string(), "Results.html", false, &error)) << error;
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "Results.html"), "<html>first</html>\r\n");
  // A second put replaces the file whole and leaves no temporary behind.
  ASSERT_TRUE(textfile::writeAtomic(page, "<html>second</html>\r\n"));
  ASSERT_TRUE(ftp.putFile(page.string(), "Results.html", false, &error)) << error;
  EXPECT_EQ(Read(root_ / "diving" / "Generic" / "Results.html"), "<html>second</html>\r\n");
  // The .part name is where a put writes before the live name is replaced; after a successful put
  // it must be gone.
  EXPECT_FALSE(fs::exists(root_ / "diving" / "Generic" / "Results.html.part"));

  ASSERT_TRUE(ftp.upOneFolder(&error)) << error;
  ASSERT_TRUE(ftp.printWorkingFolder(folder, &error)) << error;
  EXPECT_EQ(folder, "/diving");
  ASSERT_TRUE(ftp.changeFolder("Generic", &error)) << error;
  ASSERT_TRUE(ftp.deleteFile("Results.html", &error)) << error;
  EXPECT_FALSE(fs::exists(root_ / "diving" / "Generic" / "Results.html"));

  // Only connect and the two puts produce statuses. Folder commands and the delete add none, and
  // each put ends with Transfer complete followed by Ready.
  EXPECT_EQ(statuses, (std::vector<std::string>{"Connecting to 127.0.0.1", "Connection established",
                                                "Starting FTP transfer", "Transfer complete", "Ready",
                                                "Starting FTP transfer", "Transfer complete", "Ready"}));
  ftp.disconnect();
  EXPECT_FALSE(ftp.connected());
}

TEST_F(FtpClientTest, BadInputGivesAClearErrorAndNeverTheSecret) {
  StartServer();
  struct Case {
    const char* name;
    bool wrongPassword, deadServer;
    const char* expect;
  };
  // Each case is checked for its expected phrase in the error, and for the absence of the
  // configured password in both the error and the statuses.
  const Case cases[] = {
      // The operator fixes it in the dialog, not by editing a file.
      {"wrong password", true, false, "refused: check the user name and password in Upload > Upload Settings"},
      {"dead server", false, true, "Couldn't connect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FtpOptions o = ClientOptions();
    if (c.wrongPassword) o.password = "not-the-secret";
    if (c.deadServer) o.port = 1;  // nothing listens there
    FtpClient ftp;
    ftp.setOptions(o);
    std::string reported;
    ftp.onStatus([&](FtpStatus, const std::string& text) { reported += text + "\n"; });
    std::string error;
    EXPECT_FALSE(ftp.connect(&error));
    EXPECT_FALSE(ftp.connected());
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    // The password searched for is the one actually configured, which in the wrong-password case
    // is the replacement.
    EXPECT_EQ(error.find(o.password), std::string::npos);
    EXPECT_EQ(reported.find(o.password), std::string::npos);
  }
}

TEST_F(FtpClientTest, AFailedCommandKeepsTheSessionWhereItStood) {
  StartServer();
  fs::create_directories(root_ / "trampoline");
  FtpClient ftp;
  ftp.setOptions(ClientOptions());
  std::string error, folder;
  ASSERT_TRUE(ftp.connect(&error)) << error;
  ASSERT_TRUE(ftp.changeFolder("trampoline", &error)) << error;

  // Three failures follow in turn: a missing remote folder, a local file that does not exist, and
  // a remote file that was never there.
  EXPECT_FALSE(ftp.changeFolder("no-such-folder", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ftp.putFile((local_ / "missing.html").string(), "missing.html", false, &error));
  // The put error names the missing local file so the operator can see which one it was.
  EXPECT_NE(error.find("missing.html"), std::string::npos);
  EXPECT_FALSE(ftp.deleteFile("never-there.xml", &error));

  // After all three failures the session is still open and still in /trampoline.
  EXPECT_TRUE(ftp.connected());
  ASSERT_TRUE(ftp.printWorkingFolder(folder, &error)) << error;
  EXPECT_EQ(folder, "/trampoline");
}

TEST_F(FtpClientTest, AServerThatGoesAwayIsReachedAgainByANewConnect) {
  StartServer();
  const fs::path page = local_ / "data.xml";
  ASSERT_TRUE(textfile::writeAtomic(page, "<x/>\r\n"));
  FtpClient ftp;
  ftp.setOptions(ClientOptions());
  bool sawDisconnect = false;
  // Once a Disconnected status is seen, the |= keeps the flag true.
  ftp.onStatus([&](FtpStatus s, const std::string&) { sawDisconnect |= s == FtpStatus::Disconnected; });
  std::string error;
  ASSERT_TRUE(ftp.connect(&error)) << error;

  // Stopping the server between commands makes the next put meet a dead connection.
  server_.stop();
  EXPECT_FALSE(ftp.putFile(page.string(), "data.xml", false, &error));
  EXPECT_FALSE(ftp.connected());
  EXPECT_TRUE(sawDisconnect);
  // Nothing reached the server, and the client stays disconnected until connect is called again.
  EXPECT_FALSE(fs::exists(root_ / "data.xml"));

  StartServer();
  ASSERT_TRUE(ftp.connect(&error)) << error;
  ASSERT_TRUE(ftp.putFile(page.string(), "data.xml", false, &error)) << error;
  EXPECT_EQ(Read(root_ / "data.xml"), "<x/>\r\n");
}

TEST_F(FtpClientTest, AServerStoppedMidTransferLeavesTheLiveFileAsItWas) {
  // The read limit is set only for the interrupted upload and cleared to 0 before the retry below.
  serverOptions_.readLimit = 64 * 1024;
  StartServer();
  ASSERT_TRUE(textfile::writeAtomic(root_ / "data.xml", "old\r\n"));
  const fs::path big = local_ / "data.xml";
  ASSERT_TRUE(textfile::writeAtomic(big, std::string(1024 * 1024, 'x')));
  FtpClient ftp;
  ftp.setOptions(ClientOptions());
  std::string error;
  ASSERT_TRUE(ftp.connect(&error)) << error;

  // The server goes away once part of the file has reached it.
  std::atomic<bool> done{false};
  // Waits until the .part file exists with some bytes (a size error or zero means not yet) and
  // then stops the server. The done flag ends the wait if the put returns first.
  std::thread killer([&] {
    std::error_code ec;
    while (!done && (fs::file_size(root_ / "data.xml.part", ec) == 0 || ec)) std::this_thread::yield();
    server_.stop();
  });
  EXPECT_FALSE(ftp.putFile(big.string(), "data.xml", false, &error));
  done = true;
  killer.join();
  // The live name still holds the old content because only the .part file was being written when
  // the server went away.
  EXPECT_EQ(Read(root_ / "data.xml"), "old\r\n");

  serverOptions_.readLimit = 0;
  StartServer();
  ASSERT_TRUE(ftp.connect(&error)) << error;
  ASSERT_TRUE(ftp.putFile(big.string(), "data.xml", false, &error)) << error;
  // After the restart the whole 1 MiB file reaches the live name.
  EXPECT_EQ(fs::file_size(root_ / "data.xml"), 1024u * 1024u);
}

namespace {
// Runs a shell pipeline of fixed text (no outside input) and returns its output.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}
}  // namespace

// The certificate decides the login over TLS: a chain the client trusts or
// the pinned key of a self-signed venue server opens the session; an unknown
// certificate or another key never gets the password sent.
TEST_F(FtpClientTest, ExplicitTlsLogsInOnlyToATrustedOrPinnedServer) {
  const fs::path key = dir_ / "key.pem", cert = dir_ / "cert.pem", both = dir_ / "server.pem";
  ASSERT_EQ(Output("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                   "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key.string() + "' -out '" +
                   cert.string() + "' 2>/dev/null && echo made"),
            "made");
  // The server reads its key and certificate from one combined file.
  textfile::writeAtomic(both, Read(key) + Read(cert));
  // The pin is sha256// followed by the base64 SHA-256 of the certificate's public key in DER
  // form.
  const std::string pin = "sha256//" + Output("openssl x509 -in '" + cert.string() +
                                              "' -pubkey -noout | openssl pkey -pubin -outform der | "
                                              "openssl dgst -sha256 -binary | base64");
  serverOptions_.certFile = both.string();
  StartServer();

  struct Case {
    const char* name;
    std::string caFile, pin;
    bool opens;
  };
  const Case cases[] = {
      {"trusted chain", cert.string(), "", true},
      {"pinned key", "", pin, true},
      {"unknown certificate", "", "", false},
      {"another key pinned", "", "sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", false},
  };
  {
    // A TLS library that cannot pin refuses; it never logs in unchecked.
    FtpOptions o = ClientOptions();
    o.ftps = true;
    o.pinnedPublicKey = pin;
    FtpClient ftp;
    ftp.setOptions(o);
    // The hook makes the client act as if its TLS library lacked pinning, with a pin configured.
    ftp.setPinningUnavailableForTest(true);
    std::string error;
    EXPECT_FALSE(ftp.connect(&error));
    EXPECT_NE(error.find("cannot check a pinned key"), std::string::npos) << error;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FtpOptions o = ClientOptions();
    o.ftps = true;
    o.caFile = c.caFile;
    o.pinnedPublicKey = c.pin;
    FtpClient ftp;
    ftp.setOptions(o);
    std::string error;
    EXPECT_EQ(ftp.connect(&error), c.opens) << error;
    // A refused case must point the operator at the TrustedFingerprint setting and must not carry
    // the password.
    if (!c.opens) {
      EXPECT_NE(error.find("TrustedFingerprint"), std::string::npos) << error;
      EXPECT_EQ(error.find(o.password), std::string::npos);
      continue;
    }
    // Folder commands travel on the protected control connection.
    ASSERT_TRUE(ftp.makeFolder("trampoline", &error)) << error;
    ASSERT_TRUE(ftp.changeFolder("trampoline", &error)) << error;
    std::string folder;
    ASSERT_TRUE(ftp.printWorkingFolder(folder, &error)) << error;
    EXPECT_EQ(folder, "/trampoline");
    ASSERT_TRUE(ftp.upOneFolder(&error)) << error;
    // The folder is removed on the server side so the next case can make it again.
    fs::remove(root_ / "trampoline");
  }
}

// Over FTPS the files themselves travel on protected data connections.
TEST_F(FtpClientTest, ExplicitTlsPutsFilesWhole) {
  const fs::path key = dir_ / "key.pem", cert = dir_ / "cert.pem", both = dir_ / "server.pem";
  ASSERT_EQ(Output("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                   "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key.string() + "' -out '" +
                   cert.string() + "' 2>/dev/null && echo made"),
            "made");
  textfile::writeAtomic(both, Read(key) + Read(cert));
  serverOptions_.certFile = both.string();
  fs::create_directories(root_ / "diving" / "Generic");
  StartServer();
  FtpOptions o = ClientOptions();
  o.ftps = true;
  o.caFile = cert.string();
  FtpClient ftp;
  ftp.setOptions(o);
  std::string error;
  ASSERT_TRUE(ftp.connect(&error)) << error;
  ASSERT_TRUE(ftp.changeFolder("diving/Generic", &error)) << error;
  const fs::path page = local_ / "Results.html";
  // A short page and a 200 KiB one are both checked for exact size and content.
  for (const std::string& text : {std::string("<p>first</p>"), std::string(200 * 1024, 'z')}) {
    ASSERT_TRUE(textfile::writeAtomic(page, text));
    ASSERT_TRUE(ftp.putFile(page.string(), "Results.html", false, &error)) << error;
    EXPECT_EQ(fs::file_size(root_ / "diving" / "Generic" / "Results.html"), text.size());
    // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing the whole 200 KiB text.
    EXPECT_TRUE(Read(root_ / "diving" / "Generic" / "Results.html") == text);
  }
  EXPECT_FALSE(fs::exists(root_ / "diving" / "Generic" / "Results.html.part"));
}

// A name with a line break would smuggle a second command to the server.
TEST_F(FtpClientTest, NamesWithLineBreaksAreRefusedBeforeSending) {
  StartServer();
  fs::create_directories(root_ / "live");
  ASSERT_TRUE(textfile::writeAtomic(root_ / "live" / "data.xml", "kept"));
  const fs::path page = local_ / "x.xml";
  ASSERT_TRUE(textfile::writeAtomic(page, "x"));
  FtpClient ftp;
  ftp.setOptions(ClientOptions());
  std::string error;
  ASSERT_TRUE(ftp.connect(&error)) << error;
  ASSERT_TRUE(ftp.changeFolder("live", &error)) << error;
  // Each name holds CR LF, LF or CR followed by a command to delete the live file.
  for (const std::string bad : {"a\r\nDELE data.xml", "a\nDELE data.xml", "a\rDELE data.xml"}) {
    EXPECT_FALSE(ftp.makeFolder(bad, &error));
    EXPECT_FALSE(ftp.deleteFile(bad, &error));
    EXPECT_FALSE(ftp.changeFolder(bad, &error));
    EXPECT_FALSE(ftp.putFile(page.string(), bad, false, &error));
    // Only the last call's error, from putFile, is inspected here.
    EXPECT_NE(error.find("line break"), std::string::npos) << error;
  }
  // The live file is unchanged and the session is still open, so no part of the bad names reached
  // the server.
  EXPECT_EQ(Read(root_ / "live" / "data.xml"), "kept");
  EXPECT_TRUE(ftp.connected());
}

namespace {

// Starts the SSH server in SetUp for every test. The options carry the client key, its passphrase
// in the password field, and the server's host key fingerprint as the pin.
class SftpClientTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    root_ = dir_ / "server";
    local_ = dir_ / "local";
    fs::create_directories(root_);
    fs::create_directories(local_);
    ASSERT_TRUE(server_.start(root_)) << "sshd did not start";
  }
  FtpOptions Options() const {
    FtpOptions o;
    o.sftp = true;
    o.host = "127.0.0.1";
    o.port = server_.port();
    o.user = server_.user();
    o.keyFile = server_.clientKey();
    o.password = SftpServerProcess::kPassphrase;
    o.hostKeySha256 = server_.fingerprint();
    o.connectTimeoutMs = 5000;
    o.stallTimeoutMs = 5000;
    return o;
  }
  fs::path root_, local_;
  SftpServerProcess server_;
};

}  // namespace

// The session works in the login folder as the FTP one does at its root:
// folders, whole-file puts (the server keeps existing names, so the old
// file goes right before the rename) and deletes.
TEST_F(SftpClientTest, OneSessionWalksFoldersAndPutsAndDeletesFiles) {
  FtpClient ftp;
  ftp.setOptions(Options());
  std::vector<std::string> statuses;
  ftp.onStatus([&](FtpStatus, const std::string& text) { statuses.push_back(text); });
  std::string error, folder;
  ASSERT_TRUE(ftp.connect(&error)) << error;
  ASSERT_TRUE(ftp.makeFolder("diving", &error)) << error;
  ASSERT_TRUE(ftp.changeFolder("diving", &error)) << error;
  ASSERT_TRUE(ftp.makeFolder("Generic", &error)) << error;
  ASSERT_TRUE(ftp.changeFolder("Generic", &error)) << error;
  ASSERT_TRUE(ftp.printWorkingFolder(folder, &error)) << error;
  EXPECT_EQ(folder, "/diving/Generic");
  EXPECT_FALSE(ftp.changeFolder("no-such-folder", &error));
  // A failed folder change does not end the SFTP session.
  EXPECT_TRUE(ftp.connected());

  const fs::path page = local_ / "Results.html";
  for (const std::string& text :
       {std::string("<p>first</p>"), std::string("<p>second</p>"), std::string(100 * 1024, 's')}) {
    ASSERT_TRUE(textfile::writeAtomic(page, text));
    ASSERT_TRUE(ftp.putFile(page.string(), "Results.html", false, &error)) << error;
    EXPECT_EQ(fs::file_size(root_ / "diving" / "Generic" / "Results.html"), text.size());
    EXPECT_TRUE(Read(root_ / "diving" / "Generic" / "Results.html") == text);
    EXPECT_FALSE(fs::exists(root_ / "diving" / "Generic" / "Results.html.part"));
  }
  // After repeated puts to the same name, the client has learnt that this server will not rename
  // onto an existing file.
  EXPECT_TRUE(ftp.renamesOverRefused());
  ASSERT_TRUE(ftp.upOneFolder(&error)) << error;
  ASSERT_TRUE(ftp.printWorkingFolder(folder, &error)) << error;
  EXPECT_EQ(folder, "/diving");
  ASSERT_TRUE(ftp.changeFolder("Generic", &error)) << error;
  ASSERT_TRUE(ftp.deleteFile("Results.html", &error)) << error;
  EXPECT_FALSE(fs::exists(root_ / "diving" / "Generic" / "Results.html"));
  // Each of the three successful puts reports Transfer complete once.
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Transfer complete"), 3);
  // Learnt once for the server: its settings read again keep it, another server starts afresh.
  ftp.setOptions(Options());
  EXPECT_TRUE(ftp.renamesOverRefused());
  FtpOptions other = Options();
  // A different port counts as another server, so what was learnt is dropped.
  other.port += 1;
  ftp.setOptions(other);
  EXPECT_FALSE(ftp.renamesOverRefused());
}

// An unknown host key, another host key, or a client key the server does
// not know: no session, and the first two say which fingerprint to pin.
TEST_F(SftpClientTest, OnlyThePinnedHostAndTheAuthorisedKeyOpenASession) {
  struct Case {
    const char* name;
    std::string pin, key;
    bool opens;
    const char* expect;
  };
  const Case cases[] = {
      {"pinned", server_.fingerprint(), server_.clientKey(), true, ""},
      {"pinned without prefix", server_.fingerprint().substr(7) + "=", server_.clientKey(), true, ""},
      {"nothing pinned", "", server_.clientKey(), false, "HostKeySHA256="},
      {"another host key", "SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", server_.clientKey(), false,
       "HostKeySHA256="},
      {"a key the server does not know", server_.fingerprint(), server_.otherKey(), false, "refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FtpOptions o = Options();
    o.hostKeySha256 = c.pin;
    o.keyFile = c.key;
    // With the unknown key the password field is emptied.
    if (c.key == server_.otherKey()) o.password.clear();
    FtpClient ftp;
    ftp.setOptions(o);
    std::string error;
    EXPECT_EQ(ftp.connect(&error), c.opens) << error;
    if (c.opens) continue;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    // For host key failures the message must also show the server's real fingerprint without its
    // SHA256: prefix, so it can be copied into the setting.
    if (std::string(c.expect) == "HostKeySHA256=") {
      EXPECT_NE(error.find(server_.fingerprint().substr(7)), std::string::npos) << error;
    }
    // The passphrase never appears in any refusal.
    EXPECT_EQ(error.find(SftpServerProcess::kPassphrase), std::string::npos);
  }
}

TEST_F(SftpClientTest, AKilledServerIsReachedAgainByANewConnect) {
  const fs::path page = local_ / "data.xml";
  ASSERT_TRUE(textfile::writeAtomic(page, "<x/>\r\n"));
  FtpClient ftp;
  ftp.setOptions(Options());
  std::string error;
  ASSERT_TRUE(ftp.connect(&error)) << error;
  ASSERT_TRUE(ftp.putFile(page.string(), "data.xml", false, &error)) << error;
  // Stopping the server after one good put makes the next put fail and drop the session.
  server_.stop();
  EXPECT_FALSE(ftp.putFile(page.string(), "data.xml", false, &error));
  EXPECT_FALSE(ftp.connected());
  ASSERT_TRUE(server_.start(root_));
  ASSERT_TRUE(textfile::writeAtomic(page, "<y/>\r\n"));
  // A fresh connect to the restarted server puts the new content over the file from the first put.
  ASSERT_TRUE(ftp.connect(&error)) << error;
  ASSERT_TRUE(ftp.putFile(page.string(), "data.xml", false, &error)) << error;
  EXPECT_EQ(Read(root_ / "data.xml"), "<y/>\r\n");
}
