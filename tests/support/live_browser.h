/*
 * Starts Chromium headless with a throwaway profile and a DevTools port that the browser picks
 * itself, then reads that port back from the browser's error output. It asks the DevTools HTTP
 * endpoint for the page target and opens a WebSocket to it. Every later query goes through Call,
 * which numbers each command and spins the event loop until the socket's message handler files the
 * reply under that number in answers_. Open must succeed first; otherwise Call times out, so Text
 * returns empty and Screenshot returns false.
 */
#pragma once
// Headless Chromium kept running on a page, driven over its DevTools
// protocol: for pages whose data comes over a WebSocket after the load,
// which a one-shot --dump-dom captures too early.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>

#include <optional>
#include <string>

#include "tests/support/http_peer.h"

class LiveBrowser {
 public:
  static QString Program() { return QStandardPaths::findExecutable(QStringLiteral("chromium")); }

  // Opens `url`; false when the browser or its page cannot be reached.
  bool Open(const QString& url, int width = 1280, int height = 720) {
    // Port 0 lets the browser choose a free port, which is why the port has to be read from its
    // error output below.
    process_.start(Program(), {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--no-first-run",
                               "--remote-debugging-port=0", "--remote-allow-origins=*",
                               "--user-data-dir=" + profile_.path(),
                               QStringLiteral("--window-size=%1,%2").arg(width).arg(height), url});
    QByteArray err;
    quint16 port = 0;
    // "DevTools listening on ws://127.0.0.1:PORT/devtools/browser/..."
    if (!SpinUntil([&] {
          err += process_.readAllStandardError();
          const qsizetype at = err.indexOf("ws://127.0.0.1:");
          if (at < 0) return false;
          port = static_cast<quint16>(err.mid(at + 15, err.indexOf('/', at + 15) - at - 15).toUInt());
          return port != 0;
        }, 30000)) {
      why = "no DevTools address: " + err.toStdString();
      return false;
    }
    QString page;
    SpinUntil([&] {
      for (const auto& t : QJsonDocument::fromJson(Targets(port)).array())
        if (t.toObject()["type"] == "page") page = t.toObject()["webSocketDebuggerUrl"].toString();
      return !page.isEmpty();
    }, 15000);
    if (page.isEmpty()) {
      why = "no page on DevTools port " + std::to_string(port);
      return false;
    }
    // Replies carry the id of their command and are stored under it; events, which have no id, are
    // dropped. An error reply has no "result", so it is stored as an empty object.
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& m) {
      const QJsonObject o = QJsonDocument::fromJson(m.toUtf8()).object();
      if (o.contains("id")) answers_[o["id"].toInt()] = o["result"].toObject();
    });
    socket_.open(QUrl(page));
    if (SpinUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; })) return true;
    why = "DevTools socket " + page.toStdString() + ": " + socket_.errorString().toStdString();
    return false;
  }
  ~LiveBrowser() {
    socket_.close();
    process_.kill();
    process_.waitForFinished(10000);
  }

  // Why Open failed.
  std::string why;

  // The page's visible text now.
  QString Text() {
    const auto r = Call("Runtime.evaluate", {{"expression", "document.body ? document.body.innerText : ''"},
                                             {"returnByValue", true}});
    // An empty string when the call times out or the value is missing.
    return r ? (*r)["result"].toObject()["value"].toString() : QString();
  }
  // Waits until the page shows `text`; the page's text either way.
  QString WaitForText(const QString& text, int ms = 20000) {
    QString shown;
    // The text is evaluated again on every poll, and shown keeps the last value even when the wait
    // runs out.
    SpinUntil([&] { return (shown = Text()).contains(text); }, ms);
    return shown;
  }
  bool Screenshot(const QString& file) {
    const auto r = Call("Page.captureScreenshot", {{"format", "png"}});
    if (!r) return false;
    QFile f(file);
    // The reply holds the PNG as base64; false when the file cannot be opened or nothing is
    // written.
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray::fromBase64((*r)["data"].toString().toLatin1())) > 0;
  }

 private:
  // The DevTools list of targets; the browser keeps the connection open, so
  // the answer ends at its Content-Length.
  static QByteArray Targets(quint16 port) {
    QTcpSocket c;
    c.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!c.waitForConnected(5000)) return {};
    // HTTP/1.1 without "Connection: close", so the end of the reply is found by its length, not by
    // the socket closing.
    c.write("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
    QByteArray got;
    QByteArray body;
    SpinUntil([&] {
      got += c.readAll();
      const qsizetype end = got.indexOf("\r\n\r\n");
      if (end < 0) return false;
      const QByteArray head = got.left(end).toLower();
      const qsizetype at = head.indexOf("content-length:");
      if (at < 0) return false;
      // The headers are lowercased so the name matches in any case; the value runs to the line's
      // CR, e.g. "content-length: 512" gives 512. On timeout the body may be partial, so Open's
      // JSON parse finds no array and Open keeps polling.
      const qsizetype size = head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
      body = got.mid(end + 4);
      return body.size() >= size;
    }, 10000);
    return body;
  }

  std::optional<QJsonObject> Call(const QString& method, const QJsonObject& params) {
    // Ids start at 1 and only grow, so a late reply cannot be matched to a newer command.
    const int id = ++lastId_;
    socket_.sendTextMessage(QString::fromUtf8(
        QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}}).toJson(QJsonDocument::Compact)));
    if (!SpinUntil([&] { return answers_.contains(id); }, 15000)) return std::nullopt;
    // take removes the reply, so answers_ holds only replies not yet collected.
    return answers_.take(id);
  }

  QTemporaryDir profile_;
  QProcess process_;
  QWebSocket socket_;
  int lastId_ = 0;
  QMap<int, QJsonObject> answers_;
};
