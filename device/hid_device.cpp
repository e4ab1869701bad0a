/*
 * Finds and opens the VX320 timer through a HidBackend. A process-wide set of claimed paths makes
 * opening exclusive: OpenIfMatching claims a path before opening it, and the DeviceHandle
 * destructor releases the claim. CHIDDevice keeps the first matching interface it opens and
 * records its report lengths and buffer count. ReadReports then waits in short slices so it can
 * honour both the timeout and CancelReads. ReadButtonReport reads one report and drops its report
 * ID byte.
 */
#include "hid_device.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "library.h"

namespace vx320 {

namespace {

constexpr unsigned kMaxInterfaces = 64;
// A read that waits without limit still wakes this often to see a cancel.
constexpr int kReadSliceMs = 100;

// hidraw opens are not exclusive, so this library keeps its own claims.
std::mutex claimsMutex;
// The set is shared by every thread and is touched only while claimsMutex is held.
std::set<std::string> claims;

bool Claim(const std::string& path) {
  std::lock_guard lock(claimsMutex);
  // insert reports false for a path already in the set, so a second claim of the same path fails.
  return claims.insert(path).second;
}

void Release(const std::string& path) {
  std::lock_guard lock(claimsMutex);
  claims.erase(path);
}

// Keeps at most 255 characters, clears each byte's top bit and turns ASCII letters into capitals.
// For example, "/dev/hidraw3" becomes "/DEV/HIDRAW3".
std::string StoredPath(const std::string& path) {
  std::string out = path.substr(0, 255);
  for (char& c : out) {
    unsigned char b = static_cast<unsigned char>(c) & 0x7F;
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 'a' + 'A');
    c = static_cast<char>(b);
  }
  return out;
}

}  // namespace

DeviceHandle::DeviceHandle(std::string path, std::unique_ptr<HidHandle> io)
    : path_(std::move(path)), io_(std::move(io)) {}

DeviceHandle::~DeviceHandle() {
  // The device is closed before its claim is released, so another caller cannot claim the path
  // while it is still open.
  io_.reset();
  Release(path_);
}

bool GetDevicePath(HidBackend& backend, unsigned n, std::string& path) {
  if (n >= kMaxInterfaces) return false;
  // The backend is asked for the list again on every call.
  std::vector<std::string> paths = backend.interfacePaths();
  if (n >= paths.size()) return false;
  path = paths[n];
  return true;
}

std::unique_ptr<DeviceHandle> OpenIfMatching(HidBackend& backend, const std::string& path,
                                             std::uint16_t vendor, std::uint16_t product) {
  if (!Claim(path)) return nullptr;
  std::unique_ptr<HidHandle> io = backend.open(path);
  if (!io) {
    // The claim must be undone here, because no DeviceHandle exists yet to release it.
    Release(path);
    return nullptr;
  }
  auto handle = std::make_unique<DeviceHandle>(path, std::move(io));
  std::uint16_t v = 0, p = 0;
  // Returning null destroys the handle, which closes the device and releases the claim.
  if (!handle->io().attributes(v, p) || v != vendor || p != product) return nullptr;
  // Read as the timer's own software does; nothing here depends on them.
  (void)handle->io().serialNumber();
  (void)handle->io().manufacturer();
  return handle;
}

int CountDevices(HidBackend& backend, std::uint16_t vendor, std::uint16_t product) {
  int count = 0;
  std::string path;
  for (unsigned n = 0; GetDevicePath(backend, n, path); ++n) {
    // The probe handle is destroyed at once, releasing its claim. Paths already claimed elsewhere
    // fail Claim and are not counted.
    if (OpenIfMatching(backend, path, vendor, product)) ++count;
  }
  return count;
}

CHIDDevice::CHIDDevice(HidBackend& backend) : backend_(backend) { Reset(); }

CHIDDevice::~CHIDDevice() { Close(); }

void CHIDDevice::Reset() {
  // Dropping the handle closes the device and releases its claim.
  handle_.reset();
  opened_ = 0;
  inputReportLength_ = outputReportLength_ = featureReportLength_ = 0;
  // No default input buffer count on this system; opening asks the driver.
  maxReportsPerRead_ = 0;
}

