// A networked label printer's raw port (JetDirect, usually 9100): the job's bytes are written to
// a TCP connection and the connection is closed, which is how such printers take ZPL.
#pragma once

#include <cstdint>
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

// A job going to a raw port as it is made. The connection is opened first, so a printer that
// does not answer is found before anything is made for it. The job counts as printed only when
// the printer has acknowledged every byte and then closed its side: a printer that closes or
// resets without reading everything, or never closes, fails the job.
class RawConnection {
 public:
  // Connects within `timeoutMs`; throws PrintError naming the address and the reason.
  explicit RawConnection(const SocketAddress& address, int timeoutMs = 10000);
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  ~RawConnection();

  // Writes every byte, waiting while the printer is busy (up to `timeoutMs` for each step).
  // Throws PrintError saying how much of the job the printer took.
  void send(std::string_view bytes);
  // Ends the job and waits for the printer to take all of it and close the connection. Throws
  // PrintError when it does not.
  void finish();

  std::uint64_t sent() const { return sent_; }
  // The bytes the printer's end of the connection has acknowledged so far.
  std::uint64_t acknowledged();

 private:
  [[noreturn]] void fail(const std::string& what);

  SocketAddress address_;
  int timeoutMs_;
  int fd_ = -1;
  std::uint64_t sent_ = 0;
  std::uint64_t acknowledged_ = 0;
};

// Connects to the printer (within `timeoutMs`), writes every byte and waits until the printer has
// taken them all and closed the connection. Throws PrintError naming the address and the reason.
void sendRaw(const SocketAddress& address, std::string_view bytes, int timeoutMs = 10000);

}  // namespace kelm::printing
