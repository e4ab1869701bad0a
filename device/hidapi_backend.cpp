// Real timers: hidapi's hidraw backend for discovery, open and reads; a libudev
// monitor on "hidraw" for plug and unplug.
#include <hidapi/hidapi.h>
#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "hid_backend.h"
#include "hidraw_io.h"
#include "report_descriptor.h"

namespace vx320 {

namespace {

// hidraw keeps this many reports per open file (HIDRAW_BUFFER_SIZE).
constexpr int kHidrawBuffers = 64;

// /dev/hidrawN -> /sys/class/hidraw/hidrawN/device/, the HID device behind it.
std::string SysfsDir(const std::string& path) {
  // Keeps only the name after the last slash, so "/dev/hidraw3" gives
  // "/sys/class/hidraw/hidraw3/device/"; a path without a slash is used whole.
  std::size_t slash = path.rfind('/');
  return "/sys/class/hidraw/" + path.substr(slash == std::string::npos ? 0 : slash + 1) +
         "/device/";
}

std::string Narrow(const wchar_t* text) {
  std::string out;
  // Keeps ASCII only: every wide character from 128 up becomes '?', and a null pointer gives an
  // empty string.
  for (; text && *text; ++text) out.push_back(*text < 128 ? static_cast<char>(*text) : '?');
  return out;
}

class HidapiHandle : public HidHandle {
 public:
  HidapiHandle(hid_device* device, std::string path) : device_(device), path_(std::move(path)) {
    DescriptorInfo info;
    // Decided once at open; if the sysfs descriptor cannot be read or parsed, numbered_ stays
    // false and every read gets a 0 ID byte put in front.
    if (ReadDescriptor(info)) numbered_ = info.numberedReports;
  }
  // The handle owns the hidapi device and closes it exactly once.
  ~HidapiHandle() override { hid_close(device_); }

  bool attributes(std::uint16_t& vendor, std::uint16_t& product) override {
    std::ifstream in(SysfsDir(path_) + "uevent");
    // Vendor and product come from sysfs, not from hidapi, so they depend only on the stored path.
    return ParseUeventHidId(in, vendor, product);
  }

  std::string serialNumber() override {
    wchar_t text[256] = {};
    // The buffer is zeroed and 255 is passed, so element 255 stays a terminator; a failed query
    // gives an empty string.
    return hid_get_serial_number_string(device_, text, 255) == 0 ? Narrow(text) : "";
  }

  std::string manufacturer() override {
    wchar_t text[256] = {};
    return hid_get_manufacturer_string(device_, text, 255) == 0 ? Narrow(text) : "";
  }

  bool caps(HidCaps& caps) override {
    DescriptorInfo info;
    // The descriptor is read again and parsed on each call rather than cached.
    if (!ReadDescriptor(info)) return false;
    caps = info.caps;
    return true;
  }

  int numInputBuffers() override { return kHidrawBuffers; }

  int read(std::uint8_t* buffer, std::size_t length, int timeoutMs) override {
    // hid_read_timeout gives -1 on error and 0 when the timeout passes with no report, which
    // ReadReportWithId passes back unchanged.
    return ReadReportWithId(numbered_, buffer, length, [&](std::uint8_t* into, std::size_t size) {
      return hid_read_timeout(device_, into, size, timeoutMs);
    });
  }

 private:
  bool ReadDescriptor(DescriptorInfo& info) {
    std::ifstream in(SysfsDir(path_) + "report_descriptor", std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return !bytes.empty() && ParseReportDescriptor(bytes.data(), bytes.size(), info);
  }

  hid_device* device_;
  std::string path_;
  bool numbered_ = false;
};

class UdevMonitor : public PlugMonitor {
 public:
  UdevMonitor(udev* context, udev_monitor* monitor, int wakeFd)
      : udev_(context), monitor_(monitor), wakeFd_(wakeFd) {}
  ~UdevMonitor() override {
    udev_monitor_unref(monitor_);
    udev_unref(udev_);
    close(wakeFd_);
  }

  int registerNotifications() override {
    int rc = udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr);
    if (rc >= 0) rc = udev_monitor_enable_receiving(monitor_);
    // libudev reports failure as a negative error number; it is returned as a positive one, with 0
    // for success.
    return rc < 0 ? -rc : 0;
  }

  bool wait(PlugEvent& event) override {
    // The wake eventfd comes first, so when both are ready the wake wins.
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {udev_monitor_get_fd(monitor_), POLLIN, 0}};
    for (;;) {
      if (poll(fds, 2, -1) < 0) {
        // Rare (out of memory); wait a little rather than spin.
        if (errno != EINTR) ::usleep(100000);
        continue;
      }
      // The eventfd counter is never read back, so once woken, every later wait returns false at
      // once.
      if (fds[0].revents) return false;
      if (fds[1].revents) break;
    }
    event = {};
    udev_device* device = udev_monitor_receive_device(monitor_);
    // A failed receive still returns true, with the event left empty, so the caller handles
    // nothing.
    if (!device) return true;
    const char* action = udev_device_get_action(device);
    const char* node = udev_device_get_devnode(device);
    std::string what = action ? action : "";
    if (what == "add") event.kind = PlugEvent::Arrival;
    // Any other action leaves the kind unset, and the plug thread ignores it.
    if (what == "remove") event.kind = PlugEvent::Removal;
    if (node) event.path = node;
    udev_device_unref(device);
    return true;
  }

  void wake() override {
    std::uint64_t one = 1;
    // The counter only grows, so the wake stays visible to every later poll.
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
  }

 private:
  udev* udev_;
  udev_monitor* monitor_;
  int wakeFd_;
};

class HidapiBackend : public HidBackend {
 public:
  // hidapi's global state lives exactly as long as this backend.
  HidapiBackend() { hid_init(); }
  ~HidapiBackend() override { hid_exit(); }

  std::vector<std::string> interfacePaths() override {
    std::vector<std::string> paths;
    // Zero vendor and product list every HID device; matching on vendor and product is left to the
    // caller.
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) {
      // One interface may be listed once per top-level collection.
      if (d->path && std::find(paths.begin(), paths.end(), d->path) == paths.end()) {
        paths.emplace_back(d->path);
      }
    }
    hid_free_enumeration(list);
    return paths;
  }

  std::unique_ptr<HidHandle> open(const std::string& path) override {
    hid_device* device = hid_open_path(path.c_str());
    if (!device) return nullptr;
    // The handle takes ownership of device and keeps the path for its sysfs lookups.
    return std::make_unique<HidapiHandle>(device, path);
  }

  std::unique_ptr<PlugMonitor> createMonitor(int& error) override {
    udev* context = udev_new();
    if (!context) {
      // errno may not be set when udev_new fails, so ENOMEM stands in for 0.
      error = errno ? errno : ENOMEM;
      return nullptr;
    }
    // Listens to events that udev has already processed, not to raw kernel ones.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor) {
      error = errno ? errno : ENOMEM;
      udev_unref(context);
      return nullptr;
    }
    // Non-blocking, so a write from wake never blocks.
    int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
      error = errno;
      udev_monitor_unref(monitor);
      udev_unref(context);
      return nullptr;
    }
    // From here the monitor owns the context, the udev monitor and the eventfd.
    return std::make_unique<UdevMonitor>(context, monitor, wakeFd);
  }
};

}  // namespace

std::shared_ptr<HidBackend> makeHidapiBackend() { return std::make_shared<HidapiBackend>(); }

}  // namespace vx320
