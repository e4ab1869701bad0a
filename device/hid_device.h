#pragma once
// One opened VX320 and the discovery operations around it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "hid_backend.h"

namespace vx320 {

constexpr std::uint16_t kVendorId = 0x10C4;
constexpr std::uint16_t kProductId = 0x82CD;

// Results of the CHIDDevice operations.
enum DeviceError : int {
  kSuccess = 0,
  kNoDevice = 1,
  kNotOpen = 2,
  kAlreadyOpen = 3,
  kTimedOut = 4,
  kTransferFailed = 5,
  kInvalidHandle = 7,
  kBufferTooSmall = 8,
};

// An open device that this library holds. Opening is exclusive within the
// library: a path held here cannot be opened again until this is destroyed.
class DeviceHandle {
 public:
  DeviceHandle(std::string path, std::unique_ptr<HidHandle> io);
  ~DeviceHandle();
  DeviceHandle(const DeviceHandle&) = delete;
  DeviceHandle& operator=(const DeviceHandle&) = delete;
  HidHandle& io() { return *io_; }

 private:
  std::string path_;
  std::unique_ptr<HidHandle> io_;
};

// Gives the n-th present HID interface path; false when there is none (or n is
// 64 or more, the most we look at).
bool GetDevicePath(HidBackend& backend, unsigned n, std::string& path);
// An open handle when the device at path opens and has the IDs, else null.
std::unique_ptr<DeviceHandle> OpenIfMatching(HidBackend& backend, const std::string& path,
                                             std::uint16_t vendor, std::uint16_t product);
// Matching devices that can be opened now; those held here do not count.
int CountDevices(HidBackend& backend, std::uint16_t vendor, std::uint16_t product);

class CHIDDevice {
 public:
  explicit CHIDDevice(HidBackend& backend);
  virtual ~CHIDDevice();
  CHIDDevice(const CHIDDevice&) = delete;
  CHIDDevice& operator=(const CHIDDevice&) = delete;

  int OpenFirstDevice(std::uint16_t vendor, std::uint16_t product, std::uint16_t wantedBuffers);
  int Close();
  bool IsOpen();
  int ReadReports(std::uint8_t* buffer, std::size_t size, unsigned count, unsigned& bytesRead);
  // Makes a waiting read, and every later one, give up with kTransferFailed.
  // Safe from any thread; used to stop the device's polling thread.
  void CancelReads() { cancelled_ = true; }

  const std::string& DevicePath() const { return devicePath_; }
  std::uint16_t InputReportLength() const { return inputReportLength_; }

 private:
  void Reset();

  HidBackend& backend_;
  std::string devicePath_;
  std::unique_ptr<DeviceHandle> handle_;
  int opened_ = 0;
  std::uint32_t readTimeout_ = 0xFFFFFFFF;  // wait without limit
  [[maybe_unused]] std::uint32_t writeTimeout_ = 0xFFFFFFFF;  // nothing is ever written
  std::uint16_t inputReportLength_ = 0;
  std::uint16_t outputReportLength_ = 0;
  std::uint16_t featureReportLength_ = 0;
  std::uint16_t maxReportsPerRead_ = 0;
  std::atomic<bool> cancelled_{false};
};

// Reads one report into data (up to 255 bytes) without its report ID.
// 0 on success, -1 on failure.
int ReadButtonReport(CHIDDevice& device, int& dataLength, std::uint8_t* data);

}  // namespace vx320
