// The library through its C interface, on simulated devices.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "library.h"
#include "sim_backend.h"
#include "vx320.h"

namespace {

using namespace std::chrono_literals;
using Event = std::tuple<int, int, int>;

// Vendor and product of the devices these tests attach as timers; other pairs are not taken up.
constexpr std::uint16_t kVendor = 0x10C4;
constexpr std::uint16_t kProduct = 0x82CD;
const std::string kFirst = "/dev/hidraw0";
const std::string kSecond = "/dev/hidraw1";
// A device with another vendor and product, used where the library must leave it alone.
const std::string kKeyboard = "/dev/hidraw5";

// What the library handed to the host, from whichever thread.
std::mutex seenMutex;
// Filled from the library's threads, so every access holds seenMutex.
std::vector<std::string> logs;
std::vector<Event> events;

// Logger callback; returns 0 and keeps the line exactly as given.
int RecordLog(const char* text) {
  std::lock_guard lock(seenMutex);
  logs.emplace_back(text);
  return 0;
}

// Button callback; stores the button number and both flags as one event.
void RecordButton(int button, int flag1, int flag2) {
  std::lock_guard lock(seenMutex);
  events.emplace_back(button, flag1, flag2);
}

// Only an exact whole-line match counts.
bool Logged(const std::string& text) {
  std::lock_guard lock(seenMutex);
  for (const std::string& line : logs) {
    if (line == text) return true;
  }
  return false;
}

std::size_t EventCount() {
  std::lock_guard lock(seenMutex);
  return events.size();
}

// Uses at(), so asking past the end throws instead of reading past the vector.
Event EventAt(std::size_t i) {
  std::lock_guard lock(seenMutex);
  return events.at(i);
}

// Polls every 5 ms for up to 3 s and checks once more after the deadline, so a condition met right
// at the end still passes; on timeout it returns false rather than failing the test itself.
bool WaitFor(const std::function<bool()>& done) {
  for (auto end = std::chrono::steady_clock::now() + 3s; std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return done();
}

class Vx320Test : public ::testing::Test {
 protected:
  // Clears what earlier tests recorded, then points the library at this test's simulated backend
  // and logger before any test calls VX310_alloc.
  void SetUp() override {
    {
      std::lock_guard lock(seenMutex);
      logs.clear();
      events.clear();
    }
    vx320::UseBackend(sim);
    VX310_RegisterLoggerCallback(RecordLog);
  }

  // Also runs after tests that already called VX310_dealloc, so a second call has to be harmless;
  // both callbacks are then removed so that none is registered when the next test starts.
  void TearDown() override {
    VX310_dealloc();
    VX310_UnRegisterCallback();
    VX310_UnRegisterLoggerCallback();
  }

  // Presses and waits until the host has seen the event.
  Event PressAndWait(const std::string& path, std::uint8_t b) {
    // Counts events before pressing and returns the first new one, or all -1 when none arrived in
    // time.
    std::size_t before = EventCount();
    sim->Press(path, b);
    EXPECT_TRUE(WaitFor([&] { return EventCount() > before; })) << "no event for " << int{b};
    return EventCount() > before ? EventAt(before) : Event{-1, -1, -1};
  }

  // Every plug notice sent before this one has been handled once it returns.
  void SettleNotices() {
    // The static counter gives each call a new path from /dev/hidraw90 upward. Attaching a
    // non-timer device, waiting for the library to open it and then waiting 20 ms more relies on
    // notices being handled in order, so all earlier notices are done by then.
    static int n = 0;
    std::string marker = "/dev/hidraw" + std::to_string(90 + n++);
    sim->Attach(marker, 0x046D, 0xC31C);
    ASSERT_TRUE(WaitFor([&] { return sim->Opens(marker) > 0; }));
    std::this_thread::sleep_for(20ms);
  }

  // A new simulated backend for each test, so attached devices do not carry over.
  std::shared_ptr<vx320::SimBackend> sim = std::make_shared<vx320::SimBackend>();
};

// With only a non-timer device, alloc returns 0 and plug following still starts, but no polling
// thread is logged and the device is not kept open.
TEST_F(Vx320Test, NoTimerGivesZeroAndNoPollingThread) {
  sim->Attach(kKeyboard, 0x046D, 0xC31C);
  EXPECT_EQ(VX310_alloc(), 0);
  ASSERT_TRUE(WaitFor([&] { return sim->Following(); }));
  std::this_thread::sleep_for(150ms);
  EXPECT_FALSE(Logged("polling thread 0 starting"));
  EXPECT_EQ(sim->OpenNow(kKeyboard), 0);
}

// Even with nothing to close, dealloc is expected to take between 0.5 and 2 seconds.
TEST_F(Vx320Test, DeallocWithoutDevicesReturnsAfterAboutSixHundredMs) {
  EXPECT_EQ(VX310_alloc(), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(VX310_dealloc(), 0);
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took.count(), 0.5);
  EXPECT_LE(took.count(), 2.0);
}

TEST_F(Vx320Test, TwoTimersArePolledAsIndicesZeroAndOneUntilDealloc) {
  sim->Attach(kFirst, kVendor, kProduct);
  sim->Attach(kSecond, kVendor, kProduct);
  VX310_RegisterCallback(RecordButton);
  // Alloc returns 1 with two timers attached, not the count; VX310_DeviceCount is the one that
  // gives 2.
  EXPECT_EQ(VX310_alloc(), 1);
  EXPECT_TRUE(WaitFor([] { return Logged("polling thread 1 starting"); }));
  EXPECT_TRUE(Logged("polling thread 0 starting"));
  // The logged paths are upper-cased.
  EXPECT_TRUE(Logged("device path = /DEV/HIDRAW0"));
  EXPECT_TRUE(Logged("device path = /DEV/HIDRAW1"));
  EXPECT_EQ(VX310_isOpen(), 0);
  EXPECT_EQ(VX310_DeviceCount(), 2);

  // Each timer delivers through the same callback, and the low bits give the button.
  EXPECT_EQ(PressAndWait(kFirst, 0x01), Event(1, 0, 0));
  EXPECT_EQ(PressAndWait(kSecond, 0x02), Event(2, 0, 0));

  // After dealloc no device stays open, and a press on the first timer is never delivered.
  EXPECT_EQ(VX310_dealloc(), 0);
  EXPECT_EQ(VX310_DeviceCount(), 0);
  EXPECT_EQ(sim->OpenNow(kFirst), 0);
  EXPECT_EQ(sim->OpenNow(kSecond), 0);
  std::size_t before = EventCount();
  sim->Press(kFirst, 0x03);
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(EventCount(), before);
}

// From the cases: the low four bits are the button, bit 4 or bit 7 sets the first flag, and bit 5
// sets the second flag unless bit 7 is set.
TEST_F(Vx320Test, ButtonByteDecodesToButtonAndFlags) {
  const struct {
    std::uint8_t byte;
    Event event;
  } cases[] = {
      {0x93, {3, 1, 0}},   // bit 7 wins over bits 4 and 5
      {0x23, {3, 0, 1}},
      {0x31, {1, 1, 1}},
      {0x0F, {15, 0, 0}},
      {0xB0, {0, 1, 0}},
      {0x40, {0, 0, 0}},   // bit 6 means nothing
  };
  sim->Attach(kFirst, kVendor, kProduct);
  VX310_RegisterCallback(RecordButton);
  ASSERT_EQ(VX310_alloc(), 1);
  for (const auto& c : cases) {
    EXPECT_EQ(PressAndWait(kFirst, c.byte), c.event) << "byte " << int{c.byte};
  }
}

// With no callback registered, the polling thread does not read the device at all.
TEST_F(Vx320Test, WithoutCallbackNothingIsRead) {
  sim->Attach(kFirst, kVendor, kProduct);
  ASSERT_EQ(VX310_alloc(), 1);
  ASSERT_TRUE(WaitFor([] { return Logged("polling thread 0 starting"); }));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(sim->Reads(kFirst), 0);

  // A report pressed before registering waits in the device and is delivered once the callback is
  // registered, so exactly one event results.
  sim->Press(kFirst, 0x05);
  VX310_RegisterCallback(RecordButton);
  ASSERT_TRUE(WaitFor([] { return EventCount() == 1; }));
  EXPECT_EQ(EventAt(0), Event(5, 0, 0));
  EXPECT_GT(sim->Reads(kFirst), 0);

  // A report that arrives after unregistering is read but reaches no one.
  VX310_UnRegisterCallback();
  sim->Press(kFirst, 0x06);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(EventCount(), 1u);
}

// Registering nullptr returns 0 and leaves RecordButton in place.
TEST_F(Vx320Test, NullCallbackKeepsThePreviousOne) {
  sim->Attach(kFirst, kVendor, kProduct);
  VX310_RegisterCallback(RecordButton);
  EXPECT_EQ(VX310_RegisterCallback(nullptr), 0);
  ASSERT_EQ(VX310_alloc(), 1);
  EXPECT_EQ(PressAndWait(kFirst, 0x07), Event(7, 0, 0));
}

// A null logger removes the one SetUp installed, so a whole attach-and-press sequence logs
// nothing.
TEST_F(Vx320Test, NullLoggerRemovesTheLogger) {
  EXPECT_EQ(VX310_RegisterLoggerCallback(nullptr), 0);
  sim->Attach(kFirst, kVendor, kProduct);
  VX310_RegisterCallback(RecordButton);
  ASSERT_EQ(VX310_alloc(), 1);
  PressAndWait(kFirst, 0x01);
  std::lock_guard lock(seenMutex);
  EXPECT_TRUE(logs.empty());
}

// A matching vendor with another product is opened to be checked and closed again, and alloc
// returns 0.
TEST_F(Vx320Test, VendorOnlyMatchIsOpenedCheckedAndClosedAgain) {
  const std::string other = "/dev/hidraw3";
  sim->Attach(other, kVendor, 0x0001);
  EXPECT_EQ(VX310_alloc(), 0);
  EXPECT_GT(sim->Opens(other), 0);
  EXPECT_EQ(sim->OpenNow(other), 0);
}

// A timer whose descriptor cannot be read is still held open and counted, and the found banner is
// logged.
TEST_F(Vx320Test, UndescribableTimerIsKeptAndReported) {
  sim->Attach(kFirst, kVendor, kProduct, /*describable=*/false);
  EXPECT_EQ(VX310_alloc(), 1);
  EXPECT_TRUE(Logged("************* DEVICE FOUND *****************"));
  EXPECT_EQ(sim->OpenNow(kFirst), 1);
}

// Later arrivals are checked as they come: a non-timer gets no polling thread and is not held,
// while a second timer gets thread 1 and both timers keep delivering.
TEST_F(Vx320Test, ArrivingTimerGetsTheNextIndexAndOtherDevicesNothing) {
  sim->Attach(kFirst, kVendor, kProduct);
  VX310_RegisterCallback(RecordButton);
  ASSERT_EQ(VX310_alloc(), 1);
  ASSERT_TRUE(WaitFor([&] { return sim->Following(); }));

  sim->Attach(kKeyboard, 0x046D, 0xC31C);
  SettleNotices();
  EXPECT_FALSE(Logged("polling thread 1 starting"));
  EXPECT_EQ(sim->OpenNow(kKeyboard), 0);

  sim->Attach(kSecond, kVendor, kProduct);
  ASSERT_TRUE(WaitFor([] { return Logged("polling thread 1 starting"); }));
  EXPECT_TRUE(Logged("device path = /DEV/HIDRAW1"));
  EXPECT_EQ(PressAndWait(kSecond, 0x09), Event(9, 0, 0));
  EXPECT_EQ(PressAndWait(kFirst, 0x08), Event(8, 0, 0));
}

// A removal notice for a path the library does not hold logs nothing and leaves the open timer
// working.
TEST_F(Vx320Test, RemovalOfADeviceNotHeldChangesNothing) {
  sim->Attach(kFirst, kVendor, kProduct);
  VX310_RegisterCallback(RecordButton);
  ASSERT_EQ(VX310_alloc(), 1);
  ASSERT_TRUE(WaitFor([&] { return sim->Following(); }));

  sim->NotifyRemoval("/dev/hidraw7");
  SettleNotices();
  EXPECT_FALSE(Logged("Found device for removal!"));
  EXPECT_EQ(sim->OpenNow(kFirst), 1);
  EXPECT_EQ(PressAndWait(kFirst, 0x02), Event(2, 0, 0));
}

// Detaching the first timer is logged, drops the count to 1 and closes it while the second keeps
// delivering; 0x95 gives button 5 with the first flag set.
TEST_F(Vx320Test, RemovalOfTheFirstKeepsTheSecondDelivering) {
  sim->Attach(kFirst, kVendor, kProduct);
  sim->Attach(kSecond, kVendor, kProduct);
  VX310_RegisterCallback(RecordButton);
  ASSERT_EQ(VX310_alloc(), 1);
  ASSERT_TRUE(WaitFor([&] { return sim->Following(); }));

  sim->Detach(kFirst);
  ASSERT_TRUE(WaitFor([] { return Logged("Found device for removal!"); }));
  EXPECT_EQ(VX310_DeviceCount(), 1);
  EXPECT_TRUE(WaitFor([&] { return sim->OpenNow(kFirst) == 0; }));
  EXPECT_EQ(PressAndWait(kSecond, 0x04), Event(4, 0, 0));
  EXPECT_EQ(PressAndWait(kSecond, 0x95), Event(5, 1, 0));

  // The freed index goes to the next arrival.
  const std::string third = "/dev/hidraw2";
  // A third timer that arrives after the removal is opened and delivers alongside the second.
  sim->Attach(third, kVendor, kProduct);
  ASSERT_TRUE(WaitFor([] { return Logged("device path = /DEV/HIDRAW2"); }));
  EXPECT_EQ(PressAndWait(third, 0x0A), Event(10, 0, 0));
  EXPECT_EQ(PressAndWait(kSecond, 0x0B), Event(11, 0, 0));
}

// When registering for plug notices fails, the errno value and its text are logged and alloc still
// takes the timers already present, but later arrivals are never opened.
TEST_F(Vx320Test, FailedNotificationRegistrationIsLoggedAndTheHostRunsOn) {
  sim->FailRegistration(EACCES);
  sim->Attach(kFirst, kVendor, kProduct);
  VX310_RegisterCallback(RecordButton);
  ASSERT_EQ(VX310_alloc(), 1);
  ASSERT_TRUE(WaitFor([] { return Logged("Error 13: Permission denied"); }));
  EXPECT_EQ(PressAndWait(kFirst, 0x01), Event(1, 0, 0));

  // Plugging is no longer followed.
  sim->Attach(kSecond, kVendor, kProduct);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(sim->Opens(kSecond), 0);
}

}  // namespace
