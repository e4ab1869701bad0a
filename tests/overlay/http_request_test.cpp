// Request heads the overlay answers, and those it refuses before routing.
#include <gtest/gtest.h>

#include "overlay/http_request.h"

TEST(HttpHead, RefusesWhatAReadOnlyServerNeverNeeds) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int refuse;
  };
  // A refuse of 0 with no request means the head is not complete yet; 41 headers and a 9000-byte
  // line with no end are both over the head limits.
  const Case cases[] = {
      {"incomplete", "GET / HTTP/1.1\r\nHost: x\r\n", 0},
      {"body by length", "GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 413},
      {"chunked body", "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 413},
      {"bad length", "GET / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"folded header", "GET / HTTP/1.1\r\nA: b\r\n  c\r\n\r\n", 400},
      {"blank in name", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
      {"no slash", "GET live.json HTTP/1.1\r\n\r\n", 400},
      {"absolute form", "GET http://x/live.json HTTP/1.1\r\n\r\n", 400},
      {"HTTP/2 text", "GET / HTTP/2.0\r\n\r\n", 505},
      {"not HTTP", "GET / FTP\r\n\r\n", 400},
      {"too many headers", "GET / HTTP/1.1\r\n" + QByteArray("A: b\r\n").repeated(41) + "\r\n", 431},
      {"endless head", "GET / HTTP/1.1\r\nA: " + QByteArray(9000, 'x'), 431},
  };
  for (const Case& c : cases) {
    HttpHeadResult r = ReadHttpHead(c.bytes);
    EXPECT_EQ(r.refuse, c.refuse) << c.name;
    // No case may yield a request alongside its refusal.
    EXPECT_FALSE(r.request) << c.name;
  }
}

TEST(HttpHead, ReadsTargetAndUpgrade) {
  HttpHeadResult r = ReadHttpHead(
      "GET /ws?x=1 HTTP/1.1\r\nHost: a\r\nConnection: keep-alive, Upgrade\r\nUpgrade: WebSocket\r\n"
      "Content-Length: 0\r\n\r\n");
  ASSERT_TRUE(r.request);
  EXPECT_EQ(r.request->method, "GET");
  EXPECT_EQ(r.request->path, "/ws");
  EXPECT_EQ(r.request->query, "x=1");
  // An upgrade needs "Upgrade" among Connection's comma-separated tokens and matches "WebSocket"
  // regardless of case.
  EXPECT_TRUE(r.request->upgradeWebSocket);

  r = ReadHttpHead("GET /ws HTTP/1.0\r\nUpgrade: websocket\r\n\r\n");
  ASSERT_TRUE(r.request);
  // Upgrade without a Connection header naming Upgrade is not a WebSocket upgrade, and HTTP/1.0 is
  // flagged.
  EXPECT_FALSE(r.request->upgradeWebSocket);  // no "Connection: Upgrade"
  EXPECT_TRUE(r.request->http10);

  // Bare LF line ends are read as CR LF ones; the size covers the blank line.
  for (const QByteArray& head : {QByteArray("GET /a?b HTTP/1.1\nHost: x\nUpgrade: websocket\n\nrest"),
                                 QByteArray("GET /a?b HTTP/1.1\r\nHost: x\nUpgrade: websocket\r\n\r\nrest")}) {
    r = ReadHttpHead(head);
    ASSERT_TRUE(r.request) << head.toStdString();
    EXPECT_EQ(r.request->path, "/a");
    EXPECT_EQ(r.request->query, "b");
    // Both heads end in "rest", 4 bytes that are not part of the head; so size counts up to and
    // including the blank line.
    EXPECT_EQ(r.size, head.size() - 4) << head.toStdString();
  }
  // A head whose request line is empty is refused with 400.
  EXPECT_EQ(ReadHttpHead("\n\n").refuse, 400);

  r = ReadHttpHead("GET /ws HTTP/1.1\r\nSec-WebSocket-Key:  dGhlIHNhbXBsZSBub25jZQ== \r\n\r\n");
  ASSERT_TRUE(r.request);
  // Blanks around a header value are trimmed before the key is checked.
  EXPECT_TRUE(ValidWebSocketKey(r.request->webSocketKey));
  // An empty key, one too short, one with a trailing byte and one with characters outside base64
  // are all refused.
  for (const char* bad : {"", "c2hvcnQ=", "dGhlIHNhbXBsZSBub25jZQ==x", "!!!!"})
    EXPECT_FALSE(ValidWebSocketKey(bad)) << bad;
  EXPECT_FALSE(r.request->bareLf);
  EXPECT_FALSE(r.request->hasHost);
  // The upgrade fails on the missing Host header even though the key is valid.
  EXPECT_EQ(WebSocketUpgradeProblem(*r.request), "A WebSocket upgrade needs a Host header.");
  // bareLf is set when any line, the blank one included, ends in LF alone.
  EXPECT_TRUE(ReadHttpHead("GET / HTTP/1.1\r\nA: b\n\r\n").request->bareLf);
  EXPECT_TRUE(ReadHttpHead("GET / HTTP/1.1\r\nA: b\r\n\n").request->bareLf);

  EXPECT_EQ(QueryValue("a=1&since=42", "since"), QByteArray("42"));
  // Keys match whole: "sinceX" is not "since", so the result is nullopt.
  EXPECT_EQ(QueryValue("sinceX=1", "since"), std::nullopt);
  // A key with no '=' gives an empty value, not nullopt.
  EXPECT_EQ(QueryValue("since", "since"), QByteArray());
}
