// The serial link against a real pseudo-terminal: bytes as the board gets them.
#include <gtest/gtest.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <thread>
#include <optional>

#include "tests/support/app_test_util.h"
#include "platform/ini_file.h"
#include "tests/support/pty_pair.h"
#include "scoreboard/scoreboard_link.h"

namespace fs = std::filesystem;

namespace {
const std::string kHead = "\x01\x13\x41\x20\x02\x10";
const std::string kHeadLog = "[SOH][DC3]A [STX][DLE]";
// Builds an expected 43-byte frame from the four line and position digits and exactly 32
// characters of text.
std::string Frame(const char* digits, const std::string& text32) { return kHead + digits + text32 + "\x04"; }
std::string Blank() { return std::string(32, ' '); }
}  // namespace

class SerialLinkTest : public WorkingFolderTest {
 protected:
  // The base SetUp runs first to create the working folder. The link is built inside an optional
  // so that a test can rebuild it with other hooks or timing.
  void SetUp() override {
    WorkingFolderTest::SetUp();
    ASSERT_TRUE(pty_.ok());
    // These hooks collect shown messages and count how often the spy form is shown; the remaining
    // two are left empty.
    link_.emplace(spy_, controls_, port_, dir_ / "Scb.ini", dir_ / "ScbLog.txt",
                  ScoreboardLinkHooks{[this](const std::string& m) { messages_.push_back(m); },
                                      [this] { ++spyShown_; }, {}, {}});
    // Loads the settings from Scb.ini in the working folder.
    link_->LoadSettings();
  }
  // Connects to the pseudo-terminal's device path instead of the configured port.
  bool Connect() { return link_->Connect(pty_.path()); }

  PtyPair pty_;
  TSpyForm spy_;
  ScoreboardControls controls_;
  TerminalSerialPort port_;
  std::vector<std::string> messages_;
  int spyShown_ = 0;
  // Declared last, so the link is destroyed before the pseudo-terminal, spy form, controls and
  // port it uses.
  std::optional<ScoreboardLink> link_;
};

