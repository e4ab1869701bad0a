// The live state through a Mosquitto broker to 1,000 subscribers on
// loopback, against the live overlay's 200 WebSocket viewers (each from a
// loopback address of its own) in the same
// run: from rewriting the display file to the last subscriber (and the last
// viewer) holding the new state; and the program's CPU per published state.
// usage: mqtt_bench [changes]   (runs bin/tavolux next to this program and
// mosquitto from the system)
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <mosquitto.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/diving_feed.h"
#include "bench/raw_viewers.h"
#include "platform/text_file.h"
#include "tests/support/http_peer.h"
#include "tests/support/mosquitto_broker.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The counts that decide when a change has reached everyone: holding must equal kSubscribers, or
// the viewers' open count must equal kViewers.
constexpr int kSubscribers = 1000;
constexpr int kViewers = 200;

// Returns the integer after the first "sequence": in the payload, parsed by atoll, or -1 when the
// key is absent; for example {"sequence":42,...} gives 42, because sizeof key - 1 skips the 11 key
// characters without the terminating NUL.
long long SequenceIn(const char* text, std::size_t size) {
  static constexpr char key[] = "\"sequence\":";
  const std::string_view s(text, size);
  const auto at = s.find(key);
  return at == std::string_view::npos ? -1 : std::atoll(text + at + sizeof key - 1);
}

// One thread holds every subscriber's connection and serves them all with
// poll(), as a client program with many connections would.
class Subscribers {
 public:
  // Starts at 2^60, so no message counts toward holding until main sets a real target for a
  // change.
  std::atomic<long long> wanted{1LL << 60};
  std::atomic<int> holding{0}, subscribed{0};
  // The highest sequence any subscriber has received, which main uses as the base for the next
  // target.
  std::atomic<long long> newest{0};
  // A steady_clock tick count stamped when the last subscriber reaches wanted; 0 means that has
  // not happened yet for this change.
  std::atomic<Clock::rep> allAt{0};

  // Creates one client per subscriber with this object as userdata; a client subscribes at QoS 0
  // only once its connect succeeds (rc 0). The poll thread starts after clients_ is complete,
  // because Run and OnMessage index into it.
  Subscribers(quint16 port, const std::string& topic) : topic_(topic), seen_(kSubscribers, 0) {
    mosquitto_lib_init();
    for (int i = 0; i < kSubscribers; ++i) {
      mosquitto* m = mosquitto_new(nullptr, true, this);
      mosquitto_connect_callback_set(m, [](mosquitto* c, void* self, int rc) {
        if (rc == 0) mosquitto_subscribe(c, nullptr, static_cast<Subscribers*>(self)->topic_.c_str(), 0);
      });
      mosquitto_subscribe_callback_set(m, [](mosquitto*, void* self, int, int, const int*) {
        ++static_cast<Subscribers*>(self)->subscribed;
      });
      mosquitto_message_callback_set(m, &Subscribers::OnMessage);
      mosquitto_connect(m, "127.0.0.1", port, 60);
      clients_.push_back(m);
    }
    thread_ = std::thread([this] { Run(); });
  }
  // stop_ is set and the thread joined before any client is destroyed, so Run never touches a
  // freed client.
  ~Subscribers() {
    stop_ = true;
    thread_.join();
    for (mosquitto* m : clients_) mosquitto_destroy(m);
  }

