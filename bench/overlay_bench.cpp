// The live overlay under 100 WebSocket viewers on loopback, each from an
// address of its own as on a venue network.
//  1. Server side alone: from a new state (the results poll's processed
//     signal) to the last of 100 viewers holding it.
//  2. End to end with the real program: from rewriting the display file to
//     the last of 100 viewers holding the new state; then the program's CPU
//     while idle with the 100 viewers connected.
// usage: overlay_bench [changes]   (runs bin/tavolux next to this program)
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/diving_feed.h"
#include "bench/raw_viewers.h"
#include "core/text_ops.h"
#include "overlay/overlay_server.h"
#include "platform/text_file.h"
#include "tests/support/http_peer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kViewers = 100;

struct Figures {
  double median, p99, max;
};

// Sorts a copy, so the caller's samples keep their order. at(q) takes index floor(q·n), capped at
// n-1, so callers must pass at least one sample. With 200 samples the median is index 100 and p99
// is index 198.
Figures Summary(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))]; };
  return {at(0.5), at(0.99), v.back()};
}

// Measures two times for each of `changes` publishes of the same 40-row state. The first runs from
// just before Publish to the moment every viewer holds the new sequence. The second is the time
// spent inside Publish itself.
void ServerSide(int changes) {
  OverlayServer server;
  QString error;
  if (!server.Listen("127.0.0.1", 0, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return;
  }
  // The viewers are created only after Listen succeeds, so Port() is the port that was actually
  // bound, even though port 0 was asked for.
  auto viewers = std::make_unique<RawViewers>(server.Port(), kViewers);
  // If connections fall short within 30 s, this only warns and goes on. Every later wait may then
  // run to its 5 s limit, and that shows up as the max.
  if (!SpinUntil([&] { return server.ViewerCount() == kViewers && viewers->open.load() == kViewers; }, 30000))
    std::fprintf(stderr, "server side: %d of %d viewers connected\n", server.ViewerCount(), kViewers);
  LiveState state;
  state.sport = "diving";
  for (int k = 1; k <= 40; ++k) state.standings.push_back({std::to_string(k), "Diver NUMBER" + std::to_string(k), "CLUB", "300.00"});
  std::vector<double> ms, publish;
  for (int i = 0; i < changes; ++i) {
    // A viewer adds to holding only on the first message that reaches `wanted`. So the count is
    // zeroed, and the target is moved one past the server's current sequence, before each publish.
    viewers->holding = 0;
    viewers->wanted = static_cast<long long>(server.Sequence() + 1);
    Clock::time_point t = Clock::now();
    server.Publish(state);
    publish.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    // A viewer that misses the 5 s limit does not stop the run. That sample is then about 5000 ms
    // and lands in max and p99.
    SpinUntil([&] { return viewers->holding.load() == kViewers; }, 5000);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    // The predicate never holds, so SpinUntil waits out the full 20 ms. This spaces the publishes
    // apart.
    SpinUntil([] { return false; }, 20);
  }
  Figures f = Summary(ms), p = Summary(publish);
  std::printf("server side, %d viewers, %d states of %lld bytes: last viewer holding it: median %.2f ms  p99 %.2f ms"
              "  max %.2f ms; GUI thread inside Publish: median %.2f ms  p99 %.2f ms\n",
              kViewers, changes, static_cast<long long>(server.Document().size()), f.median, f.p99, f.max, p.median,
              p.p99);
}

// Skips past the last ')' because the command name in /proc/<pid>/stat may itself hold spaces or
// parentheses. After ") ", f[0] is field 3, so f[11] and f[12] are utime and stime in clock ticks.
// With 100 ticks per second, 250 ticks give 2.5 s. An unreadable or short line gives 0.
double CpuSeconds(qint64 pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> f;
  std::string field;
  for (char c : text.substr(close + 2)) {
    if (c == ' ') {
      f.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
  if (f.size() < 13) return 0;
  return static_cast<double>(std::stoll(f[11]) + std::stoll(f[12])) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

int EndToEnd(int changes) {
  // The folder name carries this process's pid, so concurrent runs get separate folders and
  // display files.
  fs::path dir = fs::temp_directory_path() / ("tavolux_overlay_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path display = dir / "Standing.txt";
  textfile::writeLines(display, Standings(0));
  const quint16 port = FreePort();
  QProcess tavolux;
  tavolux.start(QCoreApplication::applicationDirPath() + "/tavolux",
                {"--headless", "--working-dir", QString::fromStdString(dir.string()), "--overlay-port",
                 QString::number(port)});
  if (!tavolux.waitForStarted()) {
    std::fprintf(stderr, "cannot start tavolux\n");
    return 1;
  }
  // Each call fetches /live.json over HTTP. A failed fetch or a body that does not parse leaves an
  // empty object, and toInteger then returns 0.
  auto sequence = [&] { return QJsonDocument::fromJson(BodyOf(Get(port, "/live.json"))).object()["sequence"].toInteger(); };
  SpinUntil([&] { return sequence() >= 2; }, 30000);  // the first processing run

  auto viewers = std::make_unique<RawViewers>(port, kViewers);
  if (!SpinUntil([&] { return viewers->open.load() == kViewers; }, 30000))
    std::fprintf(stderr, "end to end: %d of %d viewers connected\n", viewers->open.load(), kViewers);
  // The fixed seed repeats the same gaps on every run. The gaps of 200 to 1500 ms fall at varying
  // points against the program's 1 s results poll.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pause(200, 1500);
  std::vector<double> ms;
  for (int i = 1; i <= changes; ++i) {
    SpinUntil([] { return false; }, pause(rng));
    viewers->holding = 0;
    // The target is read from the server before the file is rewritten. Only a state newer than the
    // one being served now can satisfy it.
    viewers->wanted = sequence() + 1;
    Clock::time_point t = Clock::now();
    textfile::writeLines(display, Standings(i));
    // A change is sampled only if all viewers hold it within 5 s. The printed "seen" count is how
    // many changes made it.
    if (SpinUntil([&] { return viewers->holding.load() == kViewers; }, 5000))
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
  }
  if (!ms.empty()) {
    Figures f = Summary(ms);
    std::printf("end to end, %d viewers, %d changes (%zu seen): median %.1f ms  p99 %.1f ms  max %.1f ms\n", kViewers,
                changes, ms.size(), f.median, f.p99, f.max);
  }
  // After a 1.5 s settle, CPU use is sampled across 10 s of wall time. For example, 0.05 s of CPU
  // over 10 s prints 0.50% of one core.
  SpinUntil([] { return false; }, 1500);
  double before = CpuSeconds(tavolux.processId());
  Clock::time_point t = Clock::now();
  SpinUntil([] { return false; }, 10000);
  double seconds = std::chrono::duration<double>(Clock::now() - t).count();
  double used = CpuSeconds(tavolux.processId()) - before;
  std::printf("idle with %d viewers: %.2f%% of one core over %.0f s (the 1 s results poll included)\n", kViewers,
              100.0 * used / seconds, seconds);
  // The viewers are torn down first: their thread is joined and their sockets closed. Then the
  // program is told to terminate.
  viewers.reset();
  tavolux.terminate();
  tavolux.waitForFinished(5000);
  fs::remove_all(dir);
  // The exit status is non-zero when no change reached every viewer in time.
  return ms.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The argument is clamped to at least 1 and defaults to 50. It applies only to the end-to-end
  // part; the server side always publishes 200 states.
  const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  ServerSide(200);
  return EndToEnd(changes);
}
