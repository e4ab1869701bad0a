#pragma once
// The head of one HTTP request, read with fixed limits. The overlay only
// answers GET, so a request may not carry a body.
#include <QByteArray>

#include <optional>

struct HttpLimits {
  int maxHead = 8192;  // request line and headers, bytes
  int maxHeaders = 40;
};

struct HttpRequest {
  QByteArray method, path, query;
  bool http10 = false;
  bool upgradeWebSocket = false;
  bool hasBody = false;
  QByteArray webSocketKey;  // Sec-WebSocket-Key as sent
  bool hasHost = false;
  bool hasWebSocketVersion = false;
  bool bareLf = false;  // a line ends with LF alone
};

struct HttpHeadResult {
  // Set once the head is complete and well formed.
  std::optional<HttpRequest> request;
  // An HTTP status to refuse with (400, 413, 431, 505); 0 while more bytes may come.
  int refuse = 0;
  // Bytes of the head, its blank line included, once it is complete.
  qsizetype size = 0;
};

// Looks at the bytes received so far. Lines may end with CR LF or a bare LF.
HttpHeadResult ReadHttpHead(const QByteArray& bytes, const HttpLimits& limits = {});
// Whether a Sec-WebSocket-Key is what a client must send: 16 bytes in base64.
bool ValidWebSocketKey(const QByteArray& key);
// Why an upgrade request cannot be handed to the WebSocket handshake (which
// would close it without an answer); empty when it can.
QByteArray WebSocketUpgradeProblem(const HttpRequest& request);
// The value of a query parameter ("since" in "since=4&x=1"); nothing when absent.
std::optional<QByteArray> QueryValue(const QByteArray& query, const QByteArray& name);
