// Frames, log lines and the port settings, without a port.
#include <gtest/gtest.h>
#include <termios.h>

#include <filesystem>

#include "tests/support/app_test_util.h"
#include "platform/ini_file.h"
#include "scoreboard/scoreboard_link.h"

namespace {
// Every frame starts with these six bytes; kHeadLog is the way NameControlChars renders them.
const std::string kHead = "\x01\x13\x41\x20\x02\x10";
const std::string kHeadLog = "[SOH][DC3]A [STX][DLE]";
}  // namespace

TEST(ScbFrame, LineAndPositionFieldsAndTheText) {
  struct Case {
    int line, position;
    std::string text, frame;
  } cases[] = {
      {3, 1, "ABC", kHead + "0301ABC" + std::string(29, ' ') + "\x04"},
      {0, 1, "TITLE", kHead + "0001TITLE" + std::string(27, ' ') + "\x04"},
      {11, 1, "", kHead + "1101" + std::string(32, ' ') + "\x04"},
      {5, 1, std::string(32, 'x') + "CUT OFF!", kHead + "0501" + std::string(32, 'x') + "\x04"},
      // Only position 1 pads; other positions go as given.
      {2, 12, "AB", kHead + "0212AB\x04"},
      // A zero byte would end the frame early.
      {4, 1, std::string("A\0B", 3), kHead + "0401A B" + std::string(29, ' ') + "\x04"},
  };
  for (const auto& c : cases) {
    std::string frame = BuildScbFrame(c.line, c.position, c.text);
    EXPECT_EQ(frame, c.frame) << c.line;
    if (c.position == 1) {
      EXPECT_EQ(frame.size(), 43u);
    }
  }
}

TEST(ScbFrame, LogLineNamesControlBytesAndDropsCarriageReturns) {
  EXPECT_EQ(NameControlChars(BuildScbFrame(3, 1, "ABC")), kHeadLog + "0301ABC" + std::string(29, ' ') + "[EOT]");
  std::string named, expected;
  // Each of these fourteen control bytes has a bracketed name.
  for (int b : {0x01, 0x02, 0x04, 0x08, 0x0A, 0x0B, 0x0C, 0x10, 0x11, 0x12, 0x13, 0x14, 0x16, 0x17}) named += char(b);
  EXPECT_EQ(NameControlChars(named),
            "[SOH][STX][EOT][BS][LF][ERL][ERP][DLE][DC1][DC2][DC3][DC4][SYN][ETB]");
  // Unnamed control bytes and 8-bit letters stay; CR goes.
  std::string kept = "\x03\x05\x07\x09\x0E\x0F\x15\x18\x1F\xE9";
  EXPECT_EQ(NameControlChars(kept + "\r" + "Z"), kept + "Z");
}

TEST(ScbFrame, PadToWidth) {
  // Shorter text is padded with spaces and longer text is cut; a zero or negative width gives an
  // empty string.
  EXPECT_EQ(PadToWidth("ab", 4), "ab  ");
  EXPECT_EQ(PadToWidth("abcdef", 4), "abcd");
  EXPECT_EQ(PadToWidth("", 3), "   ");
  EXPECT_EQ(PadToWidth("abc", 0), "");
  EXPECT_EQ(PadToWidth("abc", -2), "");
}

TEST(SerialPortName, ComNamesMapToTerminalDevices) {
  // COMn maps to /dev/ttyS(n-1) regardless of case, so COM1 gives ttyS0 and com12 gives ttyS11; a
  // path is kept as written.
  EXPECT_EQ(SerialDevicePath("COM1"), "/dev/ttyS0");
  EXPECT_EQ(SerialDevicePath("com12"), "/dev/ttyS11");
  EXPECT_EQ(SerialDevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(SerialDevicePath("/dev/pts/7"), "/dev/pts/7");
  // Not "COM" and a number from 1: taken as a path.
  for (const char* p : {"COM0", "COM", "COMX", "COM1x", "COM99999999999"}) EXPECT_EQ(SerialDevicePath(p), p);
}

TEST(SerialTerminal, CharacterFormatAndFlowControl) {
  struct Case {
    const char *dataBits, *parity, *stopBits, *flow;
    tcflag_t cflag;  // the format and flow bits wanted in c_cflag
    tcflag_t iflag;  // the flow bits wanted in c_iflag
  } cases[] = {
      {"8", "None", "1", "None", CS8, 0},
      {"7", "Even", "2", "Hardware", CS7 | PARENB | CSTOPB | CRTSCTS, 0},
      {"5", "Odd", "1", "Software", CS5 | PARENB | PARODD, IXON | IXOFF},
      {"6", "mark", "1", "Custom", CS6 | PARENB | PARODD | CMSPAR, 0},
      {"8", "Space", "2", "none", CS8 | PARENB | CMSPAR | CSTOPB, 0},
  };
  // These are all the format and flow bits that ConfigureTerminal may set; the result is masked
  // with them before it is compared.
  const tcflag_t format = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
  // Parity names match regardless of case ("mark", "none"). Mark and Space both use CMSPAR, with
  // PARODD added for mark. Software flow sets IXON and IXOFF but clears IXANY.
  for (const auto& c : cases) {
    SerialSettings s;
    s.dataBits = c.dataBits;
    s.parity = c.parity;
    s.stopBits = c.stopBits;
    s.flowControl = c.flow;
    termios t{};
    t.c_cflag = format;  // whatever the device had is replaced
    // All software flow bits are set beforehand, so the test shows they are cleared for every flow
    // setting except Software.
    t.c_iflag = IXON | IXOFF | IXANY;
    ASSERT_TRUE(ConfigureTerminal(t, s, nullptr)) << c.dataBits << c.parity;
    EXPECT_EQ(t.c_cflag & format, c.cflag) << c.dataBits << c.parity << c.stopBits << c.flow;
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), c.iflag) << c.flow;
  }

  struct Refused {
    const char *baud, *dataBits, *parity, *stopBits, *flow, *reason;
  } refused[] = {
      {"14400", "8", "None", "1", "None", "baud rate \"14400\" is not supported"},
      {"9600", "9", "None", "1", "None", "data bits \"9\" are not supported"},
      {"9600", "8", "Even7", "1", "None", "parity \"Even7\" is not supported"},
      {"9600", "8", "None", "1.5", "None", "stop bits \"1.5\" are not supported"},
      {"9600", "8", "None", "1", "XonXoff", "flow control \"XonXoff\" is not supported"},
  };
  // Each unsupported value is refused with an error that names the setting and quotes the value.
  // The aggregate order is port, baud rate, stop bits, data bits, parity, flow control.
  for (const auto& r : refused) {
    SerialSettings s{"COM1", r.baud, r.stopBits, r.dataBits, r.parity, r.flow};
    termios t{};
    std::string error;
    EXPECT_FALSE(ConfigureTerminal(t, s, &error));
    EXPECT_EQ(error, r.reason);
  }
}

