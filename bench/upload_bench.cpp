// How responsive the GUI thread stays while the upload channel sends a 2 MB
// file to a loopback server that takes in 200 kB/s: the longest gap between
// two ticks of a 10 ms timer during the upload (target: under 50 ms).
// usage: upload_bench [kilobytes] [bytes-per-second] [ftp|ftps|sftp]
// (the SFTP server does not throttle: its upload runs at loopback speed).
#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>

#include "platform/text_file.h"
#include "tests/support/ftp_server.h"
#include "tests/support/sftp_server.h"
#include "web/upload_channel.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int kilobytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2048;
  const int rate = argc > 2 ? std::max(1024, std::atoi(argv[2])) : 200 * 1024;
  const std::string protocol = argc > 3 ? argv[3] : "ftp";

  const fs::path dir = fs::temp_directory_path() / ("tavolux_upload_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir / "server" / "diving" / "Generic");
  fs::create_directories(dir / "work");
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
  QTimer results, web;
  bool pending = false;
  CheckBox posting{"Enable Web Results Posting", true}, standby;
  Button close;
  Picture indicator;
  UploadChannel channel(UploadContext{log, ui, results, web, pending, posting, standby, close, indicator, dir / "work",
                                      [] { return SportMode::Diving; }, [] { return false; },
                                      [] { return std::string(); },
                                      [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }, nullptr},
                        settings);
  channel.WebPostingClick();
  if (!channel.Connected()) return 1;

  QTimer tick;
  tick.setInterval(10);
  Clock::time_point last = Clock::now();
  Clock::duration longest{};
  long ticks = 0;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const auto now = Clock::now();
    longest = std::max(longest, now - last);
    last = now;
    ++ticks;
  });
  tick.start();
  last = Clock::now();
  const auto start = Clock::now();
  channel.UploadFile((dir / "work" / "Results.html").string(), "Results.html", false, "");
  const auto took = Clock::now() - start;
  tick.stop();

  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  const bool arrived = fs::file_size(dir / "server" / "diving" / "Generic" / "Results.html") ==
                       static_cast<std::uintmax_t>(kilobytes) * 1024;
  std::printf("%s upload of %d kB at %d B/s: %.0f ms, %s; GUI timer ticks %ld, longest gap %.1f ms (target < 50)\n",
              protocol.c_str(), kilobytes, protocol == "sftp" ? 0 : rate, ms(took), arrived ? "arrived whole" : "NOT ARRIVED", ticks, ms(longest));
  server.stop();
  sshd.stop();
  fs::remove_all(dir);
  return arrived ? 0 : 1;
}