TEST_F(SerialLinkTest, FramesArriveByteForByteAndAreLogged) {
  spy_.ScbSpy.lines = {"old line"};
  // Connecting clears the old spy lines, shows the spy form once, selects the scoreboard tab and
  // switches the caption.
  ASSERT_TRUE(Connect()) << (messages_.empty() ? "" : messages_[0]);
  EXPECT_TRUE(spy_.ScbSpy.lines.empty());
  EXPECT_EQ(spyShown_, 1);
  EXPECT_EQ(spy_.LogOptions.index, TSpyForm::ScbSpyTab);
  EXPECT_EQ(controls_.TurnScoreboardOn1.caption, "Disconnect Scoreboard");

  link_->SendScbLine(0, 1, "WOMEN`S 3 METRE");
  link_->SendScbLine(11, 1, "");
  // A 40-character text is cut to 32.
  link_->SendScbLine(7, 1, "1234567890123456789012345678901234567890");
  // Line breaks in the text go out unchanged on the wire; only the log drops the CR and names the
  // LF.
  link_->SendScbLine(9, 1, "A\rB\nC");
  // An 8-bit byte is sent and logged as it is.
  link_->SendScbLine(2, 1, "\xC9milie");

  std::string expected = Frame("0001", "WOMEN`S 3 METRE" + std::string(17, ' ')) + Frame("1101", Blank()) +
                         Frame("0701", "12345678901234567890123456789012") +
                         Frame("0901", "A\rB\nC" + std::string(27, ' ')) +
                         Frame("0201", "\xC9milie" + std::string(26, ' '));
  // Frames arrive in send order, with nothing added between them.
  EXPECT_EQ(pty_.Read(expected.size()), expected);
  EXPECT_EQ(spy_.ScbSpy.lines,
            (std::vector<std::string>{kHeadLog + "0001WOMEN`S 3 METRE" + std::string(17, ' ') + "[EOT]",
                                      kHeadLog + "1101" + Blank() + "[EOT]",
                                      kHeadLog + "070112345678901234567890123456789012[EOT]",
                                      kHeadLog + "0901AB[LF]C" + std::string(27, ' ') + "[EOT]",
                                      kHeadLog + "0201\xC9milie" + std::string(26, ' ') + "[EOT]"}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SerialLinkTest, PortSettingsReachTheTerminal) {
  SerialSettings s;
  s.baudRate = "19200";
  s.dataBits = "7";
  s.parity = "Even";
  s.stopBits = "2";
  s.flowControl = "Hardware";
  link_->SetSettings(s);
  ASSERT_TRUE(Connect()) << (messages_.empty() ? "" : messages_[0]);
  termios t{};
  // The settings are read back from the terminal side of the pair.
  ASSERT_EQ(::tcgetattr(pty_.terminal(), &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), speed_t(B19200));
  EXPECT_EQ(::cfgetispeed(&t), speed_t(B19200));
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_TRUE(t.c_cflag & CRTSCTS);
  // CLOCAL and CREAD must both be set, so the port ignores modem control lines and can receive.
  EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
  // Raw bytes both ways: no line editing, echo, signals, translation or output processing.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  // Data bits and parity cannot be read back here: a pseudo-terminal sets
  // every character to 8 bits without parity whatever it is told.
}

TEST_F(SerialLinkTest, DisconnectedSendsTouchNeitherPortNorLog) {
  // Before connecting, sending and blanking neither write nor log.
  link_->SendScbLine(1, 1, "nobody");
  link_->BlankScbLines();
  EXPECT_TRUE(spy_.ScbSpy.lines.empty());
  ASSERT_TRUE(Connect());
  link_->SendScbLine(1, 1, "one");
  link_->Disconnect();
  // "one" may still have been waiting when the blank line 1 replaced it.
  std::string got = pty_.Read(13 * 43, std::chrono::milliseconds(300));
  EXPECT_TRUE(got.size() == 12 * 43 || got.size() == 13 * 43) << got.size();
  EXPECT_EQ(got.substr(got.size() - 43), Frame("1101", Blank()));
  std::size_t logged = spy_.ScbSpy.lines.size();
  // After disconnecting, a send adds no log line and writes nothing.
  link_->SendScbLine(1, 1, "after");
  EXPECT_EQ(spy_.ScbSpy.lines.size(), logged);
  EXPECT_EQ(pty_.Read(1, std::chrono::milliseconds(100)), "");
}

TEST_F(SerialLinkTest, DisconnectBlanksTheTwelveLinesThenSavesTheLog) {
  ASSERT_TRUE(Connect());
  link_->SendScbLine(4, 1, "LAST");
  // The menu click handler disconnects when the link is connected.
  link_->TurnScoreboardOn1Click();
  EXPECT_FALSE(link_->Connected());
  EXPECT_EQ(controls_.TurnScoreboardOn1.caption, "Connect Scoreboard");

  std::string blanks;
  for (const char* d : {"0001", "0101", "0201", "0301", "0401", "0501", "0601", "0701", "0801", "0901", "1001",
                        "1101"})
    blanks += Frame(d, Blank());
  // The blank board is what stays; "LAST" may have been replaced by it before it went.
  std::string got = pty_.Read(13 * 43, std::chrono::milliseconds(300));
  std::string last = Frame("0401", "LAST" + std::string(28, ' '));
  // NameControlChars makes a failure message readable.
  EXPECT_TRUE(got == last + blanks || got == blanks) << NameControlChars(got);

  auto saved = textfile::readLines(dir_ / "ScbLog.txt");
  ASSERT_TRUE(saved);
  // The saved log has 13 lines, "LAST" and then the 12 blanks, so "LAST" is logged even when it
  // was replaced on the wire.
  ASSERT_EQ(saved->size(), 13u);
  EXPECT_EQ(saved->front(), kHeadLog + "0401LAST" + std::string(28, ' ') + "[EOT]");
  EXPECT_EQ(saved->back(), kHeadLog + "1101" + Blank() + "[EOT]");
  // The log holds the named form, not raw control bytes.
  EXPECT_EQ(Read(dir_ / "ScbLog.txt").substr(0, 5), "[SOH]");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SerialLinkTest, ClearEmptiesTheBoardLinesAndSendsThem) {
  std::array<Label, 12> board;
  for (auto& l : board) l.text = "text";
  // The callback maps line index 0 to 11 onto a label. Clearing empties each label whether or not
  // the link is connected, but it logs only when connected.
  link_->ClearScb([&](int k) -> Label& { return board[static_cast<std::size_t>(k)]; });
  for (auto& l : board) EXPECT_EQ(l.text, "");  // even while disconnected
  EXPECT_TRUE(spy_.ScbSpy.lines.empty());

  ASSERT_TRUE(Connect());
  link_->ClearScb([&](int k) -> Label& { return board[static_cast<std::size_t>(k)]; });
  std::string got = pty_.Read(12 * 43);
  ASSERT_EQ(got.size(), 12u * 43);
  EXPECT_EQ(got.substr(0, 43), Frame("0001", Blank()));
  EXPECT_EQ(got.substr(11 * 43), Frame("1101", Blank()));
}

TEST_F(SerialLinkTest, APortThatCannotOpenShowsWhyAndStaysDisconnected) {
  Write("plain.txt", "not a port");
  struct Case {
    std::string port, reason;
  } cases[] = {{(dir_ / "missing").string(), "No such file or directory"},
               {(dir_ / "plain.txt").string(), "not a serial port"}};
  // A missing device reports the system error text, and a regular file is refused as not a serial
  // port. Each attempt shows one message and leaves the caption and the file as they were. The spy
  // form is never shown.
  for (const auto& c : cases) {
    messages_.clear();
    EXPECT_FALSE(link_->Connect(c.port));
    EXPECT_FALSE(link_->Connected());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(c.reason), std::string::npos) << messages_[0];
    EXPECT_EQ(controls_.TurnScoreboardOn1.caption, "Connect Scoreboard");
  }
  EXPECT_EQ(Read(dir_ / "plain.txt"), "not a port");
  EXPECT_EQ(spyShown_, 0);
}

TEST_F(SerialLinkTest, APortAnotherLinkHoldsIsBusy) {
  TerminalSerialPort other;
  SerialSettings s;
  s.port = pty_.path();
  // A second TerminalSerialPort holding the device makes the link's open fail with a message that
  // mentions busy; once it is released, connecting works.
  ASSERT_TRUE(other.Open(s, nullptr));
  EXPECT_FALSE(Connect());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("busy"), std::string::npos) << messages_[0];
  other.Close();
  EXPECT_TRUE(Connect());
}

