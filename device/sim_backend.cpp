/*
 * Simulates HID devices inside one SimBackend whose mutex guards all device state, the event queue
 * and the flags, with one condition variable that both handle reads and monitor waits sleep on.
 * Attach, Detach, Press and Notify change that state and call notify_all, so each sleeper wakes
 * and checks its own condition. Handles and monitors keep a shared_ptr to the backend, and
 * devices_ is only appended to, so each Device pointer a handle holds stays valid.
 * makeSimulatedBackend attaches one device and starts a detached thread that turns lines from a
 * file into presses.
 */
#include "sim_backend.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <cstring>

namespace vx320 {

namespace {
// Report ID byte, button byte, one spare byte.
constexpr std::uint16_t kSimInputLength = 3;
constexpr int kSimBuffers = 32;
}  // namespace

class SimHandle : public HidHandle {
 public:
  SimHandle(std::shared_ptr<SimBackend> sim, SimBackend::Device* device)
      : sim_(std::move(sim)), device_(device) {}
  ~SimHandle() override {
    std::lock_guard lock(sim_->mutex_);
    // Balances the increment in open, so OpenNow counts the handles still alive.
    --device_->openNow;
  }

  bool attributes(std::uint16_t& vendor, std::uint16_t& product) override {
    std::lock_guard lock(sim_->mutex_);
    vendor = device_->vendor;
    product = device_->product;
    return true;
  }
  std::string serialNumber() override { return "SIM"; }
  std::string manufacturer() override { return "Simulated"; }
  bool caps(HidCaps& caps) override {
    std::lock_guard lock(sim_->mutex_);
    if (!device_->describable) return false;
    // A 3-byte input report, with no output or feature reports.
    caps = {kSimInputLength, 0, 0};
    return true;
  }
  int numInputBuffers() override { return kSimBuffers; }

  int read(std::uint8_t* buffer, std::size_t length, int timeoutMs) override {
    std::unique_lock lock(sim_->mutex_);
    // Counted before waiting, so a read that times out is counted as well.
    ++device_->reads;
    sim_->changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
      return !device_->present || !device_->reports.empty();
    });
    // A removed device fails at once, even when reports are still queued.
    if (!device_->present) return -1;
    if (device_->reports.empty()) return 0;
    std::vector<std::uint8_t> report = std::move(device_->reports.front());
    device_->reports.pop_front();
    // A report longer than the caller's buffer is cut off, and the rest of it is dropped.
    std::size_t n = std::min(length, report.size());
    std::memcpy(buffer, report.data(), n);
    return static_cast<int>(n);
  }

 private:
  std::shared_ptr<SimBackend> sim_;
  SimBackend::Device* device_;
};

class SimMonitor : public PlugMonitor {
 public:
  explicit SimMonitor(std::shared_ptr<SimBackend> sim) : sim_(std::move(sim)) {}
  ~SimMonitor() override {
    std::lock_guard lock(sim_->mutex_);
    // Once the monitor is gone, Notify drops every new event.
    sim_->following_ = false;
  }

  int registerNotifications() override {
    std::lock_guard lock(sim_->mutex_);
    // registrationError_ is never reset here, so each later registration returns the same error.
    if (sim_->registrationError_) return sim_->registrationError_;
    sim_->following_ = true;
    return 0;
  }

  bool wait(PlugEvent& event) override {
    std::unique_lock lock(sim_->mutex_);
    sim_->changed_.wait(lock, [this] { return sim_->woken_ || !sim_->events_.empty(); });
    // woken_ is checked first, so queued events stay unread after a wake; only createMonitor
    // clears it.
    if (sim_->woken_) return false;
    event = std::move(sim_->events_.front());
    sim_->events_.pop_front();
    return true;
  }

  void wake() override {
    std::lock_guard lock(sim_->mutex_);
    sim_->woken_ = true;
    // This also wakes blocked reads, which check their own condition and sleep again.
    sim_->changed_.notify_all();
  }

 private:
  std::shared_ptr<SimBackend> sim_;
};

SimBackend::Device* SimBackend::Find(const std::string& path) {
  for (auto& d : devices_) {
    if (d->path == path) return d.get();
  }
  return nullptr;
}

void SimBackend::Notify(PlugEvent event) {
  // Events raised before registration are dropped, so the device that makeSimulatedBackend
  // attaches is found by enumeration, not by an arrival notice.
  if (!following_) return;
  events_.push_back(std::move(event));
  changed_.notify_all();
}

