#pragma once
// OpenSSH's server on 127.0.0.1 in a child process, offering only SFTP
// (internal-sftp) that starts in a given folder, with its own host key and
// one authorised client key. Stopped, sessions and all, with the object.
#include <arpa/inet.h>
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

#include "tests/support/free_port.h"
#include "tests/support/process_tree.h"

class SftpServerProcess {
 public:
  // The client key's passphrase.
  static constexpr const char* kPassphrase = "pool-side";

  SftpServerProcess() {
    static std::atomic<int> serial{0};
    conf_ = std::filesystem::temp_directory_path() /
            ("tavolux_sshd_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
  }
  ~SftpServerProcess() {
    stop();
    std::error_code ec;
    std::filesystem::remove_all(conf_, ec);
  }
  SftpServerProcess(const SftpServerProcess&) = delete;
  SftpServerProcess& operator=(const SftpServerProcess&) = delete;

  // Makes the keys once; false when ssh-keygen is missing.
  bool makeKeys() {
    namespace fs = std::filesystem;
    fs::create_directories(conf_);
    if (fs::exists(conf_ / "host_key")) return true;
    const std::string d = conf_.string();
    if (Command("ssh-keygen -q -t ed25519 -N '' -C host -f '" + d + "/host_key' && "
                "ssh-keygen -q -t ed25519 -N '" + std::string(kPassphrase) + "' -C client -f '" + d +
                "/client_key' && ssh-keygen -q -t ed25519 -N '' -C other -f '" + d + "/other_key' && echo made") !=
        "made")
      return false;
    fs::copy_file(conf_ / "client_key.pub", conf_ / "authorized_keys", fs::copy_options::overwrite_existing);
    ::chmod((conf_ / "authorized_keys").c_str(), 0600);
    const std::string line = Command("ssh-keygen -l -E sha256 -f '" + d + "/host_key.pub'");
    const std::size_t at = line.find("SHA256:");
    fingerprint_ = at == std::string::npos ? "" : line.substr(at, line.find(' ', at) - at);
    return !fingerprint_.empty();
  }

  // Serves `root` as the login folder; a restart keeps the port and keys.
  bool start(const std::filesystem::path& root) {
    stop();
    if (!makeKeys()) return false;
    if (port_ == 0) port_ = FreeLoopbackPort();
    const passwd* pw = ::getpwuid(::getuid());
    if (!pw) return false;
    user_ = pw->pw_name;
    const std::string d = conf_.string();
    const std::string start = std::filesystem::absolute(root).string();
    if (start.find_first_of(" \t\"") != std::string::npos) return false;
    {
      std::ofstream c(conf_ / "sshd_config");
      c << "Port " << port_ << "\nListenAddress 127.0.0.1\nHostKey " << d << "/host_key\nPidFile " << d
        << "/sshd.pid\nAuthorizedKeysFile " << d << "/authorized_keys\n"
        << "PasswordAuthentication no\nKbdInteractiveAuthentication no\nPubkeyAuthentication yes\n"
        << "PermitRootLogin prohibit-password\nUsePAM no\nStrictModes no\n"
        // sshd takes the quotes of these lines literally: the folder has no blanks.
        << "Subsystem sftp internal-sftp -d " << start << "\nForceCommand internal-sftp -d " << start
        << "\nAllowTcpForwarding no\nX11Forwarding no\nLogLevel VERBOSE\n";
    }
    if (::getuid() == 0) std::filesystem::create_directories("/run/sshd");  // privilege separation
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      std::FILE* out = std::freopen((conf_ / "sshd.log").c_str(), "a", stderr);
      (void)out;
      const std::string conf = (conf_ / "sshd_config").string();
      ::execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-e", "-f", conf.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(pid_, pid_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Answers()) return true;
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "sshd did not start; see %s/sshd.log\n", d.c_str());
    stop();
    return false;
  }

  void stop() {
    if (pid_ > 0) {
      KillTree(pid_);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  int port() const { return port_; }
  const std::string& user() const { return user_; }
  // "SHA256:<base64>" of the host key, as ssh-keygen -l prints it.
  const std::string& fingerprint() const { return fingerprint_; }
  std::string clientKey() const { return (conf_ / "client_key").string(); }
  std::string otherKey() const { return (conf_ / "other_key").string(); }
  // Lets the other key (no passphrase) log in too, for clients that cannot
  // ask for one (sshfs in batch mode).
  void authorizeOtherKey() {
    std::ifstream in(conf_ / "other_key.pub");
    std::ofstream(conf_ / "authorized_keys", std::ios::app) << in.rdbuf();
  }

 private:

  bool Answers() const {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port_));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (ok) {  // the banner: the server is really serving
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

  std::filesystem::path conf_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string user_, fingerprint_;
};
