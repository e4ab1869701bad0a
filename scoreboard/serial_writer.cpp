/*
 * Runs one thread per connection that takes frames from a queue and writes them to the port,
 * pacing itself by an estimate of when the line will be idle. Send, Stop and the getters meet that
 * thread through mutex_ and cv_. The port itself is written unlocked, with writing_ marking the
 * write. After a failed write the port is closed, and Reopen retries until it opens, then requeues
 * board_.
 */
#include "scoreboard/serial_writer.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/cp1252.h"

using Clock = std::chrono::steady_clock;

namespace {

int Number(const std::string& text, int fallback) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text that is not wholly a positive number gives the fallback: "9600" gives 9600, while "96x"
  // and "0" do not.
  return ec == std::errc() && end == text.data() + text.size() && value > 0 ? value : fallback;
}

}  // namespace

std::chrono::nanoseconds CharacterTime(const SerialSettings& s) {
  int baud = Number(s.baudRate, 0);
  if (baud <= 0) return std::chrono::nanoseconds(0);
  int bits = 1 + Number(s.dataBits, 8) + Number(s.stopBits, 1) + (cp1252::equalsIgnoreCase(s.parity, "None") ? 0 : 1);
  // At 9600 baud, 8 data bits, 1 stop bit and parity None: 10 bits, 10 * 1e9 / 9600 = 1041666 ns
  // per character.
  return std::chrono::nanoseconds(static_cast<long long>(bits) * 1000000000LL / baud);
}

SerialWriter::SerialWriter(SerialPort& port, SerialSettings settings, std::function<void()> wake, Timing timing)
    : port_(port),
      settings_(std::move(settings)),
      wake_(std::move(wake)),
      timing_(timing),
      charTime_(CharacterTime(settings_)),
      thread_([this] { Run(); }) {}

SerialWriter::~SerialWriter() {
  if (thread_.joinable()) Stop(std::chrono::milliseconds(0));
}

void SerialWriter::Send(int key, std::string frame) {
  std::lock_guard lock(mutex_);
  board_[key] = frame;
  // While the port is away the board's content is kept; it all goes on return.
  if (lost_) return;
  // A waiting frame of the same key is removed and the new one goes to the back.
  auto waiting = std::find_if(queue_.begin(), queue_.end(), [key](const auto& q) { return q.first == key; });
  if (waiting != queue_.end()) {
    queue_.erase(waiting);
    ++replaced_;
  }
  queue_.emplace_back(key, std::move(frame));
  cv_.notify_all();
}

void SerialWriter::Stop(std::chrono::milliseconds limit) {
  {
    std::unique_lock lock(mutex_);
    cv_.wait_until(lock, Clock::now() + limit, [this] { return lost_ || (queue_.empty() && !writing_); });
    quit_ = true;
    cv_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

std::vector<SerialWriter::News> SerialWriter::TakeNews() {
  std::lock_guard lock(mutex_);
  return std::exchange(news_, {});
}

std::size_t SerialWriter::Written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::size_t SerialWriter::Replaced() const {
  std::lock_guard lock(mutex_);
  return replaced_;
}

void SerialWriter::Tell(Change change, std::string detail) {
  news_.push_back({change, std::move(detail)});
  // wake_ runs with mutex_ held, so it must not call TakeNews or anything else that locks it.
  if (wake_) wake_();
}

void SerialWriter::Run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (lost_) {
      Reopen(lock);
      continue;
    }
    if (queue_.empty()) {
      cv_.wait(lock, [this] { return quit_ || !queue_.empty(); });
      continue;
    }
    // Kept here rather than in the driver's buffer, where it could no longer
    // be replaced by newer content.
    auto allowance = charTime_ * static_cast<long long>(timing_.aheadBytes);
    // At 1041666 ns per character the allowance for 516 bytes is about 537 ms; a frame waits until
    // the line's backlog is within that.
    if (lineFreeAt_ - allowance > Clock::now()) {
      cv_.wait_until(lock, lineFreeAt_ - allowance, [this] { return quit_; });
      continue;
    }
    std::string frame = std::move(queue_.front().second);
    queue_.pop_front();
    WriteOne(lock, frame);
    cv_.notify_all();
  }
}

bool SerialWriter::WriteOne(std::unique_lock<std::mutex>& lock, const std::string& frame) {
  writing_ = true;
  // Unlocked so Send is not held up by a slow port; writing_ keeps Stop waiting meanwhile.
  lock.unlock();
  std::string error;
  bool ok = port_.Write(frame, &error);
  if (!ok) port_.Close();
  lock.lock();
  writing_ = false;
  if (ok) {
    ++written_;
    // From an idle line the estimate starts now; a 43-byte frame at 9600 baud 8N1 adds about 45
    // ms.
    lineFreeAt_ = std::max(lineFreeAt_, Clock::now()) + charTime_ * static_cast<long long>(frame.size());
    return true;
  }
  lost_ = true;
  queue_.clear();
  Tell(Change::Lost, error);
  return false;
}

void SerialWriter::Reopen(std::unique_lock<std::mutex>& lock) {
  // A pulled adapter's device node lingers a moment; trying at once would
  // find the dying one.
  if (cv_.wait_for(lock, timing_.reopenEvery, [this] { return quit_; })) return;
  lock.unlock();
  bool opened = port_.Open(settings_, nullptr);
  lock.lock();
  if (!opened) return;
  lost_ = false;
  lineFreeAt_ = Clock::now();
  queue_.clear();
  // board_ is a map, so the whole content is resent in ascending key order.
  for (const auto& [key, frame] : board_) queue_.emplace_back(key, frame);
  Tell(Change::Back, {});
}
