// How responsive the GUI thread stays while the upload channel sends a 2 MB
// file to a loopback server that takes in 200 kB/s: the longest gap between
// two ticks of a 10 ms timer during the upload (target: under 50 ms).
// usage: upload_bench [kilobytes] [bytes-per-second] [ftp|ftps|sftp]
// (the SFTP server does not throttle: its upload runs at loopback speed).
//
// upload_bench --live [changes]: the real program (bin/tavolux, headless)
// posting to a server that takes in 50 kB/s; while a 2 MB page goes up, the
// standings are rewritten `changes` times (50) and the time from each rewrite
// to the Output copy, the board's frames (on a pseudo-terminal) and the
// overlay's /live.json is measured (target: p99 under 50 ms each).
#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/diving_feed.h"
#include "bench/pty_board.h"
#include "platform/text_file.h"
#include "tests/support/ftp_server.h"
#include "tests/support/http_peer.h"
#include "tests/support/sftp_server.h"
#include "web/upload_channel.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Converts a steady_clock duration to fractional milliseconds for the printed figures.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Picks the q-quantile of sorted samples at index floor(q * n), clamped to the last element. With
// n = 50, q = 0.99 gives index 49 (the maximum) and q = 0.5 gives index 25. An empty vector gives
// -1, which the report prints as -1.0 ms.
double At(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return -1;
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
}

