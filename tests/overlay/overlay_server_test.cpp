// The overlay server on loopback, with real HTTP and WebSocket peers.
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "overlay/overlay_server.h"
#include "tests/support/http_peer.h"

namespace {

LiveState Named(const std::string& title) {
  LiveState s;
  s.sport = "diving";
  s.title = title;
  return s;
}

class OverlayServerTest : public ::testing::Test {
 protected:
  void Start(OverlayLimits limits = {}) {
    server_ = std::make_unique<OverlayServer>(limits);
    QString error;
    ASSERT_TRUE(server_->Listen("127.0.0.1", 0, &error)) << error.toStdString();
    port_ = server_->Port();
  }
  std::unique_ptr<QWebSocket> Viewer(QList<QByteArray>& received) {
    auto ws = std::make_unique<QWebSocket>();
    QObject::connect(ws.get(), &QWebSocket::textMessageReceived,
                     [&received](const QString& m) { received.append(m.toUtf8()); });
    ws->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port_)));
    return ws;
  }
  static QString Title(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object()["event"].toObject()["title"].toString();
  }

  // A raw client socket on loopback, non-blocking unless asked, from the
  // loopback address 127.0.0.`host` (a device of its own); -1 when it
  // cannot connect.
  int RawClient(int host = 1, bool blocking = false, int receiveBuffer = 0) const {
    int fd = ::socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK - 1 + static_cast<uint32_t>(host));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      ::close(fd);
      return -1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port_);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
  // Whether the server has closed `fd` (end of stream or reset); what it
  // sent is added to *got.
  static bool ClosedByServer(int fd, QByteArray* got = nullptr) {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) {
        if (got) got->append(buf, n);
        continue;
      }
      return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
  }
  // Sends `opening`, then streams filler bytes until the server closes the
  // connection: the bytes streamed by then, or -1 when `most` went through.
  qint64 StreamUntilClosed(const QByteArray& opening, qint64 most) const {
    const int fd = RawClient();
    if (fd < 0) return -1;
    SpinUntil([&] { return ::send(fd, opening.data(), opening.size(), MSG_NOSIGNAL) == opening.size(); });
    const QByteArray filler(64 * 1024, 'x');
    qint64 sent = 0;
    const bool closed = SpinUntil([&] {
      for (int k = 0; k < 16 && sent < most; ++k) {
        const ssize_t n = ::send(fd, filler.data(), filler.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) sent += n;
        else if (errno != EAGAIN && errno != EWOULDBLOCK) return true;
        else break;
      }
      return ClosedByServer(fd) || sent >= most;
    }, 20000) && sent < most;
    ::close(fd);
    return closed ? sent : -1;
  }

  std::unique_ptr<OverlayServer> server_;
  quint16 port_ = 0;
};

const QByteArray kUpgrade =
    "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";

}  // namespace

