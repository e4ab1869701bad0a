#pragma once
// Why a TLS connection to a broker fails, in words the operator can act on:
// the library only says that the handshake failed.
#include <string>

// Connects to `host`:`port` once, with the checks the publisher makes (the
// certificates of `caFile`, else the system's; the name `host`). Empty when
// the handshake and the checks pass or the broker cannot be reached at all
// (that has its own report), else "certificate not trusted", "certificate
// is for another name", "certificate expired or not yet valid", "the port
// does not speak TLS" or "CAFile cannot be read".
std::string TlsProblem(const std::string& host, int port, const std::string& caFile, int timeoutSeconds = 5);
