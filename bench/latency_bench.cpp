// End-to-end latency of the real program: from the moment the display file is
// rewritten to the moment the number board's dump, the serial frames of the
// board (on a pseudo-terminal) and QVN-Diving.xml have all been updated. Runs
// with file-system notices (the default) and with the poll alone, one line
// per mode. First, the floor of this machine: a loop of this program that
// takes the notice of the same rewrite, reads the file and writes it out
// again; every figure is also given as a multiple of the floor, so the
// figures read the same on a slower machine. --viewers N adds N overlay
// viewers (WebSocket, each from a loopback address of its own) and a line
// for the last of them; --windows runs the program with its windows (on the
// display of the environment, e.g. under xvfb-run). With --soak it rewrites
// the file N times as fast as the program follows and prints its resident
// memory at the start and the end.
// --share puts the display file on an sshfs mount and rewrites it on the
// serving side, where no notice comes through.
// usage: latency_bench [changes] [--poll-only | --notify-only] [--windows] [--viewers N] [--share] [--soak N]
//        (runs bin/tavolux next to this program)
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/diving_feed.h"
#include "bench/pty_board.h"
#include "bench/raw_viewers.h"
#include "core/text_ops.h"
#include "platform/file_age.h"
#include "platform/folder_notices.h"
#include "platform/text_file.h"
#include "tests/support/http_peer.h"
#include "tests/support/sftp_server.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The board's serial speed. One full board (12 frames of 43 bytes) takes
// 45 ms on the wire at this rate; the pseudo-terminal has no wire, so the
// figure is the program's own delay.
constexpr const char* kBaud = "115200";

// The last board line of the results page (the ninth diver) after change i:
// the end of the pass's frames.
const std::string kLastBoardLine = "1101 9 DIVER NUMBER9";
std::string LastBoardScore(int change) { return std::to_string(391 + change % 500) + ".00\x04"; }


long ResidentKilobytes(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// One run of the program on a scratch folder with a board on a pseudo-terminal.
struct Options {
  bool pollOnly = false;
  bool windows = false;
  int viewers = 0;
  // The display file on an sshfs mount of a loopback OpenSSH server's
  // folder, rewritten on the serving side (another computer's write).
  bool share = false;
};

class Run {
 public:
  explicit Run(const Options& o)
      : dir_(fs::temp_directory_path() / ("tavolux_latency_" + std::to_string(::getpid()))), options_(o) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (o.share) {
      fs::create_directories(dir_ / "served");
      fs::create_directories(dir_ / "mnt");
    }
    textfile::writeLines(display(), Standings(0));
    if (o.share) Mount();
    textfile::writeLines(dir_ / "Scb.ini", {"[ScbConnection]", std::string("BaudRate=") + kBaud});
    QStringList args{"--working-dir", QString::fromStdString(dir_.string()),
                     "--set",           "BuildExcel=1",  "--set", "SynchroTabs=2", "--dump-screens",
                     QString::fromStdString(dump().string()), "--scoreboard-port",
                     QString::fromStdString(board_.path())};
    if (o.windows) {
      // A folder of its own, so no welcome window asks for the sport.
      textfile::writeLines(dir_ / "Resolution.ini", {"[Settings]", "ResMode=0"});
      args << "--set" << QString::fromStdString("DisplayFile=" + display().string());
    } else {
      args.prepend("--headless");
    }
    if (o.share) args << "--set" << QString::fromStdString("DisplayFile=" + (dir_ / "mnt" / "Standing.txt").string());
    if (o.viewers > 0) {
      port_ = FreePort();
      args << "--overlay-port" << QString::number(port_);
    }
    if (o.pollOnly) args << "--poll-only";
    tavolux_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tavolux_.start(QCoreApplication::applicationDirPath() + "/tavolux", args);
  }
  ~Run() {
    tavolux_.terminate();
    tavolux_.waitForFinished(10000);
    if (mounted_) std::system(("fusermount3 -u -z '" + (dir_ / "mnt").string() + "'").c_str());
    server_.stop();
    fs::remove_all(dir_);
  }
  bool Started() {
    if (options_.share && !mounted_) {
      std::fprintf(stderr, "no sshfs mount (sshfs, /dev/fuse and sshd are needed)\n");
      return false;
    }
    if (!tavolux_.waitForStarted()) return false;
    // The first processing run, then a moment for the board to settle.
    bool first = WaitForAll(-1, -1, 0, 0, Clock::now()) >= 0;
    if (first && options_.viewers > 0) {
      viewers_ = std::make_unique<RawViewers>(port_, options_.viewers);
      if (!SpinUntil([&] { return viewers_->open.load() == options_.viewers; }, 30000)) {
        std::fprintf(stderr, "%d of %d viewers connected\n", viewers_->open.load(), options_.viewers);
        return false;
      }
    }
    QThread::msleep(300);
    return first;
  }
  qint64 Pid() const { return tavolux_.processId(); }

  // Milliseconds from the rewrite of change `i` until every output moved; -1
  // when they did not within 5 s. `viewersMs`: until the last viewer held it.
  double Change(int i, double* viewersMs = nullptr) {
    if (board_.bytes() > (1u << 20)) board_.Forget();
    FileAge xml = fileAge(dir_ / "QVN-Diving.xml"), screens = fileAge(dump());
    std::size_t bytes = board_.bytes();
    if (viewers_) {
      viewers_->holding = 0;
      viewers_->wanted = Sequence() + 1;
    }
    Clock::time_point t = Clock::now();
    textfile::writeLines(display(), Standings(i));
    const double ms = WaitForAll(xml, screens, bytes, i, t);
    if (viewers_ && viewersMs) {
      *viewersMs = -1;
      while (Clock::now() - t < std::chrono::seconds(5) && viewers_->holding.load() != options_.viewers)
        QThread::usleep(250);
      if (viewers_->holding.load() == options_.viewers)
        *viewersMs = std::chrono::duration<double, std::milli>(Clock::time_point(Clock::duration(viewers_->allAt.load())) - t).count();
    }
    return ms;
  }

 private:
  fs::path display() const { return options_.share ? dir_ / "served" / "Standing.txt" : dir_ / "Standing.txt"; }
  void Mount() {
    if (!server_.start(dir_ / "served")) return;
    server_.authorizeOtherKey();
    const std::string command = "sshfs -p " + std::to_string(server_.port()) + " -o IdentityFile='" +
                                server_.otherKey() +
                                "' -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null"
                                " -o LogLevel=ERROR -o cache=no -o attr_timeout=0 -o entry_timeout=0 " +
                                server_.user() + "@127.0.0.1: '" + (dir_ / "mnt").string() + "'";
    mounted_ = std::system(command.c_str()) == 0 && ShareKindOf(dir_ / "mnt") == ShareKind::Fuse;
  }
  fs::path dump() const { return dir_ / "screens.json"; }
  // The board's first frame of the pass (its last one follows at the line's
  // pace); at the start, the whole first page.
  double WaitForAll(FileAge xml, FileAge screens, std::size_t bytes, int change, Clock::time_point since) {
    while (Clock::now() - since < std::chrono::seconds(5)) {
      FileAge x = fileAge(dir_ / "QVN-Diving.xml"), s = fileAge(dump());
      if (x != -1 && x != xml && s != -1 && s != screens &&
          (change > 0 ? board_.bytes() > bytes : board_.Arrived(bytes, kLastBoardLine, LastBoardScore(change))))
        return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
      QThread::usleep(250);
    }
    return -1;
  }

  long long Sequence() {
    return QJsonDocument::fromJson(BodyOf(Get(port_, "/live.json"))).object()["sequence"].toInteger();
  }

  Board board_;
  fs::path dir_;
  Options options_;
  SftpServerProcess server_;
  bool mounted_ = false;
  quint16 port_ = 0;
  std::unique_ptr<RawViewers> viewers_;
  QProcess tavolux_;
};

