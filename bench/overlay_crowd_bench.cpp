// One device opens 199 WebSocket viewers of the real program's overlay and
// never reads them, while the standings change 20 times a second; a viewer
// from another address comes every 10 s and must be served the newest
// state. Prints the program's resident memory (start, peak, at the end and
// after the crowd left), the viewers of the crowd let in, the other address's
// viewers served, and the kernel's TCP memory.
// usage: overlay_crowd_bench [seconds]   (default 180; runs bin/tavolux next to this program)
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/diving_feed.h"
#include "bench/raw_viewers.h"
#include "platform/text_file.h"
#include "tests/support/http_peer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCrowd = 199;
constexpr std::uint32_t kCrowdHost = 2;  // 127.0.0.2

long long StatusKb(qint64 pid, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::string(key).size());
  return -1;
}

// The pages all TCP sockets of the machine hold ("TCP: ... mem N"), in kB.
long long TcpMemoryKb() {
  std::ifstream in("/proc/net/sockstat");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("TCP:", 0) != 0) continue;
    std::istringstream words(line);
    for (std::string word; words >> word;)
      if (word == "mem") {
        long long pages = 0;
        words >> pages;
        return pages * ::sysconf(_SC_PAGESIZE) / 1024;
      }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 180;
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);

  const fs::path dir = fs::temp_directory_path() / ("tavolux_overlay_crowd_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path display = dir / "Standing.txt";
  textfile::writeLines(display, Standings(0));
  const quint16 port = FreePort();
  QProcess tavolux;
  // Its line per processing run would bury the figures.
  tavolux.setStandardErrorFile(QProcess::nullDevice());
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
  const long long tcpBeforeKb = TcpMemoryKb();

  // The crowd: the smallest receive buffer, a handshake, and never a read.
  std::vector<int> crowd;
  int refused = 0;
  for (int i = 0; i < kCrowd; ++i) {
    const int fd = ConnectFrom(kCrowdHost, port, 4096);
    if (fd < 0) continue;
    ::send(fd, kViewerHandshake, sizeof kViewerHandshake - 1, MSG_NOSIGNAL);
    crowd.push_back(fd);
  }

  int change = 0;
  QTimer changes;
  QObject::connect(&changes, &QTimer::timeout, [&] { textfile::writeLines(display, Standings(++change)); });
  changes.start(50);

  // Every 10 s a viewer from another address: served when it holds a state
  // at least as new as the one asked for first.
  int others = 0, served = 0;
  long long peakTcpKb = 0;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    ++others;
    RawViewers other(port, 1, sequence());
    if (SpinUntil([&] { return other.holding.load() == 1; }, 5000)) ++served;
    peakTcpKb = std::max(peakTcpKb, TcpMemoryKb());
    SpinUntil([&] { return Clock::now() >= end; }, 10000);
  }
  changes.stop();
  const long long peakKb = StatusKb(tavolux.processId(), "VmHWM:");
  const long long endKb = StatusKb(tavolux.processId(), "VmRSS:");
  // What each of the crowd was answered: 101 (a viewer) or 503 (refused).
  int letIn = 0;
  for (int fd : crowd) {
    char head[16] = {};
    if (::recv(fd, head, sizeof head - 1, MSG_DONTWAIT) <= 0) continue;
    if (std::string(head).rfind("HTTP/1.1 101", 0) == 0) ++letIn;
    if (std::string(head).rfind("HTTP/1.1 503", 0) == 0) ++refused;
  }
  for (int fd : crowd) ::close(fd);
  SpinUntil([] { return false; }, 3000);
  const long long leftKb = StatusKb(tavolux.processId(), "VmRSS:");

  std::printf("%d s, %d standings changes; one address opened %zu viewers that never read: %d let in, %d refused "
              "(503)\n",
              seconds, change, crowd.size(), letIn, refused);
  std::printf("program's resident memory: %lld kB at the start, peak %lld kB, %lld kB at the end, %lld kB after the "
              "crowd left\n",
              startKb, peakKb, endKb, leftKb);
  std::printf("kernel TCP memory (whole machine): %lld kB before, peak %lld kB\n", tcpBeforeKb, peakTcpKb);
  std::printf("viewers from another address served: %d of %d\n", served, others);
  tavolux.terminate();
  tavolux.waitForFinished(5000);
  fs::remove_all(dir);
  return served == others && peakKb < 100 * 1024 ? 0 : 1;
}