TEST_F(OverlayServerTest, PagesJsonAndNothingElse) {
  Start();
  server_->Publish(Named("Women 3m"));
  QByteArray live = Get(port_, "/live.json");
  EXPECT_EQ(StatusOf(live), 200);
  EXPECT_TRUE(live.contains("Content-Type: application/json")) << live.toStdString();
  EXPECT_EQ(Title(BodyOf(live)), "Women 3m");

  for (const char* page : {"/scoreboard", "/lower-third", "/board", "/"}) {
    QByteArray a = Get(port_, page);
    EXPECT_EQ(StatusOf(a), 200) << page;
    EXPECT_TRUE(a.contains("text/html; charset=utf-8")) << page;
    EXPECT_TRUE(BodyOf(a).startsWith("<!DOCTYPE html>")) << page;
  }
  EXPECT_TRUE(BodyOf(Get(port_, "/overlay.js")).contains("new WebSocket"));

  // No path is ever looked up on disk, however it is spelled.
  for (const char* target : {"/../Resolution.ini", "/%2e%2e/Resolution.ini", "/scoreboard/../Resolution.ini",
                             "/Resolution.ini", "//etc/passwd", "/board/", "/live.json/x", "/overlay.css%00"})
    EXPECT_EQ(StatusOf(Get(port_, target)), 404) << target;

  EXPECT_EQ(StatusOf(RawRequest(port_, "POST /live.json HTTP/1.1\r\nContent-Length: 0\r\n\r\n")), 405);
  EXPECT_EQ(StatusOf(RawRequest(port_, "DELETE /live.json HTTP/1.1\r\n\r\n")), 405);
  EXPECT_EQ(StatusOf(RawRequest(port_, "GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'x') + "\r\n\r\n")), 431);
  EXPECT_EQ(StatusOf(Get(port_, "/ws")), 426);  // a page request, not an upgrade
  EXPECT_EQ(StatusOf(Get(port_, "/live.json?since=soon")), 400);
}

TEST_F(OverlayServerTest, PollSinceAnswersAtOnceOrWhenANewerStateComes) {
  Start();
  server_->Publish(Named("one"));
  ASSERT_EQ(server_->Sequence(), 1u);
  EXPECT_EQ(Title(BodyOf(Get(port_, "/live.json?since=0"))), "one");

  // Up to date: the answer waits for the next state.
  QTcpSocket c;
  QByteArray got;
  QObject::connect(&c, &QTcpSocket::readyRead, [&] { got += c.readAll(); });
  c.connectToHost(QStringLiteral("127.0.0.1"), port_);
  ASSERT_TRUE(SpinUntil([&] { return c.state() == QAbstractSocket::ConnectedState; }));
  c.write("GET /live.json?since=1 HTTP/1.1\r\n\r\n");
  SpinUntil([] { return false; }, 300);
  EXPECT_TRUE(got.isEmpty());
  server_->Publish(Named("two"));
  ASSERT_TRUE(SpinUntil([&] { return c.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(Title(BodyOf(got)), "two");

  // Nothing new for the whole wait: the state as it is.
  server_.reset();
  OverlayLimits quick;
  quick.longPollMs = 200;
  Start(quick);
  server_->Publish(Named("three"));
  EXPECT_EQ(Title(BodyOf(Get(port_, "/live.json?since=1"))), "three");
}

TEST_F(OverlayServerTest, ViewersGetEveryStateAndAreCapped) {
  OverlayLimits limits;
  limits.maxViewers = 2;
  Start(limits);
  server_->Publish(Named("first"));
  QList<QByteArray> a, b;
  auto va = Viewer(a);
  auto vb = Viewer(b);
  ASSERT_TRUE(SpinUntil([&] { return a.size() == 1 && b.size() == 1; }));
  EXPECT_EQ(Title(a[0]), "first");
  EXPECT_EQ(server_->ViewerCount(), 2);

  QByteArray refused = RawRequest(port_,
                                  "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  EXPECT_EQ(StatusOf(refused), 503);
  EXPECT_TRUE(BodyOf(refused).startsWith("Too many viewers (2)")) << refused.toStdString();

  server_->Publish(Named("second"));
  ASSERT_TRUE(SpinUntil([&] { return a.size() == 2 && b.size() == 2; }));
  EXPECT_EQ(Title(b[1]), "second");

  // A viewer that leaves frees its place.
  va->close();
  ASSERT_TRUE(SpinUntil([&] { return server_->ViewerCount() == 1; }));
  QList<QByteArray> c;
  auto vc = Viewer(c);
  EXPECT_TRUE(SpinUntil([&] { return c.size() == 1; }));
}

// The text frames a server sent, in order (server frames are not masked).
QList<QByteArray> TextFrames(const QByteArray& stream) {
  QList<QByteArray> frames;
  qsizetype at = stream.indexOf("\r\n\r\n");
  at = at < 0 ? stream.size() : at + 4;
  while (at + 2 <= stream.size()) {
    const auto op = static_cast<unsigned char>(stream[at]) & 0x0f;
    quint64 length = static_cast<unsigned char>(stream[at + 1]) & 0x7f;
    qsizetype head = 2;
    const int extra = length == 126 ? 2 : length == 127 ? 8 : 0;
    if (extra) {
      if (at + 2 + extra > stream.size()) break;
      length = 0;
      for (int k = 0; k < extra; ++k) length = length << 8 | static_cast<unsigned char>(stream[at + 2 + k]);
      head += extra;
    }
    if (at + head + static_cast<qsizetype>(length) > stream.size()) break;
    if (op == 1) frames.append(stream.mid(at + head, static_cast<qsizetype>(length)));
    at += head + static_cast<qsizetype>(length);
  }
  return frames;
}

TEST_F(OverlayServerTest, ASlowViewerGetsTheNewestStateNotAQueueOfThem) {
  Start();
  // A viewer that stops reading, with the smallest receive buffer its system allows.
  const int fd = RawClient(1, /*blocking=*/true, 4096);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, kUpgrade.data(), kUpgrade.size()), kUpgrade.size());
  QList<QByteArray> fast;
  auto viewer = Viewer(fast);
  ASSERT_TRUE(SpinUntil([&] { return server_->ViewerCount() == 2 && fast.size() == 1; }));

  LiveState big = Named("big");
  for (int i = 0; i < 400; ++i) big.standings.push_back({std::to_string(i), std::string(60, 'N'), "CAN", "100.00"});
  const int published = 300;  // some 10 MB in all
  for (int n = 1; n <= published; ++n) {
    big.title = n == published ? "last" : "big";
    server_->Publish(big);
    ASSERT_TRUE(SpinUntil([&] { return fast.size() == n + 1; }));
  }
  EXPECT_EQ(Title(fast.back()), "last");
  // It reads again: a few states the system held, then the newest, and it is
  // still a viewer.
  QByteArray stream;
  ASSERT_TRUE(SpinUntil([&] {
    char buf[65536];
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) stream.append(buf, n);
    const QList<QByteArray> frames = TextFrames(stream);
    return !frames.isEmpty() && Title(frames.back()) == "last";
  })) << TextFrames(stream).size() << " states";
  EXPECT_LT(TextFrames(stream).size(), 30);
  EXPECT_EQ(server_->ViewerCount(), 2);
  ::close(fd);
}

TEST_F(OverlayServerTest, EachAddressHasItsShareOfViewers) {
  OverlayLimits limits;
  limits.maxViewers = 10;
  limits.maxRequestsPerAddress = 2;
  Start(limits);
  QList<QByteArray> a, b;
  auto va = Viewer(a);
  auto vb = Viewer(b);
  ASSERT_TRUE(SpinUntil([&] { return a.size() == 1 && b.size() == 1; }));
  const QByteArray refused = RawRequest(port_, kUpgrade);
  EXPECT_EQ(StatusOf(refused), 503);
  EXPECT_TRUE(BodyOf(refused).startsWith("Too many viewers from this address (2)")) << refused.toStdString();
  // Another device is served although this one has used its share.
  const int other = RawClient(2, /*blocking=*/true);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::write(other, kUpgrade.data(), kUpgrade.size()), kUpgrade.size());
  QByteArray got;
  ASSERT_TRUE(SpinUntil([&] {
    ClosedByServer(other, &got);
    return TextFrames(got).size() == 1;
  }));
  EXPECT_TRUE(got.startsWith("HTTP/1.1 101")) << got.toStdString();
  EXPECT_EQ(server_->ViewerCount(), 3);
  ::close(other);
}

TEST_F(OverlayServerTest, OpenRequestsAreCapped) {
  OverlayLimits limits;
  limits.maxRequests = 1;
  Start(limits);
  // The one place is held by a poll that waits for a newer state.
  QTcpSocket held;
  held.connectToHost(QStringLiteral("127.0.0.1"), port_);
  ASSERT_TRUE(SpinUntil([&] { return held.state() == QAbstractSocket::ConnectedState; }));
  held.write("GET /live.json?since=0 HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(SpinUntil([&] { return server_->WaitingCount() == 1; }));
  QByteArray refused = Get(port_, "/live.json");
  EXPECT_EQ(StatusOf(refused), 503) << refused.toStdString();
  held.abort();
  EXPECT_TRUE(SpinUntil([&] { return StatusOf(Get(port_, "/live.json")) == 200; }));
}

TEST_F(OverlayServerTest, EveryConnectionsInputIsBounded) {
  OverlayLimits limits;
  limits.longPollMs = 60000;
  Start(limits);
  // A frame header announcing 1 GB, masked as a client's must be.
  QByteArray hugeFrame("\x82\xff", 2);
  hugeFrame += QByteArray::fromHex("0000000040000000") + QByteArray("\x01\x02\x03\x04", 4);
  struct Case {
    const char* name;
    QByteArray opening;
  };
  const Case cases[] = {
      {"after a held poll", "GET /live.json?since=0 HTTP/1.1\r\nHost: x\r\n\r\n"},
      {"after a page request", "GET /live.json HTTP/1.1\r\nHost: x\r\n\r\n"},
      {"within a head", "GET /live.json HTTP/1.1\r\nX: "},
      {"a viewer's frame", kUpgrade + hugeFrame},
  };
  for (const Case& c : cases) {
    // Far more than any limit and any socket buffer: the server must close
    // the connection instead of keeping what comes.
    const qint64 sent = StreamUntilClosed(c.opening, qint64{64} << 20);
    EXPECT_GE(sent, 0) << c.name << ": the server kept reading";
  }
  // A viewer that behaves still gets every state.
  QList<QByteArray> fine;
  auto viewer = Viewer(fine);
  ASSERT_TRUE(SpinUntil([&] { return fine.size() == 1; }));
  server_->Publish(Named("still here"));
  EXPECT_TRUE(SpinUntil([&] { return fine.size() == 2 && Title(fine[1]) == "still here"; }));
}

TEST_F(OverlayServerTest, ConnectionsWithoutAHeadMakeWayForRequests) {
  OverlayLimits limits;
  limits.maxRequests = 6;
  Start(limits);
  // One client keeps the place full of sockets that never send a request;
  // a well-behaved poll is answered every time all the same.
  std::vector<int> idle;
  int answered = 0;
  for (int round = 0; round < 10; ++round) {
    for (int k = 0; k < limits.maxRequests; ++k) idle.push_back(RawClient());
    ASSERT_TRUE(SpinUntil([&] { return server_->RequestCount() == limits.maxRequests; }));
    answered += StatusOf(Get(port_, "/live.json")) == 200 ? 1 : 0;
  }
  EXPECT_EQ(answered, 10);
  // The oldest were the ones to go.
  EXPECT_TRUE(SpinUntil([&] { return ClosedByServer(idle.front()); }));
  EXPECT_FALSE(ClosedByServer(idle.back()));
  for (int fd : idle) ::close(fd);
}

TEST_F(OverlayServerTest, EachAddressHasItsShareOfOpenRequests) {
  OverlayLimits limits;
  limits.maxRequests = 10;
  limits.maxRequestsPerAddress = 2;
  Start(limits);
  const QByteArray poll = "GET /live.json?since=0 HTTP/1.1\r\nHost: x\r\n\r\n";
  std::vector<int> held;
  for (int k = 0; k < 2; ++k) {
    held.push_back(RawClient());
    ASSERT_TRUE(SpinUntil([&] { return ::send(held.back(), poll.data(), poll.size(), MSG_NOSIGNAL) == poll.size(); }));
  }
  ASSERT_TRUE(SpinUntil([&] { return server_->WaitingCount() == 2; }));
  // This address has used its share although the server has room.
  EXPECT_EQ(StatusOf(RawRequest(port_, poll, 3000)), 503);
  server_->Publish(Named("next"));
  EXPECT_TRUE(SpinUntil([&] { return ClosedByServer(held[0]) && ClosedByServer(held[1]); }));
  EXPECT_EQ(StatusOf(Get(port_, "/live.json")), 200);
  for (int fd : held) ::close(fd);
}

TEST_F(OverlayServerTest, ANewAddressIsServedWhileOthersFillThePlace) {
  OverlayLimits limits;
  limits.maxRequests = 4;
  limits.maxRequestsPerAddress = 2;
  limits.longPollMs = 60000;
  Start(limits);
  server_->Publish(Named("now"));
  const QByteArray poll = "GET /live.json?since=1 HTTP/1.1\r\nHost: x\r\n\r\n";
  std::vector<int> held;
  for (int host : {1, 1, 2, 2}) {
    held.push_back(RawClient(host));
    ASSERT_TRUE(SpinUntil([&] { return ::send(held.back(), poll.data(), poll.size(), MSG_NOSIGNAL) == poll.size(); }));
  }
  ASSERT_TRUE(SpinUntil([&] { return server_->WaitingCount() == 4; }));
  // A device of its own comes: the poll held longest, from an address
  // holding the most, answers with the state as it is to make way.
  held.push_back(RawClient(3));
  ASSERT_TRUE(SpinUntil([&] { return ::send(held.back(), poll.data(), poll.size(), MSG_NOSIGNAL) == poll.size(); }));
  QByteArray early;
  ASSERT_TRUE(SpinUntil([&] { return ClosedByServer(held[0], &early); }));
  EXPECT_EQ(StatusOf(early), 200);
  EXPECT_EQ(Title(BodyOf(early)), "now");
  ASSERT_TRUE(SpinUntil([&] { return server_->WaitingCount() == 4; }));
  // Places are not passed back and forth: an address holding about as much
  // as the others waits its turn ...
  EXPECT_EQ(StatusOf(RawRequest(port_, "GET /live.json HTTP/1.1\r\n\r\n", 3000, QStringLiteral("127.0.0.1"))), 503);
  // ... and a new one is served again.
  EXPECT_EQ(StatusOf(RawRequest(port_, "GET /live.json HTTP/1.1\r\n\r\n", 10000, QStringLiteral("127.0.0.4"))), 200);
  for (int fd : held) ::close(fd);
}

TEST_F(OverlayServerTest, EveryRequestGetsAnAnswer) {
  Start();
  struct Case {
    const char* name;
    QByteArray request;
    int status;
  };
  const Case cases[] = {
      {"bare LF", "GET /live.json HTTP/1.1\nHost: x\n\n", 200},
      {"bare LF, no header", "GET /live.json HTTP/1.0\n\n", 200},
      {"mixed line ends", "GET /live.json HTTP/1.1\r\nHost: x\n\r\n", 200},
      {"upgrade without key",
       "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
       "Sec-WebSocket-Version: 13\r\n\r\n",
       400},
      {"upgrade with a short key",
       "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
       "Sec-WebSocket-Key: c2hvcnQ=\r\nSec-WebSocket-Version: 13\r\n\r\n",
       400},
      // What the WebSocket handshake would close without a word.
      {"upgrade with bare LF",
       "GET /ws HTTP/1.1\nHost: x\nUpgrade: websocket\nConnection: Upgrade\n"
       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\nSec-WebSocket-Version: 13\n\n",
       400},
      {"upgrade without host",
       "GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n",
       400},
      {"upgrade without version",
       "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n",
       400},
      {"upgrade in HTTP/1.0",
       "GET /ws HTTP/1.0\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n",
       400},
      {"upgrade to another version",
       "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 8\r\n\r\n",
       400},
  };
  for (const Case& c : cases) {
    const QByteArray answer = RawRequest(port_, c.request, 3000);
    EXPECT_EQ(StatusOf(answer), c.status) << c.name << ": " << answer.toStdString();
    if (c.status == 200) {
      EXPECT_EQ(QJsonDocument::fromJson(BodyOf(answer)).object()["schema"].toInt(), 1) << c.name;
    }
  }
}
