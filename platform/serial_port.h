#pragma once
// The serial port in place of the Windows port component: settings kept as
// the texts the setup dialog lists, stored in an INI section, and a port that
// only transmits.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class IniFile;

struct SerialSettings {
  std::string port = "COM1";
  std::string baudRate = "9600";
  std::string stopBits = "1";
  std::string dataBits = "8";
  std::string parity = "None";
  std::string flowControl = "None";

  // Keys "Port", "BaudRate", "StopBits", "DataBits", "Parity", "FlowControl";
  // a missing key keeps the value already held.
  void Load(const IniFile& ini, std::string_view section);
  // Writes the six keys in place; false with the reason when the file
  // could not be written.
  bool Store(IniFile& ini, std::string_view section, std::string* error = nullptr) const;

  bool operator==(const SerialSettings&) const = default;
};

// The texts the setup dialog offers for each setting.
const std::vector<std::string>& BaudRateChoices();
const std::vector<std::string>& StopBitsChoices();
const std::vector<std::string>& DataBitsChoices();
const std::vector<std::string>& ParityChoices();
const std::vector<std::string>& FlowControlChoices();

struct termios;
// Raw 8-bit terminal attributes carrying the settings; false with the reason
// for a setting the terminal layer cannot do.
bool ConfigureTerminal(termios& t, const SerialSettings& settings, std::string* error);

// "COMn" (n from 1) names /dev/ttyS(n-1), as settings files from the Windows
// program say; any other text is taken as a device path.
std::string SerialDevicePath(std::string_view port);

// The serial devices in `devFolder` (ttyUSBn, ttyACMn, ttySn), for the setup
// dialog's list: adapters first, each kind by number. "COMn" is never offered;
// it only survives in settings files from the Windows program.
std::vector<std::string> AvailableSerialPorts(const std::filesystem::path& devFolder = "/dev");

// A port that only transmits. Writes block until the bytes are handed to the
// driver, so frames are never interleaved.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // False with the reason when the port is missing, busy, not a serial
  // device or a setting is not supported.
  virtual bool Open(const SerialSettings& settings, std::string* error) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual bool Write(std::string_view bytes, std::string* error) = 0;
};

// POSIX terminal device: raw 8-bit output, DTR held on, RTS held off.
class TerminalSerialPort final : public SerialPort {
 public:
  // A write that cannot hand its bytes over within `writeTimeout` (a board
  // holding flow control off, a reader that stopped) fails instead of
  // freezing the program.
  explicit TerminalSerialPort(std::chrono::milliseconds writeTimeout = std::chrono::milliseconds(2000))
      : writeTimeout_(writeTimeout) {}
  ~TerminalSerialPort() override { Close(); }
  TerminalSerialPort(const TerminalSerialPort&) = delete;
  TerminalSerialPort& operator=(const TerminalSerialPort&) = delete;

  bool Open(const SerialSettings& settings, std::string* error) override;
  // Lets queued bytes reach the line (bounded wait) before closing.
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  bool Write(std::string_view bytes, std::string* error) override;

 private:
  std::chrono::milliseconds writeTimeout_;
  int fd_ = -1;
};
