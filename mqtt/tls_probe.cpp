/*
 * Finds out why a TLS link to a broker fails by doing one handshake itself. Connect opens a plain
 * TCP socket, and TlsProblem runs the OpenSSL handshake over that descriptor with peer
 * verification switched off. It then reads the verify result that OpenSSL kept, so a bad
 * certificate yields a specific verdict instead of a failed handshake. The expected name goes into
 * the verify parameters as an IP address or as a host name, as IsAddress decides.
 */
#include "mqtt/tls_probe.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <memory>

namespace {

// Tries each address that getaddrinfo returns, in order. On success it returns the descriptor;
// when every attempt fails it returns -1, with *why holding the last error. The receive and send
// timeouts limit each blocking read and write to timeoutSeconds.
int Connect(const std::string& host, int port, int timeoutSeconds, std::string* why) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
    *why = ::gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  // The loop ends at the first address that connects, because fd is then no longer negative.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd < 0) continue;
    timeval limit{timeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      *why = std::strerror(errno);
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  return fd;
}

bool IsAddress(const std::string& host) {
  // in6_addr is large enough for either parse result, and the result itself is discarded: only a
  // literal IPv4 or IPv6 address returns true.
  in6_addr any{};
  return ::inet_pton(AF_INET, host.c_str(), &any) == 1 || ::inet_pton(AF_INET6, host.c_str(), &any) == 1;
}

}  // namespace

std::string TlsProblem(const std::string& host, int port, const std::string& caFile, int timeoutSeconds) {
  std::string why;
  const int fd = Connect(host, port, timeoutSeconds, &why);
  // An unreachable broker gives an empty answer here; why is dropped because that failure has its
  // own report.
  if (fd < 0) return {};
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
  if (!ctx) {
    ::close(fd);
    return "TLS cannot be set up";
  }
  if (caFile.empty()) SSL_CTX_load_verify_locations(ctx.get(), nullptr, "/etc/ssl/certs");
  else if (SSL_CTX_load_verify_locations(ctx.get(), caFile.c_str(), nullptr) != 1) {
    ::close(fd);
    return "CAFile cannot be read";
  }
  // The handshake runs to its end; the checks are read afterwards.
  SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_NONE, nullptr);
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(ctx.get()), SSL_free);
  SSL_set_fd(ssl.get(), fd);
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl.get());
  // An IP literal is matched against the certificate's IP entries and is not sent as SNI. A name
  // is sent as SNI and matched as a host name.
  if (IsAddress(host)) {
    X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
  } else {
    SSL_set_tlsext_host_name(ssl.get(), host.c_str());
    X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0);
  }
  std::string problem;
  if (SSL_connect(ssl.get()) != 1) {
    problem = "the port does not speak TLS";
  } else {
    // With verification off, SSL_connect succeeds even on a bad chain. Name and time errors get
    // their own words; every other verify code counts as untrusted.
    switch (SSL_get_verify_result(ssl.get())) {
      case X509_V_OK: break;
      case X509_V_ERR_HOSTNAME_MISMATCH:
      case X509_V_ERR_IP_ADDRESS_MISMATCH: problem = "certificate is for another name"; break;
      case X509_V_ERR_CERT_HAS_EXPIRED:
      case X509_V_ERR_CERT_NOT_YET_VALID: problem = "certificate expired or not yet valid"; break;
      default: problem = "certificate not trusted"; break;
    }
    // The shutdown is only attempted after a completed handshake.
    SSL_shutdown(ssl.get());
  }
  ::close(fd);
  return problem;
}
