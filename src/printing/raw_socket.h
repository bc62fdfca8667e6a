// A networked label printer's raw port (JetDirect, usually 9100): the job's bytes are written to
// a TCP connection and the connection is closed, which is how such printers take ZPL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelm::printing {

struct SocketAddress {
  std::string host;
  int port = 9100;
  bool operator==(const SocketAddress&) const = default;
};

// "socket://HOST[:PORT]" (a trailing "/" allowed, an IPv6 host in brackets), or none when `uri`
// does not start with "socket://". Throws PrintError for a socket URI without a host or with a
// port outside 1–65535.
std::optional<SocketAddress> parseSocketUri(std::string_view uri);

// Connects to the printer (within `timeoutMs`), writes every byte and closes the connection
// after the printer has taken them. Throws PrintError naming the address and the reason.
void sendRaw(const SocketAddress& address, std::string_view bytes, int timeoutMs = 10000);

}  // namespace kelm::printing