// Runs the real program against an FTP server throttled to 50 kB/s and times each standings
// rewrite until it reaches the Output copy, the board frames and the overlay. It returns 0 only if
// the upload was still running at the end and every rewrite was seen by all three.
int LiveRun(int changes) {
  // The folder name carries the pid so runs at the same time do not share a folder; remove_all
  // clears anything an earlier run with the same pid left behind.
  const fs::path dir = fs::temp_directory_path() / ("tavolux_upload_live_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path work = dir / "work", site = dir / "server" / "diving" / "Generic";
  fs::create_directories(work);
  fs::create_directories(site);
  FtpServerProcess server;
  FtpServerProcess::Options options;
  options.root = dir / "server";
  // Throttled so the 2 MB page stays in flight for the whole series of rewrites; stillGoing checks
  // this at the end.
  options.readLimit = 50 * 1024;
  if (!server.start(options)) return 1;
  textfile::writeLines(work / "Standing.txt", Standings(0));
  textfile::writeLines(work / "Scb.ini", {"[ScbConnection]", "BaudRate=115200"});
  textfile::writeLines(work / "Upload.ini", {"[Upload]", "Host=127.0.0.1", "Port=" + std::to_string(server.port()),
                                             "User=" + options.user, "Password=" + options.password});
  // The placeholder page the operator posts: 2 MB, 40 s on this line.
  textfile::writeAtomic(work / "info.html", std::string(2 * 1024 * 1024, 'i'));
  Board board;
  const quint16 overlay = FreePort();
  QProcess tavolux;
  tavolux.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The program runs headless in the work folder with settings overridden on its command line. The
  // board's path is given as the scoreboard port and a free port as the overlay port.
  tavolux.start(QCoreApplication::applicationDirPath() + "/tavolux",
                {"--headless", "--working-dir", QString::fromStdString(work.string()), "--set", "BuildExcel=1", "--set",
                 "SynchroTabs=2", "--set", "Output=True", "--set", "WebPosting=1", "--set", "Standby=0",
                 "--scoreboard-port", QString::fromStdString(board.path()), "--overlay-port", QString::number(overlay),
                 "--click", "DefaultLiveResults1"});
  // The first appearance of this copy is taken as the sign that the program is up and processing
  // standings.
  const fs::path copy = work / "Output" / "Standings.txt";
  const auto wait = [](const std::function<bool()>& done, int ms) { return SpinUntil(done, ms); };
  // Started, and the big page on its way (its temporary grows on the server).
  const bool going = tavolux.waitForStarted() && wait([&] { return fs::exists(copy); }, 20000) &&
                     wait([&] {
                       // The error_code overload is used because on failure file_size returns
                       // (uintmax_t)-1, which is > 0; the !ec test keeps a missing .part file from
                       // counting as a started upload.
                       std::error_code ec;
                       return fs::file_size(site / "Results.html.part", ec) > 0 && !ec;
                     }, 20000);
  std::vector<double> toCopy, toBoard, toOverlay;
  if (going) {
    // A short pause before the first rewrite so it does not land at the very start of the upload.
    QThread::msleep(300);
    for (int i = 1; i <= changes; ++i) {
      // The gap varies between 100 and 399 ms in a repeating pattern: i = 1 waits 137 ms, and i =
      // 10 waits 100 + 370 % 300 = 170 ms.
      QThread::msleep(static_cast<unsigned long>(100 + (i * 37) % 300));
      // For i = 1 the copy and the overlay are searched for "400.00"; the board check below looks
      // for 391 + i % 500, which gives "392.00" followed by \x04.
      const std::string score = std::to_string(399 + i % 500) + ".00";
      // Taken before the write and passed to Arrived as its starting byte count.
      const std::size_t bytes = board.bytes();
      // All three latencies of this rewrite are measured from t.
      const Clock::time_point t = Clock::now();
      textfile::writeLines(work / "Standing.txt", Standings(i));
      // The files and the board are watched on a thread of their own, the
      // overlay asked here: no check waits for another.
      std::atomic<double> c{-1}, b{-1};
      double o = -1;
      std::thread watch([&] {
        // The watcher stops once both the copy and the board are seen, or after 5 s. It polls
        // every 250 µs so the poll interval adds little to a measured time.
        while ((c < 0 || b < 0) && Clock::now() - t < std::chrono::seconds(5)) {
          if (c < 0 && textfile::readBytes(copy).value_or("").find(score) != std::string::npos) c = Ms(Clock::now() - t);
          if (b < 0 && board.Arrived(bytes, "1101 9 DIVER NUMBER9", std::to_string(391 + i % 500) + ".00\x04"))
            b = Ms(Clock::now() - t);
          std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
      });
      // The overlay is polled on this thread through SpinUntil with a 5 s limit; o stays -1 if the
      // score never appears.
      wait([&] {
        if (o < 0 && BodyOf(Get(overlay, "/live.json")).contains(QByteArray::fromStdString(score))) o = Ms(Clock::now() - t);
        return o >= 0;
      }, 5000);
      // The join must come before the iteration ends: the thread refers to t, score, bytes, c and
      // b by reference, and all of them are locals of this iteration.
      watch.join();
      // A rewrite not seen within 5 s leaves no sample, so the size check at the end fails.
      if (c >= 0) toCopy.push_back(c);
      if (b >= 0) toBoard.push_back(b);
      if (o >= 0) toOverlay.push_back(o);
    }
  }
  std::error_code ec;
  // Read before the program is stopped. The .part file still being there means the upload had not
  // finished, so every sample was taken while it ran.
  const bool stillGoing = fs::exists(site / "Results.html.part", ec);
  tavolux.terminate();
  tavolux.waitForFinished(20000);
  server.stop();
  fs::remove_all(dir);
  // Cleanup has already run by this point, so a failed start leaves neither the server nor the
  // folder behind.
  if (!going) {
    std::fprintf(stderr, "the program did not start or the 2 MB page never went up\n");
    return 1;
  }
  // Sorting is needed both for At and for back() to give the maximum.
  for (auto* v : {&toCopy, &toBoard, &toOverlay}) std::sort(v->begin(), v->end());
  std::printf("rewrites during a 2 MB upload at 50 kB/s (%s at the end): %d changes\n",
              stillGoing ? "still uploading" : "upload OVER", changes);
  const struct {
    const char* name;
    const std::vector<double>& v;
  } rows[] = {{"Output copy", toCopy}, {"board frames", toBoard}, {"overlay live.json", toOverlay}};
  // Passing needs the upload still running and exactly one sample per change in each of the three
  // rows.
  bool ok = stillGoing;
  for (const auto& r : rows) {
    std::printf("  %-18s seen %zu  median %.1f ms  p99 %.1f ms  max %.1f ms (target p99 < 50)\n", r.name, r.v.size(),
                At(r.v, 0.5), At(r.v, 0.99), r.v.empty() ? -1.0 : r.v.back());
    ok = ok && r.v.size() == static_cast<std::size_t>(changes);
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // --live takes an optional count; a count that atoi reads as 0 or less becomes 1, and the
  // default is 50.
  if (argc > 1 && std::string(argv[1]) == "--live") return LiveRun(argc > 2 ? std::max(1, std::atoi(argv[2])) : 50);
  // The size is at least 1 kB (default 2048). The rate is at least 1024 B/s (default 200 * 1024)
  // and only throttles the FTP server.
  const int kilobytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2048;
  const int rate = argc > 2 ? std::max(1024, std::atoi(argv[2])) : 200 * 1024;
  const std::string protocol = argc > 3 ? argv[3] : "ftp";

  const fs::path dir = fs::temp_directory_path() / ("tavolux_upload_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir / "server" / "diving" / "Generic");
  fs::create_directories(dir / "work");
  // The file holds exactly kilobytes * 1024 bytes, so the arrival check below can compare sizes.
  textfile::writeAtomic(dir / "work" / "Results.html", std::string(static_cast<std::size_t>(kilobytes) * 1024, 'x'));

  FtpServerProcess server;
  SftpServerProcess sshd;
  FtpServerProcess::Options options;
  options.root = dir / "server";
  options.readLimit = rate;
  UploadSettings settings;
  settings.Host = "127.0.0.1";
  settings.User = options.user;
  settings.Password = options.password;
  // SFTP logs in with the server's client key, whose passphrase goes in Password, and pins the
  // server's host key by fingerprint. The FTP server and its read limit are not used on this path.
  if (protocol == "sftp") {
    if (!sshd.start(dir / "server")) return 1;
    settings.Protocol = "SFTP";
    settings.Port = sshd.port();
    settings.User = sshd.user();
    settings.KeyFile = sshd.clientKey();
    settings.Password = SftpServerProcess::kPassphrase;
    settings.HostKeySHA256 = sshd.fingerprint();
  } else {
    if (protocol == "ftps") {
      const fs::path pem = dir / "server.pem";
      // Makes a self-signed certificate with openssl and appends it to the key file, so the server
      // gets key and certificate in one PEM. Any failure ends the run with 1.
      const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout '" +
                               pem.string() + "' -out '" + pem.string() + ".crt' 2>/dev/null && cat '" +
                               pem.string() + ".crt' >> '" + pem.string() + "'";
      if (std::system(make.c_str()) != 0) return 1;
      options.certFile = pem.string();
      settings.Protocol = "FTPS";
      // The bench trusts its own certificate through the pin.
      const std::string pin = "sha256//$(openssl x509 -in '" + pem.string() +
                              ".crt' -pubkey -noout | openssl pkey -pubin -outform der | openssl dgst -sha256 "
                              "-binary | base64)";
      if (FILE* p = ::popen(("echo " + pin).c_str(), "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, p)) settings.TrustedFingerprint = std::string(line, std::strcspn(line, "\n"));
        ::pclose(p);
      }
    }
    if (!server.start(options)) {
      std::fprintf(stderr, "proftpd did not start\n");
      return 1;
    }
    settings.Port = server.port();
  }

  TSpyForm log;
  OperatorUi ui;
  QTimer web;
  bool pending = false;
  CheckBox posting{"Enable Web Results Posting", true}, standby;
  Button close;
  Picture indicator;
  UploadChannel channel(UploadContext{log, ui, web, pending, posting, standby, close, indicator, dir / "work",
                                      [] { return SportMode::Diving; }, [] { return false; },
                                      [] { return std::string(); },
                                      [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }, nullptr},
                        settings);
  // The click connects the channel; the bench gives up with 1 if it is not connected afterwards.
  channel.WebPostingClick();
  if (!channel.Connected()) return 1;

  QTimer tick;
  tick.setInterval(10);
  Clock::time_point last = Clock::now();
  Clock::duration longest{};
  long ticks = 0;
  // Keeps the largest interval between consecutive timeouts. Any stretch in which the event loop
  // is blocked during the upload shows as a gap well over 10 ms.
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const auto now = Clock::now();
    longest = std::max(longest, now - last);
    last = now;
    ++ticks;
  });
  tick.start();
  // Reset right after start so the first gap counts from now rather than from setup.
  last = Clock::now();
  const auto start = Clock::now();
  channel.UploadFile((dir / "work" / "Results.html").string(), "Results.html", false, "");
  while (!channel.Idle()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  const auto took = Clock::now() - start;
  tick.stop();

  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  // Arrival means the server's copy has exactly the byte count that was written.
  const bool arrived = fs::file_size(dir / "server" / "diving" / "Generic" / "Results.html") ==
                       static_cast<std::uintmax_t>(kilobytes) * 1024;
  // The rate is printed as 0 for SFTP because that server ignores it.
  std::printf("%s upload of %d kB at %d B/s: %.0f ms, %s; GUI timer ticks %ld, longest gap %.1f ms (target < 50)\n",
              protocol.c_str(), kilobytes, protocol == "sftp" ? 0 : rate, ms(took), arrived ? "arrived whole" : "NOT ARRIVED", ticks, ms(longest));
  server.stop();
  sshd.stop();
  fs::remove_all(dir);
  return arrived ? 0 : 1;
}