// The floor: this program takes the notice of the rewrite, reads the file
// and writes it out again, with nothing else in between.
class Floor {
 public:
  Floor() : dir_(fs::temp_directory_path() / ("tavolux_floor_" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    textfile::writeLines(dir_ / "Standing.txt", Standings(0));
    folder_ = notices_.Watch(dir_);
    thread_ = std::thread([this] { Loop(); });
  }
  ~Floor() {
    stop_ = true;
    thread_.join();
    fs::remove_all(dir_);
  }
  bool Available() const { return folder_ >= 0; }
  double Change(int i) {
    const FileAge out = fileAge(dir_ / "out.txt");
    Clock::time_point t = Clock::now();
    textfile::writeLines(dir_ / "Standing.txt", Standings(i));
    while (Clock::now() - t < std::chrono::seconds(5)) {
      const FileAge now = fileAge(dir_ / "out.txt");
      if (now != -1 && now != out) return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
      QThread::usleep(250);
    }
    return -1;
  }

 private:
  void Loop() {
    pollfd p{notices_.Descriptor(), POLLIN, 0};
    while (!stop_) {
      if (::poll(&p, 1, 50) <= 0) continue;
      bool finished = false;
      for (const FolderNotices::Notice& n : notices_.Read())
        finished = finished || (n.kind == FolderNotices::Kind::Finished && n.name == "Standing.txt");
      if (!finished) continue;
      if (auto bytes = textfile::readBytes(dir_ / "Standing.txt")) textfile::writeAtomic(dir_ / "out.txt", *bytes);
    }
  }

  fs::path dir_;
  FolderNotices notices_;
  int folder_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

double At(const std::vector<double>& sorted, double q) {
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
}

struct Figures {
  double median = 0, p99 = 0;
};

// One line: median, p99 and max; then each as a multiple of the floor and
// the target, when there is one.
Figures Print(const char* name, int changes, std::vector<double> ms, const char* what, const Figures* floor,
              const char* target) {
  std::sort(ms.begin(), ms.end());
  Figures f{At(ms, 0.5), At(ms, 0.99)};
  std::printf("%-13s changes %d seen %zu (%s)  median %.1f ms  p99 %.1f ms  max %.1f ms", name, changes, ms.size(),
              what, f.median, f.p99, ms.back());
  if (floor && floor->median > 0 && floor->p99 > 0)
    std::printf("  = %.1fx / %.1fx the floor", f.median / floor->median, f.p99 / floor->p99);
  if (target) std::printf("  (target: %s)", target);
  std::printf("\n");
  std::fflush(stdout);
  return f;
}

// Pauses unrelated to the poll's second, as a meet manager's are.
std::vector<int> Pauses(int changes) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pause(100, 600);
  std::vector<int> p;
  for (int i = 0; i < changes; ++i) p.push_back(pause(rng));
  return p;
}

bool MeasureFloor(int changes, Figures& out) {
  Floor floor;
  if (!floor.Available()) {
    std::printf("floor: no inotify on this system\n");
    return false;
  }
  std::vector<double> ms;
  const std::vector<int> pauses = Pauses(changes);
  for (int i = 1; i <= changes; ++i) {
    QThread::msleep(static_cast<unsigned long>(pauses[static_cast<std::size_t>(i - 1)]));
    const double t = floor.Change(i);
    if (t >= 0) ms.push_back(t);
  }
  if (ms.empty()) return false;
  out = Print("floor", changes, ms, "notice, read and write of the same file", nullptr, nullptr);
  return true;
}

bool Measure(const Options& o, int changes, const Figures* floor) {
  Run run(o);
  if (!run.Started()) {
    std::fprintf(stderr, "tavolux did not start or never processed the display file\n");
    return false;
  }
  std::vector<double> latencies, viewers;
  const std::vector<int> pauses = Pauses(changes);
  for (int i = 1; i <= changes; ++i) {
    QThread::msleep(static_cast<unsigned long>(pauses[static_cast<std::size_t>(i - 1)]));
    double last = -1;
    double ms = run.Change(i, &last);
    if (ms >= 0) latencies.push_back(ms);
    if (last >= 0) viewers.push_back(last);
  }
  const char* name = o.pollOnly ? "poll only" : "notifications";
  if (latencies.empty()) {
    std::printf("%s: no change was seen\n", name);
    return false;
  }
  const std::string what =
      std::string("dump, board's first frame at ") + kBaud + " baud, QVN-Diving.xml" + (o.windows ? ", with windows" : ", headless");
  const std::string whatHere = what + (o.share ? ", display file on an sshfs mount" : "");
  Print(o.share && !o.pollOnly ? "share" : name, changes, latencies, whatHere.c_str(), floor,
        o.pollOnly ? nullptr
        : o.share  ? "p99 under 150 ms on a network mount"
        : o.windows ? "p99 under 10 ms with windows"
                    : "p99 under 5 ms headless");
  if (o.viewers > 0 && !viewers.empty()) {
    const std::string last = "the last of " + std::to_string(o.viewers) + " overlay viewers";
    Print("  overlay", changes, viewers, last.c_str(), floor, o.pollOnly ? nullptr : "p99 under 10 ms");
  }
  return latencies.size() == static_cast<std::size_t>(changes) &&
         (o.viewers == 0 || viewers.size() == static_cast<std::size_t>(changes));
}

bool Soak(int changes) {
  Run run(Options{});
  if (!run.Started()) {
    std::fprintf(stderr, "tavolux did not start or never processed the display file\n");
    return false;
  }
  long start = ResidentKilobytes(run.Pid());
  std::printf("soak: resident memory at the start %ld kB\n", start);
  std::fflush(stdout);
  int seen = 0;
  for (int i = 1; i <= changes; ++i) {
    if (run.Change(i) >= 0) ++seen;
    if (i % 2000 == 0) {
      std::printf("soak: after %d changes %ld kB\n", i, ResidentKilobytes(run.Pid()));
      std::fflush(stdout);
    }
  }
  long end = ResidentKilobytes(run.Pid());
  std::printf("soak: changes %d seen %d  resident memory start %ld kB  end %ld kB\n", changes, seen, start, end);
  return seen == changes;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int changes = 200, soak = 0;
  bool notify = true, poll = true;
  Options o;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    if (a == "--poll-only") notify = false;
    else if (a == "--notify-only") poll = false;
    else if (a == "--windows") o.windows = true;
    else if (a == "--share") o.share = true;
    else if (a == "--viewers" && k + 1 < argc) o.viewers = std::max(0, std::atoi(argv[++k]));
    else if (a == "--soak" && k + 1 < argc) soak = std::max(1, std::atoi(argv[++k]));
    else changes = std::max(1, std::atoi(argv[k]));
  }
  if (soak) return Soak(soak) ? 0 : 1;
  if (o.windows && qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "--windows needs a display: run it under xvfb-run -a\n");
    return 2;
  }
  Figures floor;
  bool ok = MeasureFloor(changes, floor);
  const Figures* f = ok ? &floor : nullptr;
  if (notify) ok = Measure(o, changes, f) && ok;
  if (poll) {
    Options p = o;
    p.pollOnly = true;
    ok = Measure(p, changes, f) && ok;
  }
  return ok ? 0 : 1;
}
