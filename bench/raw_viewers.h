/*
 * RawViewers opens `count` sockets, each from its own loopback address, on a background thread. It
 * sends a fixed upgrade request on each, then polls them all with a 100 ms timeout. Bytes pile up
 * in each viewer's buffer until the HTTP response and whole unmasked frames can be parsed. The
 * caller steers it through atomics: zero `holding`, then set `wanted`. Each viewer adds to
 * `holding` once when it first gets a sequence at or above `wanted`, and `allAt` records when the
 * last one does. Destruction sets the stop flag, joins the thread within about one poll timeout,
 * and closes the sockets.
 */
#pragma once
// WebSocket viewers of the live overlay for the benchmarks, each from a
// loopback address of its own (127.0.0.10 on), as the devices of a venue
// network would be: plain sockets served by one thread with poll(), reading
// the server's text messages and noting the newest sequence each holds.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A socket connected to 127.0.0.1:`port` from the loopback address numbered
// `host` (1 is 127.0.0.1, 300 is 127.0.1.44); blocking; -1 on failure.
inline int ConnectFrom(std::uint32_t host, std::uint16_t port, int receiveBuffer = 0) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  // The receive-buffer size is applied before bind and connect. A failed setsockopt is ignored.
  if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(INADDR_LOOPBACK - 1 + host);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline constexpr char kViewerHandshake[] =
    "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";

class RawViewers {
 public:
  using Clock = std::chrono::steady_clock;
  // The default is larger than any real sequence, so `holding` stays at 0 until a caller lowers
  // `wanted`.
  std::atomic<long long> wanted{1LL << 60};  // the sequence waited for
  std::atomic<int> holding{0};               // viewers holding it (or newer)
  std::atomic<int> open{0};                  // viewers past the handshake
  std::atomic<Clock::rep> allAt{0};          // when the last one got it

  // The thread starts at once. Passing `want` makes a viewer count from its very first message,
  // which is how a lone viewer can wait for the sequence current when it was made.
  RawViewers(std::uint16_t port, int count, long long want = 1LL << 60)
      : wanted(want), count_(count), viewers_(static_cast<std::size_t>(count)) {
    thread_ = std::thread([this, port] { Run(port); });
  }
  ~RawViewers() {
    stop_ = true;
    thread_.join();
    for (Viewer& v : viewers_)
      if (v.fd >= 0) ::close(v.fd);
  }
  RawViewers(const RawViewers&) = delete;
  RawViewers& operator=(const RawViewers&) = delete;

 private:
  struct Viewer {
    int fd = -1;
    bool upgraded = false;
    std::string buffer, message;
    long long seen = 0;
  };

  // atoll stops at the first character that is not a digit, so `{"sequence":42,` gives 42. A
  // message without the key gives -1 and never counts.
  static long long SequenceIn(std::string_view text) {
    static constexpr std::string_view key = "\"sequence\":";
    const auto at = text.find(key);
    return at == std::string_view::npos ? -1 : std::atoll(std::string(text.substr(at + key.size(), 20)).c_str());
  }

  void Message(Viewer& v) {
    const long long seq = SequenceIn(v.message);
    v.message.clear();
    const long long want = wanted.load();
    // The `v.seen < want` test makes each viewer count once per target. With want 5 and seen 4, a
    // message of 5 counts; a later 6 does not, because seen is now 5. Only the increment that
    // reaches count_ stores allAt.
    if (v.seen < want && seq >= want && ++holding == count_) allAt = Clock::now().time_since_epoch().count();
    if (seq > v.seen) v.seen = seq;
  }

  // The server's frames are not masked; a message may come in several.
  void Frames(Viewer& v) {
    // Only a 101 status counts toward `open`. Bytes after the blank line stay in the buffer as the
    // start of the frames.
    if (!v.upgraded) {
      const auto end = v.buffer.find("\r\n\r\n");
      if (end == std::string::npos) return;
      v.upgraded = v.buffer.compare(0, 12, "HTTP/1.1 101") == 0;
      if (v.upgraded) ++open;
      v.buffer.erase(0, end + 4);
    }
    std::size_t at = 0;
    for (;;) {
      // Each frame needs two header bytes; the length is the low 7 bits of the second. A value of
      // 126 means a 16-bit big-endian length follows, and 127 means a 64-bit one. For example, 126
      // followed by 0x01 0x00 gives a 256-byte payload with a 4-byte head. An incomplete frame
      // stops the loop and waits for more bytes.
      if (v.buffer.size() < at + 2) break;
      const auto b0 = static_cast<unsigned char>(v.buffer[at]);
      std::uint64_t length = static_cast<unsigned char>(v.buffer[at + 1]) & 0x7f;
      std::size_t head = 2;
      const std::size_t extra = length == 126 ? 2 : length == 127 ? 8 : 0;
      if (v.buffer.size() < at + head + extra) break;
      if (extra) {
        length = 0;
        for (std::size_t k = 0; k < extra; ++k) length = length << 8 | static_cast<unsigned char>(v.buffer[at + 2 + k]);
        head += extra;
      }
      if (v.buffer.size() < at + head + length) break;
      const int op = b0 & 0x0f;
      // Text (1) and continuation (0) payloads are joined, and the FIN bit (0x80) completes the
      // message. Frames with any other opcode are skipped over by their length.
      if (op == 1 || op == 0) {
        v.message.append(v.buffer, at + head, length);
        if (b0 & 0x80) Message(v);
      }
      at += head + length;
    }
    v.buffer.erase(0, at);
  }

  void Run(std::uint16_t port) {
    // Connections are blocking and made one after another from hosts 10+i. A socket is switched to
    // non-blocking only after its handshake is sent. A failed viewer keeps fd -1, which poll
    // ignores.
    for (int i = 0; i < count_ && !stop_; ++i) {
      Viewer& v = viewers_[static_cast<std::size_t>(i)];
      v.fd = ConnectFrom(static_cast<std::uint32_t>(10 + i), port);
      if (v.fd < 0) continue;
      if (::send(v.fd, kViewerHandshake, sizeof kViewerHandshake - 1, MSG_NOSIGNAL) < 0) {
        ::close(v.fd);
        v.fd = -1;
        continue;
      }
      ::fcntl(v.fd, F_SETFL, ::fcntl(v.fd, F_GETFL) | O_NONBLOCK);
    }
    std::vector<pollfd> fds(viewers_.size());
    char chunk[65536];
    while (!stop_) {
      for (std::size_t i = 0; i < viewers_.size(); ++i) fds[i] = {viewers_[i].fd, POLLIN, 0};
      ::poll(fds.data(), fds.size(), 100);
      for (std::size_t i = 0; i < viewers_.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        Viewer& v = viewers_[i];
        // Reads until recv has nothing more. A return of 0 closes the socket. Frames still parses
        // whatever was buffered before the close.
        for (;;) {
          const ssize_t n = ::recv(v.fd, chunk, sizeof chunk, 0);
          if (n > 0) {
            v.buffer.append(chunk, static_cast<std::size_t>(n));
            continue;
          }
          if (n == 0) {
            ::close(v.fd);
            v.fd = -1;
          }
          break;
        }
        Frames(v);
      }
    }
  }

  const int count_;
  std::vector<Viewer> viewers_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
