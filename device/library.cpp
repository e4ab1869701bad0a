#include "library.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "hid_device.h"
#include "vx320.h"

namespace vx320 {

namespace {

using namespace std::chrono_literals;

struct ThreadRecord {
  std::shared_ptr<CHIDDevice> device;  // the thread stays bound to this device
  int deviceIndex = 0;                 // its position when it started
  std::jthread thread;
};

struct Library {
  std::atomic<VX310_ButtonCallback> button{nullptr};
  std::atomic<VX310_LoggerCallback> logger{nullptr};

  std::mutex mutex;  // guards everything below
  std::shared_ptr<HidBackend> backend;
  std::vector<std::shared_ptr<CHIDDevice>> devices;  // position = device index
  std::vector<ThreadRecord> threads;
  std::jthread monitor;
  bool stopping = false;  // VX310_dealloc under way: nothing may be added
};

Library& lib() {
  static Library instance;
  return instance;
}

std::shared_ptr<HidBackend> CurrentBackend() {
  Library& g = lib();
  std::lock_guard lock(g.mutex);
  // VX320_SIMULATE names a file or FIFO of presses for one simulated timer.
  if (!g.backend) {
    const char* presses = std::getenv("VX320_SIMULATE");
    g.backend = presses && *presses ? makeSimulatedBackend(presses) : makeHidapiBackend();
  }
  return g.backend;
}

void StopThread(ThreadRecord& record) {
  record.thread.request_stop();
  if (record.thread.joinable()) record.thread.join();
}

void Decode(std::uint8_t b, int& button, int& flag1, int& flag2) {
  button = b & 0x0F;
  if (b & 0x80) {
    flag1 = 1;
    flag2 = 0;
  } else {
    flag1 = (b >> 4) & 1;
    flag2 = (b >> 5) & 1;
  }
}

void PollingThread(std::stop_token stop, std::shared_ptr<CHIDDevice> device, int deviceIndex) {
  std::stop_callback cancel(stop, [&device] { device->CancelReads(); });
  LogMessage("polling thread %i starting", deviceIndex);
  std::mutex sleepMutex;
  std::condition_variable_any sleeper;
  while (!stop.stop_requested()) {
    if (lib().button.load()) {
      std::uint8_t data[255] = {};
      int length = 0;
      if (ReadButtonReport(*device, length, data) == 0) {
        // The host may have unregistered while the read waited.
        if (VX310_ButtonCallback callback = lib().button.load()) {
          int button, flag1, flag2;
          Decode(data[0], button, flag1, flag2);
          callback(button, flag1, flag2);
        }
      }
    }
    std::unique_lock lock(sleepMutex);
    sleeper.wait_for(lock, stop, 50ms, [] { return false; });
  }
}

// Appends an opened device and starts its polling thread. False, leaving the
// device to close with its last owner, while the library is stopping.
bool AddDevice(std::shared_ptr<CHIDDevice> device) {
  Library& g = lib();
  std::lock_guard lock(g.mutex);
  if (g.stopping) return false;
  int index = static_cast<int>(g.devices.size());
  g.devices.push_back(device);
  g.threads.push_back({device, index, std::jthread(PollingThread, device, index)});
  return true;
}

void OnArrival(HidBackend& backend) {
  if (CountDevices(backend, kVendorId, kProductId) <= 0) return;
  auto device = std::make_shared<CHIDDevice>(backend);
  int error = device->OpenFirstDevice(kVendorId, kProductId, 0);
  if (error != kSuccess) {
    // As at start-up: a device we could not open gets no thread.
    LogMessage("Could not open device, error %i", error);
    return;
  }
  AddDevice(std::move(device));
}

void OnRemoval(const std::string& path) {
  std::string wanted = path;
  for (char& c : wanted) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  Library& g = lib();
  std::vector<ThreadRecord> stopped;
  std::vector<std::shared_ptr<CHIDDevice>> removed;
  {
    std::lock_guard lock(g.mutex);
    for (std::size_t pos = 0; pos < g.devices.size();) {
      if (g.devices[pos]->DevicePath() != wanted) {
        ++pos;
        continue;
      }
      std::shared_ptr<CHIDDevice> device = g.devices[pos];
      for (std::size_t t = 0; t < g.threads.size();) {
        if (g.threads[t].device == device) {
          stopped.push_back(std::move(g.threads[t]));
          g.threads.erase(g.threads.begin() + static_cast<std::ptrdiff_t>(t));
        } else {
          ++t;
        }
      }
      removed.push_back(device);
      g.devices.erase(g.devices.begin() + static_cast<std::ptrdiff_t>(pos));
    }
  }
  // Outside the lock: the logger is host code and joining waits for a read.
  for (std::size_t i = 0; i < removed.size(); ++i) LogMessage("Found device for removal!");
  for (ThreadRecord& record : stopped) StopThread(record);
}

// Follows plugging and unplugging; the udev monitor stands where Windows has a
// hidden window receiving device-change messages.
void WindowThread(std::stop_token stop, std::shared_ptr<HidBackend> backend) {
  int error = 0;
  std::unique_ptr<PlugMonitor> monitor = backend->createMonitor(error);
  if (!monitor) {
    LogLastError(error);
    return;
  }
  if ((error = monitor->registerNotifications()) != 0) {
    // Without notices we only stop following plug and unplug; the host and
    // the devices already held keep running.
    LogLastError(error);
    return;
  }
  std::stop_callback wake(stop, [&monitor] { monitor->wake(); });
  PlugEvent event;
  while (!stop.stop_requested()) {
    if (!monitor->wait(event)) continue;
    if (event.kind == PlugEvent::Arrival) {
      OnArrival(*backend);
    } else if (event.kind == PlugEvent::Removal) {
      OnRemoval(event.path);
    }
  }
}

}  // namespace

void LogMessage(const char* format, ...) {
  VX310_LoggerCallback logger = lib().logger.load();
  if (!logger) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  logger(text);
}

void LogLastError(int error) {
  char buffer[256];
  const char* message = strerror_r(error, buffer, sizeof buffer);
  LogMessage("Error %i: %s", error, message);
}

void UseBackend(std::shared_ptr<HidBackend> backend) {
  Library& g = lib();
  std::lock_guard lock(g.mutex);
  g.backend = std::move(backend);
}

}  // namespace vx320

