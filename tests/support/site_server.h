#pragma once
// A site as visitors get it: a loopback web server (site_server.py) serves a
// folder and reports every request with its status, and headless Chromium
// loads pages from it, frames, images and scripts included.
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class SiteServer {
 public:
  ~SiteServer() {
    if (server_.state() != QProcess::NotRunning) {
      server_.kill();
      server_.waitForFinished(10000);
    }
  }
  bool start(const std::filesystem::path& root) {
    server_.start(QStringLiteral("python3"), {QString(TAVOLUX_FIXTURES) + "/../support/site_server.py",
                                              QString::fromStdString(root.string())});
    if (!server_.waitForStarted(10000)) return false;
    while (server_.waitForReadyRead(30000)) {
      log_ += server_.readAllStandardOutput();
      const qsizetype end = log_.indexOf('\n');
      if (end < 0) continue;
      const QByteArray first = log_.left(end);
      log_.remove(0, end + 1);
      if (!first.startsWith("PORT ")) return false;
      port_ = static_cast<quint16>(first.mid(5).toUInt());
      return port_ != 0;
    }
    return false;
  }
  quint16 port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }
  // Every request answered so far, as (status, path): a last request of our
  // own marks the end, so nothing the browser asked for is still on its way.
  std::vector<std::pair<int, std::string>> requests() {
    const std::string marker = "/end-of-requests-" + std::to_string(++markers_);
    {
      QTcpSocket s;
      s.connectToHost(QStringLiteral("127.0.0.1"), port_);
      if (s.waitForConnected(10000)) {
        s.write(QByteArray::fromStdString("GET " + marker + " HTTP/1.0\r\n\r\n"));
        s.waitForBytesWritten(10000);
        while (s.waitForReadyRead(10000)) s.readAll();
      }
    }
    std::vector<std::pair<int, std::string>> out;
    for (;;) {
      for (qsizetype end; (end = log_.indexOf('\n')) >= 0;) {
        const QByteArray line = log_.left(end).trimmed();
        log_.remove(0, end + 1);
        const qsizetype space = line.indexOf(' ');
        const std::string path = line.mid(space + 1).toStdString();
        if (path == marker) return out;
        out.emplace_back(line.left(space).toInt(), path);
      }
      if (!server_.waitForReadyRead(30000)) return out;
      log_ += server_.readAllStandardOutput();
    }
  }

 private:
  QProcess server_;
  QByteArray log_;
  quint16 port_ = 0;
  int markers_ = 0;
};

// Loads `url` in headless Chromium until its pages, frames and scripts are done;
// a screenshot goes to the build folder's "site-shots". False when Chromium
// is not installed.
inline bool BrowseUrl(const std::string& url, const std::string& shotName) {
  const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  if (chromium.isEmpty()) return false;
  const QString shots = QString(TAVOLUX_BINARY_DIR) + "/site-shots";
  QDir().mkpath(shots);
  QTemporaryDir profile;
  QProcess p;
  p.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
                     "--user-data-dir=" + profile.path(), "--window-size=1024,768", "--virtual-time-budget=3000",
                     "--screenshot=" + shots + "/" + QString::fromStdString(shotName) + ".png",
                     QString::fromStdString(url)});
  p.waitForFinished(120000);
  return true;
}
