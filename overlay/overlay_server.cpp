#include "overlay/overlay_server.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <array>

namespace {

struct Page {
  const char* path;
  const char* resource;
  const char* type;
};

// Every file the server hands out, by its exact address. A request path is
// only ever compared with these, never joined to a folder.
constexpr std::array<Page, 10> kPages{{
    {"/", ":/overlay/index.html", "text/html; charset=utf-8"},
    {"/scoreboard", ":/overlay/scoreboard.html", "text/html; charset=utf-8"},
    {"/lower-third", ":/overlay/lower-third.html", "text/html; charset=utf-8"},
    {"/board", ":/overlay/board.html", "text/html; charset=utf-8"},
    {"/overlay.css", ":/overlay/overlay.css", "text/css; charset=utf-8"},
    {"/overlay.js", ":/overlay/overlay.js", "text/javascript; charset=utf-8"},
    {"/scoreboard.js", ":/overlay/scoreboard.js", "text/javascript; charset=utf-8"},
    {"/lower-third.js", ":/overlay/lower-third.js", "text/javascript; charset=utf-8"},
    {"/board.js", ":/overlay/board.js", "text/javascript; charset=utf-8"},
    {"/favicon.ico", nullptr, nullptr},
}};

QByteArray Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Content Too Large";
    case 426: return "Upgrade Required";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
  }
  return "Error";
}

QByteArray PlainText(const char* text) { return QByteArray(text) + "\n"; }