using namespace vx320;

extern "C" {

int VX310_alloc(void) {
  std::shared_ptr<HidBackend> backend = CurrentBackend();
  {
    Library& g = lib();
    std::lock_guard lock(g.mutex);
    if (!g.monitor.joinable()) g.monitor = std::jthread(WindowThread, backend);
  }
  int count = CountDevices(*backend, kVendorId, kProductId);
  if (count < 1) return 0;
  for (int i = 0; i < count; ++i) {
    auto device = std::make_shared<CHIDDevice>(*backend);
    int error = device->OpenFirstDevice(kVendorId, kProductId, 0);
    if (error != kSuccess) {
      LogMessage("Could not open device, error %i", error);
      continue;
    }
    AddDevice(std::move(device));
    std::this_thread::sleep_for(100ms);
  }
  return 1;
}

int VX310_dealloc(void) {
  Library& g = lib();
  std::this_thread::sleep_for(100ms);
  {
    std::lock_guard lock(g.mutex);
    g.stopping = true;
  }
  // Threads are asked to stop and joined, last first: a killed thread could
  // die holding a lock or halfway through a read.
  for (;;) {
    ThreadRecord record;
    {
      std::lock_guard lock(g.mutex);
      if (g.threads.empty()) break;
      record = std::move(g.threads.back());
      g.threads.pop_back();
    }
    StopThread(record);
  }
  std::jthread monitor;
  {
    std::lock_guard lock(g.mutex);
    monitor = std::move(g.monitor);
  }
  if (monitor.joinable()) {
    monitor.request_stop();
    monitor.join();
  }
  std::this_thread::sleep_for(500ms);
  for (;;) {
    std::shared_ptr<CHIDDevice> device;
    {
      std::lock_guard lock(g.mutex);
      if (g.devices.empty()) break;
      device = std::move(g.devices.back());
      g.devices.pop_back();
    }
    if (device->IsOpen()) device->Close();
    device.reset();
    std::this_thread::sleep_for(100ms);
  }
  {
    std::lock_guard lock(g.mutex);
    g.stopping = false;
  }
  return 0;
}

int VX310_isOpen(void) { return 0; }

int VX310_DeviceCount(void) {
  Library& g = lib();
  std::lock_guard lock(g.mutex);
  return static_cast<int>(g.devices.size());
}

int VX310_RegisterCallback(VX310_ButtonCallback callback) {
  if (callback) lib().button.store(callback);
  return 0;
}

int VX310_UnRegisterCallback(void) {
  lib().button.store(nullptr);
  std::this_thread::sleep_for(100ms);
  return 0;
}

int VX310_RegisterLoggerCallback(VX310_LoggerCallback logger) {
  lib().logger.store(logger);
  return 0;
}

int VX310_UnRegisterLoggerCallback(void) {
  lib().logger.store(nullptr);
  return 0;
}

}  // extern "C"
