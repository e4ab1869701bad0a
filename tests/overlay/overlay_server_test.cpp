// The overlay server on loopback, with real HTTP and WebSocket peers.
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

  std::unique_ptr<OverlayServer> server_;
  quint16 port_ = 0;
};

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

TEST_F(OverlayServerTest, ASlowViewerIsDroppedAndTheOthersKeepUp) {
  OverlayLimits limits;
  limits.slowViewerBytes = 256 * 1024;
  Start(limits);
  // A viewer that never reads, with the smallest receive buffer its system allows.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  int small = 4096;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port_);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  const char handshake[] =
      "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
  ASSERT_EQ(::write(fd, handshake, sizeof handshake - 1), static_cast<ssize_t>(sizeof handshake - 1));
  QList<QByteArray> fast;
  auto viewer = Viewer(fast);
  ASSERT_TRUE(SpinUntil([&] { return server_->ViewerCount() == 2 && fast.size() == 1; }));

  LiveState big = Named("big");
  for (int i = 0; i < 400; ++i) big.standings.push_back({std::to_string(i), std::string(60, 'N'), "CAN", "100.00"});
  int published = 0;
  while (server_->ViewerCount() == 2 && published < 2000) {
    server_->Publish(big);
    ++published;
    SpinUntil([&] { return fast.size() == published + 1; }, 2000);
  }
  EXPECT_EQ(server_->ViewerCount(), 1) << "after " << published << " states";
  big.title = "last";
  server_->Publish(big);
  EXPECT_TRUE(SpinUntil([&] { return !fast.isEmpty() && Title(fast.back()) == "last"; }));
  ::close(fd);
}

TEST_F(OverlayServerTest, OpenRequestsAreCapped) {
  OverlayLimits limits;
  limits.maxRequests = 1;
  Start(limits);
  QTcpSocket idle;
  idle.connectToHost(QStringLiteral("127.0.0.1"), port_);
  ASSERT_TRUE(SpinUntil([&] { return idle.state() == QAbstractSocket::ConnectedState; }));
  SpinUntil([] { return false; }, 100);
  QByteArray refused = Get(port_, "/live.json");
  EXPECT_EQ(StatusOf(refused), 503) << refused.toStdString();
  idle.abort();
  EXPECT_TRUE(SpinUntil([&] { return StatusOf(Get(port_, "/live.json")) == 200; }));
}