TEST_F(SerialLinkTest, AnUnsupportedSettingIsRefusedWithItsName) {
  SerialSettings s = link_->Settings();
  s.baudRate = "14400";
  link_->SetSettings(s);
  // Settings are checked on connect, and the message quotes the refused value.
  EXPECT_FALSE(Connect());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("baud rate \"14400\""), std::string::npos) << messages_[0];
}

// The link's own news arrives from the writer's thread; a test without an
// event loop collects it by hand.
bool WaitForSpy(ScoreboardLink& link, TSpyForm& spy, const std::string& part, std::chrono::milliseconds limit) {
  // Polls every 5 ms until the text appears in a spy line or the limit passes, calling
  // TakeWriterNews each time so that news from the writer thread can reach the spy lines.
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    link.TakeWriterNews();
    for (const auto& l : spy.ScbSpy.lines)
      if (l.find(part) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::size_t CountSpy(const TSpyForm& spy, const std::string& part) {
  // Counts the spy lines that contain the text, to prove that each event was logged once.
  return static_cast<std::size_t>(std::count_if(spy.ScbSpy.lines.begin(), spy.ScbSpy.lines.end(),
                                                [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

TEST_F(SerialLinkTest, AnAdapterPulledOutAndPluggedBackIsReopenedWithItsBoard) {
  // The port is named by a link that disappears with the device and comes
  // back pointing at the new one, as /dev/serial/by-id does.
  fs::path byId = dir_ / "usb-board";
  fs::create_symlink(pty_.path(), byId);
  // The link is rebuilt with writer timing of 20 ms and 12 * 43, and without a spy-shown hook.
  link_.emplace(spy_, controls_, port_, dir_ / "Scb.ini", dir_ / "ScbLog.txt",
                ScoreboardLinkHooks{[this](const std::string& m) { messages_.push_back(m); }, {}, {}, {}},
                SerialWriter::Timing{std::chrono::milliseconds(20), 12 * 43});
  ASSERT_TRUE(link_->Connect(byId.string()));
  link_->SendScbLine(0, 1, "BEFORE");
  EXPECT_EQ(pty_.Read(43), Frame("0001", "BEFORE" + std::string(26, ' ')));

  // Closing the master end and removing the link make the device vanish, and the next send runs
  // into the loss.
  pty_.CloseMaster();
  fs::remove(byId);
  link_->SendScbLine(1, 1, "DURING");
  ASSERT_TRUE(WaitForSpy(*link_, spy_, "Scoreboard port lost", std::chrono::seconds(10)));
  link_->SendScbLine(2, 1, "WHILE AWAY");
  // While the port is away the link stays connected, keeps its caption and goes on taking lines.
  EXPECT_TRUE(link_->Connected());
  EXPECT_EQ(controls_.TurnScoreboardOn1.caption, "Disconnect Scoreboard");

  PtyPair replugged;
  ASSERT_TRUE(replugged.ok());
  fs::create_symlink(replugged.path(), byId);
  ASSERT_TRUE(WaitForSpy(*link_, spy_, "Scoreboard port back", std::chrono::seconds(10)));
  // The whole board as it stands, in line order, then whatever follows.
  std::string expected = Frame("0001", "BEFORE" + std::string(26, ' ')) +
                         Frame("0101", "DURING" + std::string(26, ' ')) +
                         Frame("0201", "WHILE AWAY" + std::string(22, ' '));
  EXPECT_EQ(replugged.Read(expected.size()), expected);
  link_->SendScbLine(3, 1, "AFTER");
  EXPECT_EQ(replugged.Read(43), Frame("0301", "AFTER" + std::string(27, ' ')));

  // Each event is logged exactly once, and no message is shown.
  EXPECT_EQ(CountSpy(spy_, "Scoreboard port lost"), 1u);
  EXPECT_EQ(CountSpy(spy_, "Scoreboard port back"), 1u);
  EXPECT_TRUE(messages_.empty());
  link_->Disconnect();
  EXPECT_EQ(replugged.Read(12 * 43).size(), 12u * 43);
  EXPECT_FALSE(link_->Connected());
}

TEST_F(SerialLinkTest, AnAdapterThatStaysAwayDoesNotHoldUpTheDisconnect) {
  link_.emplace(spy_, controls_, port_, dir_ / "Scb.ini", dir_ / "ScbLog.txt", ScoreboardLinkHooks{},
                SerialWriter::Timing{std::chrono::milliseconds(20), 12 * 43});
  ASSERT_TRUE(Connect());
  // The device never comes back, yet Disconnect must still finish and save the log.
  pty_.CloseMaster();
  link_->SendScbLine(0, 1, "lost");
  ASSERT_TRUE(WaitForSpy(*link_, spy_, "Scoreboard port lost", std::chrono::seconds(10)));
  link_->Disconnect();
  EXPECT_FALSE(link_->Connected());
  EXPECT_EQ(controls_.TurnScoreboardOn1.caption, "Connect Scoreboard");
  // The saved log ends with the blank board the operator asked for.
  auto saved = textfile::readLines(dir_ / "ScbLog.txt");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->back(), kHeadLog + "1101" + Blank() + "[EOT]");
}

TEST_F(SerialLinkTest, ABoardThatFallsBehindSkipsToItsNewestContentInOrder) {
  // No frame may run ahead of the line: at 9600 baud each waits ~45 ms, so
  // three quick refreshes pile up behind the first frame.
  link_.emplace(spy_, controls_, port_, dir_ / "Scb.ini", dir_ / "ScbLog.txt", ScoreboardLinkHooks{},
                SerialWriter::Timing{std::chrono::milliseconds(500), 0});
  ASSERT_TRUE(Connect());
  for (int pass = 1; pass <= 3; ++pass)
    for (int line = 0; line < 12; ++line) link_->SendScbLine(line, 1, "PASS " + std::to_string(pass));
  // All 36 sends are logged, even those never written to the port.
  EXPECT_EQ(spy_.ScbSpy.lines.size(), 36u);

  // Reading for 800 ms gets fewer than 36 frames, because frames still waiting were replaced by
  // newer ones. The byte count is always a whole number of 43-byte frames.
  std::string got = pty_.Read(36 * 43, std::chrono::milliseconds(800));
  ASSERT_EQ(got.size() % 43, 0u);
  std::vector<std::string> frames;
  for (std::size_t at = 0; at < got.size(); at += 43) frames.push_back(got.substr(at, 43));
  EXPECT_LT(frames.size(), 36u);
  // Every line ends on the last refresh, and the last refresh arrived in line order.
  ASSERT_GE(frames.size(), 12u);
  for (int line = 0; line < 12; ++line) {
    std::string digits = (line < 10 ? "0" : "") + std::to_string(line) + "01";
    EXPECT_EQ(frames[frames.size() - 12 + static_cast<std::size_t>(line)], Frame(digits.c_str(), "PASS 3" + std::string(26, ' ')));
  }
  // Written counts the frames that reached the port and Replaced counts the ones superseded;
  // together they make 36.
  EXPECT_EQ(link_->Writer()->Written(), frames.size());
  EXPECT_EQ(link_->Writer()->Replaced(), 36u - frames.size());
}

TEST_F(SerialLinkTest, AReaderThatStopsMakesAWriteTimeOut) {
  // With a 50 ms write timeout and nobody reading the other end, the buffer fills and a write
  // fails with "write timed out" well before 100000 frames.
  TerminalSerialPort port(std::chrono::milliseconds(50));
  SerialSettings s;
  s.port = pty_.path();
  ASSERT_TRUE(port.Open(s, nullptr));
  std::string error;
  const std::string frame = BuildScbFrame(1, 1, "fill");
  int sent = 0;
  while (sent < 100000 && port.Write(frame, &error)) ++sent;
  EXPECT_LT(sent, 100000);
  EXPECT_EQ(error, "write timed out");
}

TEST_F(SerialLinkTest, ShutdownDisconnectsThenStoresTheSettings) {
  Write("Scb.ini", "[ScbConnection]\r\nPort=COM4\r\nBaudRate=4800\r\n");
  link_->LoadSettings();
  EXPECT_EQ(link_->Settings().port, "COM4");
  ASSERT_TRUE(Connect());  // this run's port only
  // Shutdown disconnects, which sends the blank board and saves the log, and then stores the
  // settings. The stored port is still COM4 from the file, because the path given to Connect did
  // not change the settings.
  ASSERT_TRUE(link_->Shutdown());
  EXPECT_FALSE(link_->Connected());
  EXPECT_EQ(pty_.Read(12 * 43).size(), 12u * 43);
  EXPECT_TRUE(fs::exists(dir_ / "ScbLog.txt"));
  IniFile ini(dir_ / "Scb.ini");
  EXPECT_EQ(ini.readString("ScbConnection", "Port", ""), "COM4");
  EXPECT_EQ(ini.readString("ScbConnection", "BaudRate", ""), "4800");
  // Keys the file lacked are stored with their defaults.
  EXPECT_EQ(ini.readString("ScbConnection", "FlowControl", ""), "None");
}

TEST_F(SerialLinkTest, HelpNamesTheProtocol) {
  // Help shows one fixed message that names the protocol.
  link_->Help2Click();
  EXPECT_EQ(messages_, std::vector<std::string>{"The scoreboard protocol is Swiss Timing Alpha"});
}