 private:
  // Runs on the poll thread. A subscriber counts once per change, when its seen moves from below
  // want to at or above it: with want 7 and seen 6, a message with sequence 7 adds one; a later 8
  // finds seen 7, which is not below 7, and adds nothing. The increment that reaches kSubscribers
  // stamps allAt.
  static void OnMessage(mosquitto* m, void* self, const mosquitto_message* msg) {
    auto* s = static_cast<Subscribers*>(self);
    const long long seq = SequenceIn(static_cast<const char*>(msg->payload), static_cast<std::size_t>(msg->payloadlen));
    const auto it = std::find(s->clients_.begin(), s->clients_.end(), m);
    long long& seen = s->seen_[static_cast<std::size_t>(it - s->clients_.begin())];
    const long long want = s->wanted.load();
    if (seen < want && seq >= want && ++s->holding == kSubscribers) s->allAt = Clock::now().time_since_epoch().count();
    seen = std::max(seen, seq);
    if (seq > s->newest) s->newest = seq;
  }
  // The poll set is rebuilt every pass because sockets can change and POLLOUT is wanted only while
  // the library has output queued. The 100 ms timeout lets stop_ be seen, and loop_misc runs for
  // every client each pass to handle its keepalive work.
  void Run() {
    std::vector<pollfd> fds(clients_.size());
    while (!stop_) {
      for (std::size_t i = 0; i < clients_.size(); ++i) {
        fds[i].fd = mosquitto_socket(clients_[i]);
        fds[i].events = static_cast<short>(POLLIN | (mosquitto_want_write(clients_[i]) ? POLLOUT : 0));
        fds[i].revents = 0;
      }
      ::poll(fds.data(), fds.size(), 100);
      for (std::size_t i = 0; i < clients_.size(); ++i) {
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) mosquitto_loop_read(clients_[i], 1);
        if (fds[i].revents & POLLOUT) mosquitto_loop_write(clients_[i], 1);
        mosquitto_loop_misc(clients_[i]);
      }
    }
  }
  std::string topic_;
  std::vector<mosquitto*> clients_;
  std::vector<long long> seen_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Figures {
  double median, p99, max;
};

// Takes the samples by value and sorts them, then picks the nearest rank floor(q*n), clamped to
// the last index; with 100 samples the median is v[50] and p99 is v[99].
Figures Summary(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))]; };
  return {at(0.5), at(0.99), v.back()};
}

// Splits /proc/<pid>/stat after the last ')', because the process name before it may hold spaces.
// The first token after ") " is the state field, so f[11] and f[12] are utime and stime in clock
// ticks, which are divided by ticks per second. Returns 0 when the text cannot be split that far.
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
  if (f.size() < 13) return 0;
  return static_cast<double>(std::stoll(f[11]) + std::stoll(f[12])) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Turns a stored tick count back into a time point and gives its distance from `from` in
