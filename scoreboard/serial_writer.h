#pragma once
// Scoreboard frames go out on a thread of their own, so the GUI thread never
// waits for a slow line. The queue keeps the order of the frames; a frame for
// a board line that still waits is replaced by the newer one, so a board that
// falls behind skips to its newest content. A port that fails (a USB adapter
// pulled out) is closed and opened again until it is back; the board then gets
// its whole last content.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_port.h"

// How long one character takes on the line (start bit, data, parity, stop).
std::chrono::nanoseconds CharacterTime(const SerialSettings& settings);

class SerialWriter {
 public:
  struct Timing {
    // Between attempts to open a lost port.
    std::chrono::milliseconds reopenEvery{500};
    // How far the bytes handed to the driver may run ahead of the line: one
    // board's worth goes out at once, more waits here, where it can still be
    // replaced.
    std::size_t aheadBytes = 12 * 43;
  };
  enum class Change { Lost, Back };
  struct News {
    Change change;
    std::string detail;  // the reason of a loss
  };

  // `port` is open; the writer owns it until Stop. `wake` is called on the
  // writer's thread when there is news to take.
  SerialWriter(SerialPort& port, SerialSettings settings, std::function<void()> wake, Timing timing);
  SerialWriter(SerialPort& port, SerialSettings settings, std::function<void()> wake)
      : SerialWriter(port, std::move(settings), std::move(wake), Timing{}) {}
  ~SerialWriter();
  SerialWriter(const SerialWriter&) = delete;
  SerialWriter& operator=(const SerialWriter&) = delete;

  // Queues a frame; `key` names the board line (and position) it fills.
  void Send(int key, std::string frame);
  // Waits up to `limit` for the queued frames to go out (not while the port
  // is lost), then ends the thread. The port is left for the caller to close.
  void Stop(std::chrono::milliseconds limit);
  // Losses and returns since the last call, in order.
  std::vector<News> TakeNews();
  // Frames written to the port and frames replaced before they went.
  std::size_t Written() const;
  std::size_t Replaced() const;

 private:
  void Run();
  bool WriteOne(std::unique_lock<std::mutex>& lock, const std::string& frame);
  void Reopen(std::unique_lock<std::mutex>& lock);
  void Tell(Change change, std::string detail);

  SerialPort& port_;
  SerialSettings settings_;
  std::function<void()> wake_;
  Timing timing_;
  std::chrono::nanoseconds charTime_;
  std::chrono::steady_clock::time_point lineFreeAt_{};

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::pair<int, std::string>> queue_;
  // The last frame of every key: what a board that comes back is sent.
  std::map<int, std::string> board_;
  std::vector<News> news_;
  bool lost_ = false;
  bool writing_ = false;
  bool quit_ = false;
  std::size_t written_ = 0, replaced_ = 0;
  std::thread thread_;
};
