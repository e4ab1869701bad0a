#pragma once
// A simulated set of HID devices for tests: plug and pull devices, press their
// buttons, and see how the library opened and read them.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hid_backend.h"

namespace vx320 {

class SimBackend : public HidBackend, public std::enable_shared_from_this<SimBackend> {
 public:
  // Present from now on; an arrival notice goes out when plug following runs.
  // A device that is not describable opens but gives no report lengths.
  void Attach(const std::string& path, std::uint16_t vendor, std::uint16_t product,
              bool describable = true);
  // Gone: reads on it fail, and a removal notice goes out.
  void Detach(const std::string& path);
  // A removal notice only.
  void NotifyRemoval(const std::string& path);
  // The device sends one input report whose first data byte is b.
  void Press(const std::string& path, std::uint8_t b);
  // The next notification registration fails with this error number.
  void FailRegistration(int error);

  int Opens(const std::string& path);    // opens so far
  int OpenNow(const std::string& path);  // handles open now
  int Reads(const std::string& path);    // read calls so far
  bool Following();                      // notifications registered and not woken

  std::vector<std::string> interfacePaths() override;
  std::unique_ptr<HidHandle> open(const std::string& path) override;
  std::unique_ptr<PlugMonitor> createMonitor(int& error) override;

  struct Device {
    std::string path;
    std::uint16_t vendor = 0, product = 0;
    bool describable = true;
    bool present = true;
    int opens = 0, openNow = 0, reads = 0;
    std::deque<std::vector<std::uint8_t>> reports;
  };

 private:
  friend class SimHandle;
  friend class SimMonitor;
  Device* Find(const std::string& path);  // under mutex_
  void Notify(PlugEvent event);           // under mutex_

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Device>> devices_;  // in interface order
  std::deque<PlugEvent> events_;
  bool following_ = false;
  bool woken_ = false;
  int registrationError_ = 0;
};

}  // namespace vx320