void SimBackend::Attach(const std::string& path, std::uint16_t vendor, std::uint16_t product,
                        bool describable) {
  std::lock_guard lock(mutex_);
  auto device = std::make_unique<Device>();
  device->path = path;
  device->vendor = vendor;
  device->product = product;
  device->describable = describable;
  devices_.push_back(std::move(device));
  Notify({PlugEvent::Arrival, path});
}

void SimBackend::Detach(const std::string& path) {
  std::lock_guard lock(mutex_);
  // An unknown path still sends a removal notice.
  if (Device* d = Find(path)) d->present = false;
  changed_.notify_all();
  Notify({PlugEvent::Removal, path});
}

void SimBackend::NotifyRemoval(const std::string& path) {
  std::lock_guard lock(mutex_);
  Notify({PlugEvent::Removal, path});
}

void SimBackend::Press(const std::string& path, std::uint8_t b) {
  std::lock_guard lock(mutex_);
  // The report is ID 0, the button byte and a spare 0; an unknown path queues nothing.
  if (Device* d = Find(path)) d->reports.push_back({0x00, b, 0x00});
  changed_.notify_all();
}

void SimBackend::FailRegistration(int error) {
  std::lock_guard lock(mutex_);
  registrationError_ = error;
}

int SimBackend::Opens(const std::string& path) {
  std::lock_guard lock(mutex_);
  Device* d = Find(path);
  return d ? d->opens : 0;
}

int SimBackend::OpenNow(const std::string& path) {
  std::lock_guard lock(mutex_);
  Device* d = Find(path);
  return d ? d->openNow : 0;
}

int SimBackend::Reads(const std::string& path) {
  std::lock_guard lock(mutex_);
  Device* d = Find(path);
  return d ? d->reads : 0;
}

bool SimBackend::Following() {
  std::lock_guard lock(mutex_);
  return following_ && !woken_;
}

std::vector<std::string> SimBackend::interfacePaths() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> paths;
  for (auto& d : devices_) {
    // Detached devices drop out of enumeration but keep their entries, so counters can still be
    // read for them.
    if (d->present) paths.push_back(d->path);
  }
  return paths;
}

std::unique_ptr<HidHandle> SimBackend::open(const std::string& path) {
  std::lock_guard lock(mutex_);
  Device* d = Find(path);
  // A detached device cannot be opened again.
  if (!d || !d->present) return nullptr;
  ++d->opens;
  ++d->openNow;
  // shared_from_this requires that the backend itself is owned by a shared_ptr.
  return std::make_unique<SimHandle>(shared_from_this(), d);
}

std::unique_ptr<PlugMonitor> SimBackend::createMonitor(int&) {
  std::lock_guard lock(mutex_);
  // Clears a wake left over from an earlier monitor, so the new one waits again.
  woken_ = false;
  return std::make_unique<SimMonitor>(shared_from_this());
}

namespace {

// Reads presses until the process ends. A FIFO is opened again after each
// writer; a plain file is read once.
void FeedPresses(std::shared_ptr<SimBackend> sim, std::string file, std::string device) {
  for (;;) {
    // A missing or unreadable file is tried again every 200 ms.
    std::ifstream in(file);  // waits for a writer when the file is a FIFO
    if (!in) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      continue;
    }
    std::string line;
    while (std::getline(in, line)) {
      std::size_t used = 0;
      unsigned long value = 0;
      try {
        // Base 16, with leading spaces and an optional 0x allowed: "81" presses 0x81, and "1FF" is
        // masked to 0xFF.
        value = std::stoul(line, &used, 16);
      } catch (const std::exception&) {
        continue;  // a line that is no hex byte presses nothing
      }
      sim->Press(device, static_cast<std::uint8_t>(value & 0xFF));
    }
    struct stat st {};
    // After end of input a FIFO is opened again for the next writer; a plain file, or a failed
    // stat, ends the thread.
    if (::stat(file.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  }
}

}  // namespace

std::shared_ptr<HidBackend> makeSimulatedBackend(const std::string& pressesFile) {
  auto sim = std::make_shared<SimBackend>();
  const std::string device = "/dev/simulated-vx320";
  sim->Attach(device, 0x10C4, 0x82CD);
  // The thread keeps its own reference to sim while it runs.
  std::thread(FeedPresses, sim, pressesFile, device).detach();
  return sim;
}

}  // namespace vx320
