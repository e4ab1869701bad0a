#pragma once
// A real pyftpdlib server on 127.0.0.1 in a child process, serving a folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

class FtpServerProcess {
 public:
  struct Options {
    std::filesystem::path root;
    std::string user = "judge";
    std::string password = "pool-side";
    int port = 0;            // 0: any free port
    std::string certFile;    // PEM with key and certificate: explicit TLS
    int readLimit = 0;       // bytes per second taken in; 0: no limit
  };

  FtpServerProcess() = default;
  ~FtpServerProcess() { stop(); }
  FtpServerProcess(const FtpServerProcess&) = delete;
  FtpServerProcess& operator=(const FtpServerProcess&) = delete;

  // Returns false when the server did not come up (no pyftpdlib, port taken).
  bool start(const Options& options) {
    stop();
    int fds[2];
    if (::pipe(fds) != 0) return false;
    std::vector<std::string> args = {"/usr/bin/python3", std::string(TAVOLUX_FIXTURES) + "/../support/ftp_server.py",
                                     "--root", options.root.string(), "--user", options.user,
                                     "--password", options.password, "--port", std::to_string(options.port)};
    if (!options.certFile.empty()) args.insert(args.end(), {"--cert", options.certFile});
    if (options.readLimit) args.insert(args.end(), {"--read-limit", std::to_string(options.readLimit)});
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      ::close(fds[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string line;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fds[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
    if (port_ == 0) stop();
    return port_ != 0;
  }

  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};
