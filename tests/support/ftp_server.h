#pragma once
// A real ProFTPD server on 127.0.0.1 in a child process, serving a folder to
// one virtual user (no system account), with its own configuration, logs
// and, for explicit TLS, its own certificate. Stopped with the object.
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/free_port.h"
#include "tests/support/process_tree.h"

class FtpServerProcess {
 public:
  struct Options {
    std::filesystem::path root;
    std::string user = "judge";
    std::string password = "pool-side";
    int port = 0;            // 0: any free port
    std::string certFile;    // PEM with key and certificate: explicit TLS, required
    int readLimit = 0;       // bytes per second taken in; 0: no limit
    bool renameOver = true;  // false: the server keeps existing names (no rename or store over them)
    bool refuseStore = false;   // every upload is refused (550), the login and folders still work
    long maxStoreBytes = 0;     // larger uploads are refused as a full site would (0: no limit)
  };

  FtpServerProcess() = default;
  ~FtpServerProcess() {
    stop();
    std::error_code ec;
    if (!conf_.empty()) std::filesystem::remove_all(conf_, ec);
  }
  FtpServerProcess(const FtpServerProcess&) = delete;
  FtpServerProcess& operator=(const FtpServerProcess&) = delete;

  // Returns false when the server did not come up (no proftpd, port taken).
  bool start(const Options& options) {
    stop();
    namespace fs = std::filesystem;
    if (conf_.empty()) {
      static std::atomic<int> serial{0};
      conf_ = fs::temp_directory_path() /
              ("tavolux_proftpd_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    }
    fs::create_directories(conf_);
    port_ = options.port ? options.port : FreeLoopbackPort();
    if (port_ == 0) return false;
    if (!WriteConfig(options)) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);  // its session children go with it
      std::FILE* out = std::freopen((conf_ / "stdout.log").c_str(), "a", stdout);
      (void)out;
      std::FILE* err = std::freopen((conf_ / "stderr.log").c_str(), "a", stderr);
      (void)err;
      const std::string conf = (conf_ / "proftpd.conf").string();
      ::execl("/usr/sbin/proftpd", "proftpd", "-n", "-q", "-c", conf.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(pid_, pid_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Answers()) return true;
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "proftpd did not start; see %s\n", (conf_ / "stderr.log").c_str());
    stop();
    return false;
  }

  // Ends the server and every session it serves, at once.
  void stop() {
    if (pid_ > 0) {
      KillTree(pid_);
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  int port() const { return port_; }
  std::filesystem::path logFolder() const { return conf_; }

 private:

  bool Answers() const {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port_));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (ok) {  // wait for the greeting, so the server is really serving
      char c;
      ok = ::recv(fd, &c, 1, 0) == 1;
    }
    ::close(fd);
    return ok;
  }

  static std::string Command(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, p)) out += buf;
      ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  bool WriteConfig(const Options& o) {
    namespace fs = std::filesystem;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const passwd* pw = ::getpwuid(uid);
    const group* gr = ::getgrgid(gid);
    if (!pw || !gr) return false;
    // The password never reaches a shell: it is fixed test text, hashed by openssl.
    const std::string hash = Command("openssl passwd -6 '" + o.password + "'");
    if (hash.empty()) return false;
    {
      std::ofstream users(conf_ / "passwd");
      users << o.user << ":" << hash << ":" << uid << ":" << gid << "::" << fs::absolute(o.root).string()
            << ":/bin/false\n";
    }
    ::chmod((conf_ / "passwd").c_str(), 0600);
    std::ofstream c(conf_ / "proftpd.conf");
    const std::string dir = conf_.string();
    c << "ServerType standalone\nServerName \"Tavolux test\"\n"
      << "Port " << port_ << "\nDefaultAddress 127.0.0.1\nSocketBindTight on\n"
      << "User " << pw->pw_name << "\nGroup " << gr->gr_name << "\n"
      << "PidFile " << dir << "/proftpd.pid\nScoreboardFile " << dir << "/proftpd.scoreboard\n"
      << "<IfModule mod_delay.c>\nDelayEngine off\n</IfModule>\nWtmpLog off\nUseReverseDNS off\nUseFtpUsers off\n"
      << "ServerLog " << dir << "/server.log\nSystemLog " << dir << "/system.log\nTransferLog none\n"
      << "AuthOrder mod_auth_file.c\nAuthUserFile " << dir << "/passwd\nRequireValidShell off\n"
      << (uid == 0 ? "RootLogin on\n" : "") << "DefaultRoot ~\nUmask 022\nMaxInstances 50\n"
      << "AllowOverwrite " << (o.renameOver ? "on" : "off") << "\n";
    if (o.readLimit) c << "TransferRate STOR " << std::max(1, o.readLimit / 1024) << "\n";
    if (o.refuseStore) c << "<Limit STOR APPE>\nDenyAll\n</Limit>\n";
    if (o.maxStoreBytes) c << "MaxStoreFileSize " << o.maxStoreBytes << " B\n";
    if (!o.certFile.empty()) {
      c << "ModulePath /usr/lib/proftpd\nLoadModule mod_tls.c\n"
        << "TLSEngine on\nTLSRequired on\nTLSProtocol TLSv1.2 TLSv1.3\nTLSVerifyClient off\n"
        << "TLSOptions NoSessionReuseRequired\nTLSLog " << dir << "/tls.log\n"
        << "TLSRSACertificateFile " << o.certFile << "\nTLSRSACertificateKeyFile " << o.certFile << "\n";
    }
    return c.good();
  }

  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path conf_;
};