// milliseconds.
double Ms(Clock::rep at, Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::time_point(Clock::duration(at)) - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The number of changes defaults to 100; any argument below 1, or one that is not a number,
  // becomes 1.
  const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  if (MosquittoBroker::Program().isEmpty()) {
    std::fprintf(stderr, "mosquitto is not installed (scripts/setup installs it)\n");
    return 1;
  }
  const fs::path dir = fs::temp_directory_path() / ("tavolux_mqtt_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  MosquittoBroker broker(dir);
  std::string error;
  if (!broker.Start({}, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const fs::path display = dir / "Standing.txt";
  textfile::writeLines(display, Standings(0));
  // Enables MQTT in the program, pointing it at this broker with the prefix "bench"; the
  // subscribers follow "bench/live".
  textfile::writeAtomic(dir / "Resolution.ini", "[MQTT]\r\nEnabled=True\r\nHost=127.0.0.1\r\nPort=" +
                                                    std::to_string(broker.port) + "\r\nTopicPrefix=bench\r\n");
  const quint16 overlayPort = FreePort();
  QProcess tavolux;
  tavolux.start(QCoreApplication::applicationDirPath() + "/tavolux",
                {"--headless", "--working-dir", QString::fromStdString(dir.string()), "--overlay-port",
                 QString::number(overlayPort)});
  if (!tavolux.waitForStarted()) {
    std::fprintf(stderr, "cannot start tavolux\n");
    return 1;
  }
  auto overlaySequence = [&] {
    return QJsonDocument::fromJson(BodyOf(Get(overlayPort, "/live.json"))).object()["sequence"].toInteger();
  };
  // Waits up to 30 s for the overlay to report sequence 2 or more before any subscriber or viewer
  // connects.
  SpinUntil([&] { return overlaySequence() >= 2; }, 30000);
  std::fprintf(stderr, "program running\n");

  Subscribers subscribers(broker.port, "bench/live");
  auto viewers = std::make_unique<RawViewers>(overlayPort, kViewers);
  RawViewers* v = viewers.get();
  // After 60 s without a full set of connections it only reports the counts and carries on.
  if (!SpinUntil([&] { return subscribers.subscribed.load() == kSubscribers && v->open.load() == kViewers; }, 60000))
    std::fprintf(stderr, "connected: %d subscribers, %d viewers\n", subscribers.subscribed.load(), v->open.load());
  // A received state is needed so that newest can serve as the base for the first change's target.
  SpinUntil([&] { return subscribers.newest.load() > 0; }, 10000);
  std::fprintf(stderr, "%d subscribers and %d viewers connected; newest sequence %lld\n", subscribers.subscribed.load(),
               v->open.load(), subscribers.newest.load());

  // A fixed seed repeats the same 100 to 600 ms pauses on every run; the SpinUntil with a
  // predicate that never holds simply waits out the pause.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pause(100, 600);
  std::vector<double> broker_ms, overlay_ms;
  const double cpuBefore = CpuSeconds(tavolux.processId());
  int published = 0;
  for (int i = 1; i <= changes; ++i) {
    SpinUntil([] { return false; }, pause(rng));
    // Both sides are reset and given their targets before t is taken and the file is rewritten, so
    // no arrival of the new state can come before its target is set.
    subscribers.holding = 0;
    subscribers.allAt = 0;
    subscribers.wanted = subscribers.newest.load() + 1;
    v->holding = 0;
    v->allAt = 0;
    v->wanted = overlaySequence() + 1;
    const Clock::time_point t = Clock::now();
    textfile::writeLines(display, Standings(i));
    // Waits up to 5 s. A side that finished is still recorded even when the other side did not.
    const bool both = SpinUntil([&] { return subscribers.allAt.load() != 0 && v->allAt.load() != 0; }, 5000);
    if (subscribers.allAt.load() != 0) broker_ms.push_back(Ms(subscribers.allAt.load(), t));
    if (v->allAt.load() != 0) overlay_ms.push_back(Ms(v->allAt.load(), t));
    if (both) ++published;
    if (!both) std::fprintf(stderr, "change %d: %d of %d subscribers, %d of %d viewers\n", i, subscribers.holding.load(),
                            kSubscribers, v->holding.load(), kViewers);
  }
  // This CPU covers the whole loop, pauses included, and is divided by the number of changes
  // rather than the number published.
  const double cpu = CpuSeconds(tavolux.processId()) - cpuBefore;
  if (!broker_ms.empty()) {
    const Figures f = Summary(broker_ms);
    std::printf("broker, %d MQTT subscribers, %d changes (%zu seen by all): median %.1f ms  p99 %.1f ms  max %.1f ms\n",
                kSubscribers, changes, broker_ms.size(), f.median, f.p99, f.max);
  }
  if (!overlay_ms.empty()) {
    const Figures f = Summary(overlay_ms);
    std::printf("overlay, %d WebSocket viewers, same changes (%zu seen by all): median %.1f ms  p99 %.1f ms  max %.1f ms\n",
                kViewers, overlay_ms.size(), f.median, f.p99, f.max);
  }
  std::printf("program CPU per published state (processing run, overlay and MQTT together): %.2f ms\n",
              1000.0 * cpu / std::max(1, changes));

  // The viewers are closed before the program is terminated.
  viewers.reset();
  tavolux.terminate();
  tavolux.waitForFinished(5000);
  fs::remove_all(dir);
  // Exits 0 only when every change reached all subscribers; the overlay's results do not affect
  // the exit code.
  return broker_ms.size() == static_cast<std::size_t>(changes) ? 0 : 1;
}