QByteArray Resource(const char* name) {
  QFile f(QString::fromLatin1(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

OverlayServer::OverlayServer(OverlayLimits limits, QObject* parent)
    : QObject(parent),
      limits_(limits),
      ws_(QStringLiteral("Tavolux"), QWebSocketServer::NonSecureMode),
      document_(LiveJson(LiveState{}, 0)),
      documentText_(QString::fromUtf8(document_)) {
  ws_.setMaxPendingConnections(limits_.maxViewers);
  ws_.setHandshakeTimeout(limits_.headTimeoutMs);
  connect(&tcp_, &QTcpServer::newConnection, this, &OverlayServer::Accept);
  connect(&ws_, &QWebSocketServer::newConnection, this, &OverlayServer::ViewerJoined);
}

OverlayServer::~OverlayServer() {
  Close();
  // Sockets may outlive this object's members by a moment (they are children
  // of its children): they must not call back into it.
  for (QTcpSocket* s : std::as_const(handshaking_)) disconnect(s, nullptr, this, nullptr);
  for (QWebSocket* v : std::as_const(viewers_)) disconnect(v, nullptr, this, nullptr);
}

bool OverlayServer::Listen(const QString& address, quint16 port, QString* error) {
  Close();
  QHostAddress host;
  if (!host.setAddress(address)) {
    if (error) *error = QStringLiteral("\"%1\" is not an IP address").arg(address);
    return false;
  }
  if (!tcp_.listen(host, port)) {
    if (error) *error = QStringLiteral("cannot listen on %1 port %2: %3").arg(address).arg(port).arg(tcp_.errorString());
    return false;
  }
  return true;
}

void OverlayServer::Close() {
  tcp_.close();
  for (QWebSocket* v : std::as_const(viewers_)) {
    v->disconnect(this);
    v->abort();
    v->deleteLater();
  }
  for (QTcpSocket* s : std::as_const(handshaking_)) s->abort();
  behind_.clear();
  if (!viewers_.isEmpty()) {
    viewers_.clear();
    emit viewersChanged(0);
  }
  const QList<QTcpSocket*> open = requests_.keys();
  for (QTcpSocket* s : open) {
    Forget(s);
    s->disconnect(this);
    s->abort();
    s->deleteLater();
  }
}

QString OverlayServer::BaseAddress() const {
  QHostAddress host = tcp_.serverAddress();
  if (host == QHostAddress::AnyIPv4 || host == QHostAddress::Any || host == QHostAddress::AnyIPv6) {
    host = QHostAddress::LocalHost;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
      if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
        host = a;
        break;
      }
  }
  QString text = host.protocol() == QAbstractSocket::IPv6Protocol ? "[" + host.toString() + "]" : host.toString();
  return QStringLiteral("http://%1:%2/").arg(text).arg(Port());
}

int OverlayServer::WaitingCount() const {
  int n = 0;
  for (const Request& r : requests_) n += r.waiting ? 1 : 0;
  return n;
}

void OverlayServer::Accept() {
  while (QTcpSocket* s = tcp_.nextPendingConnection()) {
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    // Nothing a client sends is kept beyond one head's worth.
    s->setReadBufferSize(limits_.http.maxHead);
    const QHostAddress from = s->peerAddress();
    if (!MakeRoom(from)) {
      // Not counted: the request is taken and thrown away (closing on unread
      // bytes would reset the line and lose the answer), then a short refusal.
      connect(s, &QTcpSocket::readyRead, s, [s] {
        s->readAll();
        if (s->property("refused").toBool()) return;
        s->setProperty("refused", true);
        s->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        s->disconnectFromHost();
      });
      // One that sends nothing, or never takes the answer, is cut off soon.
      QTimer::singleShot(2000, s, &QTcpSocket::abort);
      continue;
    }
    Request r;
    r.peer = from;
    r.order = ++accepted_;
    r.timer = new QTimer(s);
    r.timer->setSingleShot(true);
    connect(r.timer, &QTimer::timeout, s, &QTcpSocket::abort);
    r.timer->start(limits_.headTimeoutMs);
    requests_.insert(s, r);
    connect(s, &QObject::destroyed, this, [this, s] { requests_.remove(s); });
    connect(s, &QTcpSocket::readyRead, this, [this, s] { Readable(s); });
  }
}

bool OverlayServer::MakeRoom(const QHostAddress& from) {
  QHash<QHostAddress, int> held;
  for (const Request& r : std::as_const(requests_)) ++held[r.peer];
  const bool addressFull = held.value(from) >= limits_.maxRequestsPerAddress;
  if (!addressFull && requests_.size() < limits_.maxRequests) return true;
  // A connection that has not sent its head yet makes way: from this address
  // when its own share is used up, else from the address holding the most.
  QTcpSocket* victim = nullptr;
  const Request* chosen = nullptr;
  for (auto it = requests_.cbegin(); it != requests_.cend(); ++it) {
    const Request& r = it.value();
    if (r.headRead || (addressFull && r.peer != from)) continue;
    const bool better = !chosen || held.value(r.peer) > held.value(chosen->peer) ||
                        (held.value(r.peer) == held.value(chosen->peer) && r.order < chosen->order);
    if (better) {
      chosen = &r;
      victim = it.key();
    }
  }
  if (!victim) return addressFull ? false : AnswerEarly(from, held);
  Forget(victim);
  victim->disconnect(this);
  victim->abort();
  return true;
}

bool OverlayServer::AnswerEarly(const QHostAddress& from, const QHash<QHostAddress, int>& held) {
  // A held poll may be answered at any time with the state as it is: one
  // from an address holding at least two more than this one makes way, so a
  // new address is served however few addresses fill the place, and shares
  // settle instead of passing a place back and forth.
  QTcpSocket* victim = nullptr;
  const Request* chosen = nullptr;
  for (auto it = requests_.cbegin(); it != requests_.cend(); ++it) {
    const Request& r = it.value();
    if (!r.waiting || held.value(r.peer) < held.value(from) + 2) continue;
    const bool better = !chosen || held.value(r.peer) > held.value(chosen->peer) ||
                        (held.value(r.peer) == held.value(chosen->peer) && r.order < chosen->order);
    if (better) {
      chosen = &r;
      victim = it.key();
    }
  }
  if (!victim) return false;
  Respond(victim, 200, "application/json", document_, "Access-Control-Allow-Origin: *\r\n");
  // No longer counted; one that never takes its answer is cut off all the same.
  Forget(victim);
  QTimer::singleShot(limits_.headTimeoutMs, victim, &QTcpSocket::abort);
  return true;
}

void OverlayServer::Readable(QTcpSocket* s) {
  // Peeked, not read: a WebSocket upgrade hands the socket over with its
  // request still unread.
  HttpHeadResult head = ReadHttpHead(s->peek(limits_.http.maxHead), limits_.http);
  if (head.refuse) {
    Respond(s, head.refuse, "text/plain; charset=utf-8", Reason(head.refuse) + "\n");
    return;
  }
  if (head.request) Route(s, *head.request, head.size);
}

void OverlayServer::Trailing(QTcpSocket* s) {
  auto it = requests_.find(s);
  if (it == requests_.end()) return;
  // One request per connection: what follows its head is counted and thrown
  // away; more than a head's worth in all and the connection is closed.
  it->received += s->skip(s->bytesAvailable());
  if (it->received > limits_.http.maxHead) {
    Forget(s);
    s->disconnect(this);
    s->abort();
  }
}

void OverlayServer::Route(QTcpSocket* s, const HttpRequest& r, qsizetype headSize) {
  disconnect(s, &QTcpSocket::readyRead, this, nullptr);
  requests_[s].headRead = true;
  const QByteArray upgradeProblem = r.upgradeWebSocket ? WebSocketUpgradeProblem(r) : QByteArray();
  const bool upgrade = r.path == "/ws" && r.upgradeWebSocket && upgradeProblem.isEmpty();
  if (!upgrade) {
    requests_[s].received = s->skip(headSize);
    connect(s, &QTcpSocket::readyRead, this, [this, s] { Trailing(s); });
    Trailing(s);
    if (!requests_.contains(s)) return;
  }
  if (r.method != "GET") {
    Respond(s, 405, "text/plain; charset=utf-8", PlainText("Only GET is answered here."), "Allow: GET\r\n");
    return;
  }
  if (r.path == "/ws") {
    if (!r.upgradeWebSocket) {
      Respond(s, 426, "text/plain; charset=utf-8", PlainText("This address is a WebSocket."),
              "Upgrade: websocket\r\n");
      return;
    }
    if (!upgrade) {
      Respond(s, 400, "text/plain; charset=utf-8", upgradeProblem + "\n");
      return;
    }
    if (ViewersFrom(requests_.value(s).peer) >= limits_.maxRequestsPerAddress) {
      Respond(s, 503, "text/plain; charset=utf-8",
              QByteArray("Too many viewers from this address (") + QByteArray::number(limits_.maxRequestsPerAddress) +
                  "); poll /live.json or try again later.\n",
              "Retry-After: 30\r\n");
      return;
    }
    if (viewers_.size() + handshaking_.size() >= limits_.maxViewers) {
      Respond(s, 503, "text/plain; charset=utf-8",
              QByteArray("Too many viewers (") + QByteArray::number(limits_.maxViewers) +
                  "); poll /live.json or try again later.\n",
              "Retry-After: 30\r\n");
      return;
    }
    Upgrade(s);
    return;
  }
  if (r.path == "/live.json") {
    auto since = QueryValue(r.query, "since");
    if (since) {
      bool ok = false;
      const qulonglong n = since->toULongLong(&ok);
      if (!ok) {
        Respond(s, 400, "text/plain; charset=utf-8", PlainText("since= takes a sequence number."));
        return;
      }
      if (n >= sequence_) {
        Request& held = requests_[s];
        held.waiting = true;
        held.timer->disconnect();
        connect(held.timer, &QTimer::timeout, this, [this, s] {
          Respond(s, 200, "application/json", document_, "Access-Control-Allow-Origin: *\r\n");
        });
        held.timer->start(limits_.longPollMs);
        return;
      }
    }
    Respond(s, 200, "application/json", document_, "Access-Control-Allow-Origin: *\r\n");
    return;
  }
  for (const Page& p : kPages) {
    if (r.path != p.path) continue;
    if (!p.resource) {
      Respond(s, 204, {}, {});
      return;
    }
    Respond(s, 200, p.type, Resource(p.resource),
            "Content-Security-Policy: default-src 'self'; connect-src 'self' ws: wss:\r\n");
    return;
  }
  Respond(s, 404, "text/plain; charset=utf-8", PlainText("Not found."));
}

void OverlayServer::Respond(QTcpSocket* s, int status, const QByteArray& type, const QByteArray& body,
                            const QByteArray& extraHeaders) {
  disconnect(s, &QTcpSocket::readyRead, this, nullptr);
  QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " " + Reason(status) + "\r\n";
  if (!type.isEmpty()) out += "Content-Type: " + type + "\r\n";
  out += "Content-Length: " + QByteArray::number(body.size()) +
         "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n" + extraHeaders +
         "\r\n" + body;
  s->write(out);
  Request& r = requests_[s];
  r.waiting = false;
  // A reader that never takes the answer is cut off all the same.
  r.timer->disconnect();
  connect(r.timer, &QTimer::timeout, s, &QTcpSocket::abort);
  r.timer->start(limits_.headTimeoutMs);
  s->disconnectFromHost();
}

void OverlayServer::Forget(QTcpSocket* s) {
  auto it = requests_.find(s);
  if (it == requests_.end()) return;
  delete it->timer;
  requests_.erase(it);
}

int OverlayServer::ViewersFrom(const QHostAddress& from) const {
  int n = 0;
  for (const QWebSocket* v : viewers_) n += v->peerAddress() == from ? 1 : 0;
  for (const QTcpSocket* s : handshaking_) n += s->peerAddress() == from ? 1 : 0;
  return n;
}

void OverlayServer::Upgrade(QTcpSocket* s) {
  Forget(s);
  // What the system holds for a viewer that stops reading stays small too.
  s->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, limits_.viewerSendBuffer);
  s->disconnect(this);
  disconnect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
  handshaking_.insert(s);
  connect(s, &QObject::destroyed, this, [this, s] { handshaking_.remove(s); });
  ws_.handleConnection(s);
}

void OverlayServer::ViewerJoined() {
  while (QWebSocket* v = ws_.nextPendingConnection()) {
    // Its socket's handshake is over: found by the peer's port.
    for (QTcpSocket* s : std::as_const(handshaking_))
      if (s->peerPort() == v->peerPort() && s->peerAddress() == v->peerAddress()) {
        disconnect(s, &QObject::destroyed, this, nullptr);
        handshaking_.remove(s);
        // Pings are answered by themselves: one that never takes its pongs
        // must not grow the output without end either.
        connect(s, &QTcpSocket::readyRead, v, [v, most = limits_.slowViewerBytes] {
          if (v->bytesToWrite() > most) v->abort();
        });
        break;
      }
    // Viewers have nothing to say; anything longer than a short text is refused.
    v->setMaxAllowedIncomingFrameSize(1024);
    v->setMaxAllowedIncomingMessageSize(1024);
    viewers_.append(v);
    connect(v, &QWebSocket::disconnected, this, [this, v] {
      behind_.remove(v);
      if (viewers_.removeOne(v)) emit viewersChanged(ViewerCount());
      v->deleteLater();
    });
    connect(v, &QWebSocket::bytesWritten, this, [this, v] {
      if (behind_.contains(v) && v->bytesToWrite() == 0) SendNewest(v);
    });
    v->sendTextMessage(documentText_);
    emit viewersChanged(ViewerCount());
  }
}

void OverlayServer::Publish(const LiveState& state) {
  document_ = LiveJson(state, ++sequence_);
  documentText_ = QString::fromUtf8(document_);
  const QList<QTcpSocket*> open = requests_.keys();
  for (QTcpSocket* s : open)
    if (requests_.value(s).waiting) Respond(s, 200, "application/json", document_, "Access-Control-Allow-Origin: *\r\n");
  const QList<QWebSocket*> all = viewers_;
  bool dropped = false;
  for (QWebSocket* v : all) {
    // Unsent bytes beyond one state are answers to pings it never takes.
    if (v->bytesToWrite() > limits_.slowViewerBytes) {
      viewers_.removeOne(v);
      behind_.remove(v);
      v->disconnect(this);
      v->abort();
      v->deleteLater();
      dropped = true;
      continue;
    }
    // A viewer still taking an earlier state gets this one (or a newer) when
    // it is done: memory stays at one state per viewer however slow it is.
    if (v->bytesToWrite() > 0) {
      behind_.insert(v);
      continue;
    }
    SendNewest(v);
  }
  if (dropped) emit viewersChanged(ViewerCount());
}

void OverlayServer::SendNewest(QWebSocket* v) {
  behind_.remove(v);
  v->sendTextMessage(documentText_);
  // Out now, not when the event loop gets round to it: with windows it
  // paints every display window first.
  v->flush();
}
