// The live overlay of the real program under a hostile device's mix, on
// loopback: 1 000 silent connections, one client holding 200 idle sockets
// (reopening each one closed), a long poll followed by a stream of up to
// 3 GB, 300 WebSocket clients and one viewer that never reads, while the
// standings change 20 times a second. Meanwhile a well-behaved client polls
// /live.json and a well-behaved WebSocket viewer (connected first) follows
// every change. Prints the program's peak resident memory, the well-behaved
// clients' success and the poll's latency. The hostile device has an address
// of its own, 127.0.0.2 (loopback too), as it would on the venue network.
// usage: overlay_abuse_bench [seconds]   (runs bin/tavolux next to this program)
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <QWebSocket>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/diving_feed.h"
#include "platform/text_file.h"
#include "tests/support/http_peer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::atomic<bool> running{true};
quint16 port = 0;

// A blocking or non-blocking socket of the hostile device connected to the
// overlay; -1 on failure.
int Connect(bool blocking, int receiveBuffer = 0) {
  int fd = ::socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
  if (fd < 0) return -1;
  if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
    ::close(fd);
    return -1;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads what is there; false once the other side has closed.
bool Drain(int fd) {
  char buf[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN || errno == EINPROGRESS);
  }
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

const char kHandshake[] =
    "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";

void Silent(int count) {
  std::vector<int> fds;
  for (int i = 0; i < count && running; ++i) fds.push_back(Connect(false));
  while (running) Pause(50);
  for (int fd : fds) ::close(fd);
}

std::atomic<long long> reopened{0};
void Holder(int count) {
  std::vector<int> fds(static_cast<std::size_t>(count), -1);
  while (running) {
    for (int& fd : fds)
      if (fd < 0 || !Drain(fd)) {
        if (fd >= 0) ::close(fd);
        fd = Connect(false);
        ++reopened;
      }
    Pause(10);
  }
  for (int fd : fds) ::close(fd);
}

std::atomic<long long> streamed{0}, streams{0};
void Streamer(long long total) {
  const std::string head = "GET /live.json?since=999999999 HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string chunk(256 * 1024, 'x');
  timeval limit{1, 0};
  while (running && streamed < total) {
    int fd = Connect(true);
    if (fd < 0) {
      Pause(10);
      continue;
    }
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ++streams;
    if (::send(fd, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size()))
      while (running && streamed < total) {
        const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        streamed += n;
      }
    ::close(fd);
  }
}

void WebSocketCrowd(int count) {
  std::vector<int> fds;
  for (int i = 0; i < count && running; ++i) {
    int fd = Connect(true);
    if (fd >= 0 && ::send(fd, kHandshake, sizeof kHandshake - 1, MSG_NOSIGNAL) > 0) fds.push_back(fd);
  }
  while (running) {
    for (int fd : fds) Drain(fd);
    Pause(10);
  }
  for (int fd : fds) ::close(fd);
}

void NonReader() {
  int fd = Connect(true, 4096);
  if (fd >= 0) ::send(fd, kHandshake, sizeof kHandshake - 1, MSG_NOSIGNAL);
  while (running) Pause(50);
  if (fd >= 0) ::close(fd);
}

long long StatusKb(qint64 pid, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::string(key).size());
  return -1;
}

double At(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 30;
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);

  fs::path dir = fs::temp_directory_path() / ("tavolux_overlay_abuse_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path display = dir / "Standing.txt";
  textfile::writeLines(display, Standings(0));
  port = FreePort();
  QProcess tavolux;
  tavolux.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  tavolux.start(QCoreApplication::applicationDirPath() + "/tavolux",
                {"--headless", "--working-dir", QString::fromStdString(dir.string()), "--overlay-port",
                 QString::number(port)});
  if (!tavolux.waitForStarted()) {
    std::fprintf(stderr, "cannot start tavolux\n");
    return 1;
  }
  auto sequence = [&] { return QJsonDocument::fromJson(BodyOf(Get(port, "/live.json"))).object()["sequence"].toInteger(); };
  SpinUntil([&] { return sequence() >= 2; }, 30000);
  const long long startKb = StatusKb(tavolux.processId(), "VmRSS:");

  // The well-behaved viewer, first in: it records every sequence it receives.
  std::set<long long> seen;
  QWebSocket viewer;
  QObject::connect(&viewer, &QWebSocket::textMessageReceived, [&](const QString& m) {
    seen.insert(QJsonDocument::fromJson(m.toUtf8()).object()["sequence"].toInteger());
  });
  viewer.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
  SpinUntil([&] { return !seen.empty(); }, 10000);

  std::vector<std::thread> abusers;
  abusers.emplace_back(Silent, 1000);
  abusers.emplace_back(Holder, 200);
  abusers.emplace_back(Streamer, 3LL << 30);
  abusers.emplace_back(WebSocketCrowd, 300);
  abusers.emplace_back(NonReader);

  int change = 0;
  QTimer changes;
  QObject::connect(&changes, &QTimer::timeout, [&] { textfile::writeLines(display, Standings(++change)); });
  changes.start(50);

  std::vector<double> latency;
  int polls = 0, answered = 0, refused = 0;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    const Clock::time_point t = Clock::now();
    const QByteArray a = Get(port, "/live.json");
    ++polls;
    if (StatusOf(a) == 200 && QJsonDocument::fromJson(BodyOf(a)).object()["schema"].toInt() == 1) {
      ++answered;
      latency.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    } else if (StatusOf(a) == 503) {
      ++refused;
    }
    SpinUntil([] { return false; }, 20);
  }
  changes.stop();
  // The last state reaches the viewer before it is counted.
  const long long last = sequence();
  SpinUntil([&] { return !seen.empty() && *seen.rbegin() >= last; }, 5000);
  const long long peakKb = StatusKb(tavolux.processId(), "VmHWM:");
  running = false;
  for (std::thread& t : abusers) t.join();

  const long long first = seen.empty() ? 0 : *seen.begin();
  const long long expected = seen.empty() ? 0 : last - first + 1;
  // A state that came after the last look is not counted against it.
  const auto held = static_cast<long long>(std::count_if(seen.begin(), seen.end(), [&](long long s) { return s <= last; }));
  std::printf("abuse mix for %d s, %d standings changes: 1000 silent, 200 held idle (%lld reopened), "
              "%lld MB streamed over %lld long polls, 300 WebSocket clients, 1 viewer that never reads\n",
              seconds, change, reopened.load(), streamed.load() >> 20, streams.load());
  std::printf("program's resident memory: %lld kB at the start, peak %lld kB\n", startKb, peakKb);
  std::printf("well-behaved /live.json polls: %d of %d answered (%.1f %%, %d refused); latency median %.1f ms  p99 %.1f ms\n",
              answered, polls, polls ? 100.0 * answered / polls : 0.0, refused, At(latency, 0.5), At(latency, 0.99));
  std::printf("well-behaved viewer: %lld of %lld states (sequences %lld to %lld)\n", held, expected, first, last);
  viewer.close();
  tavolux.terminate();
  tavolux.waitForFinished(5000);
  fs::remove_all(dir);
  return answered == polls && held == expected ? 0 : 1;
}
