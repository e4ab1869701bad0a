// The overlay's request head reader on any bytes, whole and as they come in
// pieces: the first verdict on a part is the verdict on the whole, and a head
// that is not complete within the limit is refused.
#include <cstdint>
#include <cstdlib>

#include "overlay/http_request.h"

namespace {

bool Same(const HttpHeadResult& a, const HttpHeadResult& b) {
  if (a.refuse != b.refuse || a.request.has_value() != b.request.has_value()) return false;
  if (!a.request) return true;
  const HttpRequest& x = *a.request;
  const HttpRequest& y = *b.request;
  return a.size == b.size && x.method == y.method && x.path == y.path && x.query == y.query &&
         x.http10 == y.http10 && x.upgradeWebSocket == y.upgradeWebSocket && x.webSocketKey == y.webSocketKey;
}

void Check(const QByteArray& bytes, const HttpLimits& limits, std::size_t pick) {
  const HttpHeadResult whole = ReadHttpHead(bytes, limits);
  if (whole.request) {
    if (whole.refuse != 0 || whole.size <= 0 || whole.size > limits.maxHead || whole.size > bytes.size()) std::abort();
    if (!whole.request->path.startsWith('/') || whole.request->method.isEmpty() || whole.request->hasBody) std::abort();
    (void)QueryValue(whole.request->query, "since");
    (void)ValidWebSocketKey(whole.request->webSocketKey);
  } else if (whole.refuse == 0 && bytes.size() >= limits.maxHead) {
    std::abort();  // an over-limit head must be refused
  }
  // The server sees at most a head's worth of what came so far.
  if (!Same(whole, ReadHttpHead(bytes.left(limits.maxHead), limits)) && (whole.request || whole.refuse)) std::abort();

  // In pieces of 1 to 16 bytes, as a slow client sends them.
  qsizetype at = 0;
  std::size_t step = pick;
  while (at < bytes.size()) {
    at = std::min<qsizetype>(bytes.size(), at + 1 + static_cast<qsizetype>(step % 16));
    step = step * 1103515245u + 12345u;
    const HttpHeadResult part = ReadHttpHead(bytes.left(at), limits);
    if (part.request || part.refuse) {
      if (!Same(part, whole)) std::abort();
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  Check(bytes, HttpLimits{}, size);
  // Small limits, so the fuzzer reaches them with short inputs.
  HttpLimits small;
  small.maxHead = 64 + static_cast<int>(size % 192);
  small.maxHeaders = 1 + static_cast<int>(size % 5);
  Check(bytes, small, size + 1);
  return 0;
}
