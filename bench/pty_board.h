#pragma once
// The board end of a pseudo-terminal for the benchmarks: the program opens
// the terminal end by its path; what arrives is kept, read as fast as it comes.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

class Board {
 public:
  Board() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    path_ = ::ptsname(master_);
    // Held open, so the far end never looks hung up while the program is away.
    terminal_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    reader_ = std::thread([this] {
      char buf[4096];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t got = ::read(master_, buf, sizeof buf);
        if (got > 0) {
          std::lock_guard lock(mutex_);
          received_.append(buf, static_cast<std::size_t>(got));
        }
        else if (got < 0 && errno != EAGAIN && errno != EINTR) break;
      }
    });
  }
  ~Board() { Stop(); }
  void Stop() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) ::close(master_);
    if (terminal_ >= 0) ::close(terminal_);
    master_ = terminal_ = -1;
  }
  const std::string& path() const { return path_; }
  std::size_t bytes() const {
    std::lock_guard lock(mutex_);
    return received_.size();
  }
  // Whether a frame holding both parts arrived after `from`.
  bool Arrived(std::size_t from, const std::string& head, const std::string& tail) const {
    std::lock_guard lock(mutex_);
    std::size_t at = received_.find(head, from);
    // The score closes the frame: 16 more characters of text, then EOT.
    return at != std::string::npos && received_.size() >= at + head.size() + 17 &&
           received_.compare(at + head.size() + 17 - tail.size(), tail.size(), tail) == 0;
  }
  std::string Received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // Keeps a long soak small.
  void Forget() {
    std::lock_guard lock(mutex_);
    received_.clear();
  }

 private:
  int master_ = -1, terminal_ = -1;
  std::string path_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string received_;
  std::thread reader_;
};
