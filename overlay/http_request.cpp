/*
 * Reads the head of one HTTP request from the bytes received so far and decides whether to accept
 * it. ReadHttpHead finds where the head ends with HeadEnd and enforces the size and header-count
 * limits. It then splits the request line and walks each header line, recording only the headers
 * the overlay uses, and refuses any body. WebSocketUpgradeProblem checks the recorded fields of an
 * upgrade, and QueryValue picks one parameter from the query string.
 */
#include "overlay/http_request.h"

#include <QList>

namespace {

// Matches a comma-separated header value against one token, ignoring case and blanks: "keep-alive,
// Upgrade" holds "upgrade".
bool HasToken(const QByteArray& value, const QByteArray& token) {
  for (const QByteArray& part : value.split(','))
    if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Where the blank line that ends a head begins (its LF), and the head's whole
// size; -1 while there is none. Clients may end lines with a bare LF.
qsizetype HeadEnd(const QByteArray& bytes, qsizetype* size) {
  // Starting at each LF, looks for a following LF or CR LF. In "GET / HTTP/1.1\r\n\r\n" the first
  // LF is at 15 and is followed by CR LF, so it returns 15 with a size of 18.
  for (qsizetype i = bytes.indexOf('\n'); i >= 0; i = bytes.indexOf('\n', i + 1)) {
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      *size = i + 2;
      return i;
    }
    if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') {
      *size = i + 3;
      return i;
    }
  }
  return -1;
}

}  // namespace

HttpHeadResult ReadHttpHead(const QByteArray& bytes, const HttpLimits& limits) {
  HttpHeadResult out;
  qsizetype size = 0;
  const qsizetype end = HeadEnd(bytes, &size);
  if (end < 0) {
    // Without an end yet, the head is refused only once the bytes already reach the limit;
    // otherwise refuse stays 0 and the caller waits for more.
    if (bytes.size() >= limits.maxHead) out.refuse = 431;
    return out;
  }
  if (size > limits.maxHead) {
    out.refuse = 431;
    return out;
  }
  out.size = size;
  // left(end) drops the final LF, so the first line is the request line and each further line is
  // one header, possibly still ending in CR.
  const QList<QByteArray> lines = bytes.left(end).split('\n');
  if (lines.size() - 1 > limits.maxHeaders) {
    out.refuse = 431;
    return out;
  }
  const QList<QByteArray> first = lines.front().trimmed().split(' ');
  if (first.size() != 3 || first[0].isEmpty() || !first[1].startsWith('/')) {
    out.refuse = 400;
    return out;
  }
  HttpRequest r;
  r.method = first[0];
  // The blank line reads "\n\r\n" when it ends in CR LF and "\n\n" when it ends in a bare LF.
  r.bareLf = !lines.front().endsWith('\r') || !bytes.mid(end, size - end).startsWith("\n\r");
  if (first[2] == "HTTP/1.0") r.http10 = true;
  else if (first[2] != "HTTP/1.1") {
    // Another HTTP version gives 505; a third word that is not HTTP at all gives 400.
    out.refuse = first[2].startsWith("HTTP/") ? 505 : 400;
    return out;
  }
  const QByteArray& target = first[1];
  const qsizetype q = target.indexOf('?');
  r.path = q < 0 ? target : target.left(q);
  r.query = q < 0 ? QByteArray() : target.mid(q + 1);
  bool upgradeHeader = false, connectionUpgrade = false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (!lines[i].endsWith('\r')) r.bareLf = true;
    const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
    // A colon at 0 or none at all means an empty or missing name.
    const qsizetype colon = line.indexOf(':');
    // No folded lines, no names with blanks: both are old ways to smuggle requests.
    if (colon <= 0 || line.front() == ' ' || line.front() == '\t' || line.left(colon).contains(' ')) {
      out.refuse = 400;
      return out;
    }
    const QByteArray name = line.left(colon).toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "content-length") {
      bool ok = false;
      // A value that is not a whole number, or that is negative, is refused. A length of 0 does
      // not count as a body.
      const qlonglong n = value.toLongLong(&ok);
      if (!ok || n < 0) {
        out.refuse = 400;
        return out;
      }
      if (n > 0) r.hasBody = true;
    } else if (name == "transfer-encoding") {
      // Any Transfer-Encoding counts as a body, whatever its value.
      r.hasBody = true;
    } else if (name == "upgrade") {
      // A repeated Upgrade or Connection header overwrites the earlier one, so only the last one
      // counts.
      upgradeHeader = HasToken(value, "websocket");
    } else if (name == "connection") {
      connectionUpgrade = HasToken(value, "upgrade");
    } else if (name == "sec-websocket-key") {
      r.webSocketKey = value;
    } else if (name == "sec-websocket-version") {
      r.hasWebSocketVersion = true;
    } else if (name == "host") {
      r.hasHost = !value.isEmpty();
    }
  }
  // The body is refused only after every header line has passed, so a malformed later line still
  // gives 400 rather than 413.
  if (r.hasBody) {
    out.refuse = 413;
    return out;
  }
  r.upgradeWebSocket = upgradeHeader && connectionUpgrade;
  out.request = std::move(r);
  return out;
}

bool ValidWebSocketKey(const QByteArray& key) {
  // Strict decoding: any invalid character fails, and the key must decode to exactly 16 bytes (24
  // base64 characters with padding).
  auto decoded = QByteArray::fromBase64Encoding(key, QByteArray::AbortOnBase64DecodingErrors);
  return decoded && decoded.decoded.size() == 16;
}

QByteArray WebSocketUpgradeProblem(const HttpRequest& r) {
  if (r.http10) return "A WebSocket upgrade needs HTTP/1.1.";
  if (r.bareLf) return "A WebSocket upgrade needs CR LF line ends.";
  if (!r.hasHost) return "A WebSocket upgrade needs a Host header.";
  if (!r.hasWebSocketVersion) return "A WebSocket upgrade needs a Sec-WebSocket-Version header.";
  if (!ValidWebSocketKey(r.webSocketKey)) return "A WebSocket upgrade needs a Sec-WebSocket-Key of 16 bytes in base64.";
  return {};
}

std::optional<QByteArray> QueryValue(const QByteArray& query, const QByteArray& name) {
  // The first pair whose name matches exactly wins, and nothing is percent-decoded. A bare "since"
  // in "since&x=1" gives an empty value, not nullopt.
  for (const QByteArray& pair : query.split('&')) {
    const qsizetype eq = pair.indexOf('=');
    if ((eq < 0 ? pair : pair.left(eq)) == name) return eq < 0 ? QByteArray() : pair.mid(eq + 1);
  }
  return std::nullopt;
}