class SerialSettingsTest : public WorkingFolderTest {};

TEST_F(SerialSettingsTest, LoadKeepsDefaultsWhereTheFileIsSilent) {
  SerialSettings s;
  // Loading from a file that does not exist leaves every field at its default.
  s.Load(IniFile(dir_ / "Scb.ini"), "ScbConnection");
  EXPECT_EQ(s, SerialSettings{});
  EXPECT_EQ(s.port, "COM1");
  EXPECT_EQ(s.baudRate, "9600");
  EXPECT_EQ(s.dataBits, "8");
  EXPECT_EQ(s.stopBits, "1");
  EXPECT_EQ(s.parity, "None");
  EXPECT_EQ(s.flowControl, "None");

  // Section and key names match regardless of case, and keys missing from the file keep their
  // previous values, here the defaults.
  Write("Scb.ini", "[scbconnection]\r\nport=COM3\r\nBaudRate=19200\r\nParity=Even\r\n");
  s.Load(IniFile(dir_ / "Scb.ini"), "ScbConnection");
  EXPECT_EQ(s.port, "COM3");
  EXPECT_EQ(s.baudRate, "19200");
  EXPECT_EQ(s.parity, "Even");
  EXPECT_EQ(s.dataBits, "8");
}

TEST_F(SerialSettingsTest, StoreWritesTheSixKeysAndLeavesTheRest) {
  Write("Scb.ini", "; board in hall B\r\n[Other]\r\nA=1\r\n[ScbConnection]\r\nPort=COM2\r\n");
  SerialSettings s;
  s.port = "/dev/ttyUSB0";
  s.flowControl = "Hardware";
  IniFile ini(dir_ / "Scb.ini");
  // Store writes the six keys in a fixed order, replacing Port in place and leaving other sections
  // and comments alone.
  ASSERT_TRUE(s.Store(ini, "ScbConnection"));
  EXPECT_EQ(Read(dir_ / "Scb.ini"),
            "; board in hall B\r\n[Other]\r\nA=1\r\n[ScbConnection]\r\nPort=/dev/ttyUSB0\r\nBaudRate=9600\r\n"
            "StopBits=1\r\nDataBits=8\r\nParity=None\r\nFlowControl=Hardware\r\n");
  SerialSettings back;
  back.Load(IniFile(dir_ / "Scb.ini"), "ScbConnection");
  // A round trip through the file gives back equal settings.
  EXPECT_EQ(back, s);
}

TEST_F(SerialSettingsTest, PortListHoldsTheSerialDevicesOfTheFolder) {
  // Only ttyUSB, ttyACM and ttyS followed by digits count. The list is ordered USB, then ACM, then
  // S, each by number, so ttyS2 comes before ttyS10.
  for (const char* name : {"ttyS10", "ttyS2", "ttyUSB1", "ttyUSB0", "ttyACM0", "tty0", "ttyS", "ttySAC0", "ttyUSBx",
                           "ttyS1.bak", "console", "COM1", "pts"})
    Write(name, "");
  std::vector<std::string> expected;
  for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS2", "ttyS10"})
    expected.push_back((dir_ / name).string());
  EXPECT_EQ(AvailableSerialPorts(dir_), expected);
  // A missing folder gives an empty list.
  EXPECT_TRUE(AvailableSerialPorts(dir_ / "missing").empty());
}