int CHIDDevice::OpenFirstDevice(std::uint16_t vendor, std::uint16_t product,
                                std::uint16_t wantedBuffers) {
  if (IsOpen()) return kAlreadyOpen;
  bool matched = false;
  std::string path;
  for (unsigned n = 0; GetDevicePath(backend_, n, path); ++n) {
    std::unique_ptr<DeviceHandle> handle = OpenIfMatching(backend_, path, vendor, product);
    if (!handle) continue;
    matched = true;
    // opened_ is set as soon as a match opens. When caps fails, the loop goes on with this handle
    // still held.
    opened_ = 1;
    handle_ = std::move(handle);
    HidCaps caps;
    if (!handle_->io().caps(caps)) continue;  // a later match replaces this one
    devicePath_ = StoredPath(path);
    LogMessage("device path = %s", devicePath_.c_str());
    if (caps.inputReportLength) inputReportLength_ = caps.inputReportLength;
    if (caps.outputReportLength) outputReportLength_ = caps.outputReportLength;
    if (caps.featureReportLength) featureReportLength_ = caps.featureReportLength;
    if (wantedBuffers > 0 && maxReportsPerRead_ > 0) {
      // hidraw's input buffer is fixed; only our own limit can follow the wish.
      maxReportsPerRead_ = std::max(maxReportsPerRead_, wantedBuffers);
    } else {
      // The driver's buffer count becomes the limit on how many reports one ReadReports call may
      // ask for.
      maxReportsPerRead_ = static_cast<std::uint16_t>(handle_->io().numInputBuffers());
    }
    return kSuccess;
  }
  // Reached only when every matching interface failed caps. The last one stays open, with its
  // report lengths left at 0.
  if (matched) {
    LogMessage("************* DEVICE FOUND *****************");
    return kSuccess;
  }
  return kNoDevice;
}

int CHIDDevice::Close() {
  if (!opened_) return kNotOpen;
  // validity is taken before Reset clears the handle.
  bool valid = handle_ != nullptr;
  Reset();
  return valid ? kSuccess : kInvalidHandle;
}

bool CHIDDevice::IsOpen() {
  if (opened_ && handle_) return true;
  // An opened flag with no handle is cleared, so the next open can start afresh.
  if (opened_) Reset();
  return false;
}

int CHIDDevice::ReadReports(std::uint8_t* buffer, std::size_t size, unsigned count,
                            unsigned& bytesRead) {
  bytesRead = 0;
  // For example, 9-byte reports times 2 reports give 18 bytes. The size and count are checked
  // before IsOpen. A closed device has a buffer count of 0, so any count above 0 returns
  // kBufferTooSmall there.
  std::size_t wanted = std::size_t{inputReportLength_} * count;
  if (size < wanted || count > maxReportsPerRead_) return kBufferTooSmall;
  std::memset(buffer, 0, size);
  if (!IsOpen()) return kNotOpen;
  if (wanted == 0) return kSuccess;
  // When readTimeout_ is 0xFFFFFFFF the deadline is never consulted.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeout_);
  for (;;) {
    // Checked before every slice, so a cancel is noticed within about kReadSliceMs.
    if (cancelled_) return kTransferFailed;
    int slice = kReadSliceMs;
    if (readTimeout_ != 0xFFFFFFFF) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return kTimedOut;
      // The last slice is cut to the time left. For example, a 250 ms timeout waits 100, then 100,
      // then 50.
      slice = static_cast<int>(std::min<long long>(slice, left.count()));
    }
    // The first read that returns data ends the call, so bytesRead can be less than wanted when
    // count is above 1.
    int n = handle_->io().read(buffer, wanted, slice);
    if (n < 0) return kTransferFailed;
    if (n > 0) {
      bytesRead = static_cast<unsigned>(n);
      return kSuccess;
    }
  }
}

int ReadButtonReport(CHIDDevice& device, int& dataLength, std::uint8_t* data) {
  // The data length excludes the report ID byte.
  dataLength = device.InputReportLength() - 1;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::uint8_t buffer[255];
  unsigned read = 0;
  // With a count of 1 the read asks for one input report length, so that length must be 255 or
  // less for the read to go ahead.
  if (device.ReadReports(buffer, sizeof buffer, 1, read) != kSuccess || read == 0) return -1;
  // Only bytes that were read, and none past the buffer.
  std::memcpy(data, buffer + 1, std::min<unsigned>(read, sizeof buffer) - 1);
  return 0;
}

}  // namespace vx320
