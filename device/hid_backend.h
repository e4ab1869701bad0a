#pragma once
// The seam between the device logic and the system: discovery, open, read and
// plug events. The hidapi/udev backend talks to real timers; the simulated one
// lets tests plug, pull and press.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx320 {

// Report lengths in bytes, report ID byte included, as a device describes them.
struct HidCaps {
  std::uint16_t inputReportLength = 0;
  std::uint16_t outputReportLength = 0;
  std::uint16_t featureReportLength = 0;
};

class HidHandle {
 public:
  virtual ~HidHandle() = default;
  virtual bool attributes(std::uint16_t& vendor, std::uint16_t& product) = 0;
  virtual std::string serialNumber() = 0;
  virtual std::string manufacturer() = 0;
  // False when the device's description cannot be had.
  virtual bool caps(HidCaps& caps) = 0;
  // How many input reports the driver keeps for us between reads.
  virtual int numInputBuffers() = 0;
  // One input report with its report ID in byte 0 (0 for devices that number
  // no reports). Bytes read, 0 when nothing came within timeoutMs, -1 on error.
  virtual int read(std::uint8_t* buffer, std::size_t length, int timeoutMs) = 0;
};

struct PlugEvent {
  enum Kind { Arrival, Removal, Other } kind = Other;
  std::string path;
};

class PlugMonitor {
 public:
  virtual ~PlugMonitor() = default;
  // 0, or the system error number.
  virtual int registerNotifications() = 0;
  // Blocks until an event comes (true) or wake() was called (false).
  virtual bool wait(PlugEvent& event) = 0;
  // Any thread; every later wait() returns false at once.
  virtual void wake() = 0;
};

class HidBackend {
 public:
  virtual ~HidBackend() = default;
  // Paths of the present HID interfaces, in a stable order.
  virtual std::vector<std::string> interfacePaths() = 0;
  virtual std::unique_ptr<HidHandle> open(const std::string& path) = 0;
  // Null with the system error number in error when it cannot be had.
  virtual std::unique_ptr<PlugMonitor> createMonitor(int& error) = 0;
};

std::shared_ptr<HidBackend> makeHidapiBackend();
// One simulated timer whose presses come from a file or FIFO: every line is
// the first data byte of one input report, in hex ("93").
std::shared_ptr<HidBackend> makeSimulatedBackend(const std::string& pressesFile);

}  // namespace vx320
