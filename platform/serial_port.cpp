/*
 * Translates the setup dialog's text settings into POSIX terminal attributes and drives a
 * transmit-only port with them. Open maps the port name through SerialDevicePath, opens and locks
 * the device, then applies ConfigureTerminal; any failing step closes the descriptor and reports
 * the reason. Write and Close share fd_ and both bound their waits by writeTimeout_, while
 * AvailableSerialPorts lists devices for the dialog.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/cp1252.h"
#include "platform/ini_file.h"

namespace {

std::string SystemError(int err) { return std::strerror(err); }

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Pairs a dialog text with its termios speed constant; kBauds feeds both ConfigureTerminal's
// lookup and BaudRateChoices, so a row added here becomes valid in both.
struct Choice {
  const char* text;
  speed_t speed;
};

// Speeds the terminal layer has a constant for.
constexpr Choice kBauds[] = {
    {"110", B110},     {"300", B300},     {"600", B600},       {"1200", B1200},     {"2400", B2400},
    {"4800", B4800},   {"9600", B9600},   {"19200", B19200},   {"38400", B38400},   {"57600", B57600},
    {"115200", B115200}, {"230400", B230400},
};

// Case-insensitive through cp1252, so "even" selects even parity; baud rate, data bits and stop
// bits are compared exactly instead.
bool Is(std::string_view a, std::string_view b) { return cp1252::equalsIgnoreCase(a, b); }

}  // namespace

// Settings are checked in order, and the first unsupported one returns false with t already partly
// changed, so a caller must not apply t after a failure.
bool ConfigureTerminal(termios& t, const SerialSettings& s, std::string* error) {
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;

  // An exact text match: "9600" gives B9600, while "9600 " or "14400" matches no row and fails.
  const Choice* baud = nullptr;
  for (const auto& c : kBauds)
    if (s.baudRate == c.text) baud = &c;
  if (!baud) return SetError(error, "baud rate \"" + s.baudRate + "\" is not supported"), false;
  cfsetispeed(&t, baud->speed);
  cfsetospeed(&t, baud->speed);

  // cfmakeraw has already set CS8, so the size bits must be cleared before a single size is set.
  t.c_cflag &= ~CSIZE;
  if (s.dataBits == "5") t.c_cflag |= CS5;
  else if (s.dataBits == "6") t.c_cflag |= CS6;
  else if (s.dataBits == "7") t.c_cflag |= CS7;
  else if (s.dataBits == "8") t.c_cflag |= CS8;
  else return SetError(error, "data bits \"" + s.dataBits + "\" are not supported"), false;

  if (s.stopBits == "1") t.c_cflag &= ~CSTOPB;
  else if (s.stopBits == "2") t.c_cflag |= CSTOPB;
  else return SetError(error, "stop bits \"" + s.stopBits + "\" are not supported"), false;

  // CMSPAR fixes the parity bit: with PARODD it is always 1 (Mark), without it always 0 (Space).
  t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
  if (Is(s.parity, "None")) {
  } else if (Is(s.parity, "Even")) {
    t.c_cflag |= PARENB;
  } else if (Is(s.parity, "Odd")) {
    t.c_cflag |= PARENB | PARODD;
  } else if (Is(s.parity, "Mark")) {
    t.c_cflag |= PARENB | PARODD | CMSPAR;
  } else if (Is(s.parity, "Space")) {
    t.c_cflag |= PARENB | CMSPAR;
  } else {
    return SetError(error, "parity \"" + s.parity + "\" is not supported"), false;
  }

  t.c_cflag &= ~CRTSCTS;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // "Custom" stands for the individual switches, which are all off here.
  if (Is(s.flowControl, "None") || Is(s.flowControl, "Custom")) {
  } else if (Is(s.flowControl, "Hardware")) {
    t.c_cflag |= CRTSCTS;
  } else if (Is(s.flowControl, "Software")) {
    t.c_iflag |= IXON | IXOFF;
  } else {
    return SetError(error, "flow control \"" + s.flowControl + "\" is not supported"), false;
  }
  return true;
}

void SerialSettings::Load(const IniFile& ini, std::string_view section) {
  port = ini.readString(section, "Port", port);
  baudRate = ini.readString(section, "BaudRate", baudRate);
  stopBits = ini.readString(section, "StopBits", stopBits);
  dataBits = ini.readString(section, "DataBits", dataBits);
  parity = ini.readString(section, "Parity", parity);
  flowControl = ini.readString(section, "FlowControl", flowControl);
}

// The && chain stops at the first failed write, so later keys are not written and *error holds
// that first reason.
bool SerialSettings::Store(IniFile& ini, std::string_view section, std::string* error) const {
  return ini.writeString(section, "Port", port, error) && ini.writeString(section, "BaudRate", baudRate, error) &&
         ini.writeString(section, "StopBits", stopBits, error) &&
         ini.writeString(section, "DataBits", dataBits, error) && ini.writeString(section, "Parity", parity, error) &&
         ini.writeString(section, "FlowControl", flowControl, error);
}

const std::vector<std::string>& BaudRateChoices() {
  static const std::vector<std::string> v = [] {
    std::vector<std::string> out;
    for (const auto& c : kBauds) out.push_back(c.text);
    return out;
  }();
  return v;
}
const std::vector<std::string>& StopBitsChoices() {
  static const std::vector<std::string> v{"1", "2"};
  return v;
}
const std::vector<std::string>& DataBitsChoices() {
  static const std::vector<std::string> v{"5", "6", "7", "8"};
  return v;
}
const std::vector<std::string>& ParityChoices() {
  static const std::vector<std::string> v{"None", "Odd", "Even", "Mark", "Space"};
  return v;
}
const std::vector<std::string>& FlowControlChoices() {
  static const std::vector<std::string> v{"None", "Hardware", "Software", "Custom"};
  return v;
}

// Example: "com3" gives /dev/ttyS2, since the prefix compare ignores case. The size limit allows
// at most six digits, so stoi cannot overflow; "COM", "COM0" and "COM1a" are returned unchanged.
std::string SerialDevicePath(std::string_view port) {
  if (port.size() > 3 && Is(port.substr(0, 3), "COM") &&
      std::all_of(port.begin() + 3, port.end(), [](char c) { return c >= '0' && c <= '9'; }) && port.size() < 10) {
    int n = std::stoi(std::string(port.substr(3)));
    if (n >= 1) return "/dev/ttyS" + std::to_string(n - 1);
  }
  return std::string(port);
}

std::vector<std::string> AvailableSerialPorts(const std::filesystem::path& devFolder) {
  // A USB adapter is what a board is usually wired to, so it comes first.
  static constexpr std::string_view kKinds[] = {"ttyUSB", "ttyACM", "ttyS"};
  struct Found {
    std::size_t kind;
    unsigned long number;
    std::string path;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(devFolder, ec)) {
    std::string name = entry.path().filename().string();
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
      if (name.rfind(kKinds[k], 0) != 0) continue;
      std::string_view digits = std::string_view(name).substr(kKinds[k].size());
      // At most six digits, so stoul always fits; "ttyS" alone or "ttyUSB0.lock" is skipped.
      if (digits.empty() || digits.size() > 6 ||
          !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        continue;
      found.push_back({k, std::stoul(std::string(digits)), entry.path().string()});
    }
  }
  // Numeric order within a kind puts ttyS2 before ttyS10; the path breaks ties only between names
  // such as ttyS01 and ttyS1.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.number != b.number ? a.number < b.number : a.path < b.path;
  });
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(std::move(f.path));
  return out;
}

bool TerminalSerialPort::Open(const SerialSettings& settings, std::string* error) {
  // Closing first lets a second Open switch ports without leaking the old descriptor, and the old
  // port's queue drains as in Close.
  Close();
  std::string path = SerialDevicePath(settings.port);
  // O_NONBLOCK keeps open from waiting on the modem lines and lets Write use poll for its timeout;
  // O_NOCTTY keeps the port from becoming the controlling terminal.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return SetError(error, path + ": " + SystemError(errno)), false;
  // Two writers on one board would mix their frames.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is saved before close, which may change it.
    int err = errno;
    ::close(fd);
    return SetError(error, path + ": " + (err == EWOULDBLOCK ? std::string("the port is busy") : SystemError(err))),
           false;
  }
  termios t{};
  if (::tcgetattr(fd, &t) != 0) {
    int err = errno;
    ::close(fd);
    return SetError(error, path + ": not a serial port (" + SystemError(err) + ")"), false;
  }
  // reason stays empty when ConfigureTerminal succeeded, so an empty reason here means tcsetattr
  // failed and errno says why.
  std::string reason;
  if (!ConfigureTerminal(t, settings, &reason) || ::tcsetattr(fd, TCSANOW, &t) != 0) {
    if (reason.empty()) reason = SystemError(errno);
    ::close(fd);
    return SetError(error, path + ": " + reason), false;
  }
  // DTR on, RTS off unless the driver owns it. Pseudo-terminals have no
  // modem lines; that is no reason to refuse them.
  int dtr = TIOCM_DTR, rts = TIOCM_RTS;
  (void)::ioctl(fd, TIOCMBIS, &dtr);
  if (!(t.c_cflag & CRTSCTS)) (void)::ioctl(fd, TIOCMBIC, &rts);
  ::tcflush(fd, TCIOFLUSH);
  fd_ = fd;
  return true;
}

void TerminalSerialPort::Close() {
  if (fd_ < 0) return;
  // Polls the output queue every 2 ms until it is empty, the deadline passes or the ioctl fails.
  // With the default 2000 ms at 9600 baud with 8N1 framing (960 bytes per second), about 1920
  // queued bytes can drain.
  auto deadline = std::chrono::steady_clock::now() + writeTimeout_;
  int queued = 0;
  while (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ::close(fd_);
  fd_ = -1;
}

bool TerminalSerialPort::Write(std::string_view bytes, std::string* error) {
  if (fd_ < 0) return SetError(error, "the port is not open"), false;
  // One deadline covers the whole buffer, not each chunk, so a slow trickle still ends within
  // writeTimeout_.
  auto deadline = std::chrono::steady_clock::now() + writeTimeout_;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return SetError(error, "write failed: " + SystemError(errno)), false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return SetError(error, "write timed out"), false;
    pollfd p{fd_, POLLOUT, 0};
    // The poll waits only for the time left; once that runs out, the next write that gets EAGAIN
    // reports "write timed out".
    int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno != EINTR) return SetError(error, "write failed: " + SystemError(errno)), false;
    // An error or hang-up without POLLOUT ends the write; any other wake-up goes back to write,
    // which reports a real error itself.
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLOUT))
      return SetError(error, "write failed: the device hung up"), false;
  }
  return true;
}
