#pragma once
// A loopback HTTP peer for the overlay tests: a raw request and the raw
// answer, and waiting with the event loop running (the server may live in
// this process).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// Runs the event loop until `done` holds or `ms` pass; whether it held.
inline bool SpinUntil(const std::function<bool()>& done, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Sends `request` as it is and returns all the server sent until it closed;
// from the loopback address `from` when one is given (a device of its own).
inline QByteArray RawRequest(quint16 port, const QByteArray& request, int ms = 10000, const QString& from = {}) {
  QTcpSocket c;
  QByteArray got;
  QObject::connect(&c, &QTcpSocket::readyRead, [&] { got += c.readAll(); });
  if (!from.isEmpty() && !c.bind(QHostAddress(from))) return {};
  c.connectToHost(QStringLiteral("127.0.0.1"), port);
  if (!SpinUntil([&] { return c.state() == QAbstractSocket::ConnectedState; }, ms)) return {};
  c.write(request);
  SpinUntil([&] { return c.state() == QAbstractSocket::UnconnectedState; }, ms);
  got += c.readAll();
  return got;
}

inline QByteArray Get(quint16 port, const QByteArray& target) {
  return RawRequest(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

// The status code of a raw answer ("HTTP/1.1 404 Not Found" gives 404).
inline int StatusOf(const QByteArray& answer) { return answer.mid(9, 3).toInt(); }
inline QByteArray BodyOf(const QByteArray& answer) {
  qsizetype at = answer.indexOf("\r\n\r\n");
  return at < 0 ? QByteArray() : answer.mid(at + 4);
}

// A port nobody listens on just now.
inline quint16 FreePort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}
