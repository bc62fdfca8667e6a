/*
 * Sends a job's bytes to a printer's raw TCP port and judges whether the printer took them.
 * parseSocketUri turns a socket URI into a host and port. RawConnection connects non-blocking
 * within a time-out, and send writes bytes while counting them in sent_. finish half-closes, then
 * waits for the printer to close its side and for the kernel to report the connection closed
 * without an error. After connecting, any failure goes through fail, which records the
 * acknowledged count, closes the socket and throws. The order is connect, send any number of
 * times, then finish once, which is what sendRaw does.
 */
#include "printing/raw_socket.h"

#include <netdb.h>
#include <poll.h>
#include <linux/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <charconv>
#include <cstring>
#include <memory>

#include "models/message_text.h"
#include "printing/print_error.h"

namespace kelm::printing {
namespace {

constexpr std::string_view kScheme = "socket://";

std::string where(const SocketAddress& address) {
  return "'" + excerpt(address.host) + ":" + std::to_string(address.port) + "'";
}

// Waits until `fd` is ready for `events`; false on time-out.
bool waitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

}  // namespace

std::optional<SocketAddress> parseSocketUri(std::string_view uri) {
  if (!uri.starts_with(kScheme)) return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  while (rest.ends_with('/')) rest.remove_suffix(1);
  SocketAddress address;
  std::string_view portText;
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos)
      throw PrintError("the printer '" + excerpt(std::string(uri)) + "' has an unclosed [");
    address.host = std::string(rest.substr(1, close - 1));
    rest.remove_prefix(close + 1);
    if (rest.starts_with(':')) portText = rest.substr(1);
  } else {
    // The last colon splits off the port; with none, rfind gives npos, the whole rest becomes the
    // host and the port stays 9100.
    const std::size_t colon = rest.rfind(':');
    address.host = std::string(rest.substr(0, colon));
    if (colon != std::string_view::npos) portText = rest.substr(colon + 1);
  }
  if (address.host.empty())
    throw PrintError("the printer '" + excerpt(std::string(uri)) + "' names no host");
  if (!portText.empty()) {
    int port = 0;
    // from_chars must use every character, so "91a" and "+9100" are refused, as are 0 and 65536.
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc() || end != portText.data() + portText.size() || port < 1 ||
        port > 65535) {
      throw PrintError("the printer '" + excerpt(std::string(uri)) +
                       "' has no port from 1 to 65535");
    }
    address.port = port;
  }
  return address;
}

RawConnection::RawConnection(const SocketAddress& address, int timeoutMs)
    : address_(address), timeoutMs_(timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.port);
  if (const int status = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
      status != 0) {
    throw PrintError("cannot find the printer " + where(address) + ": " + gai_strerror(status));
  }
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);
  std::string reason = "no address";
  int fd = -1;
  // Stops at the first address that connects; reason keeps the latest failure for the message when
  // none does.
  for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    // Non-blocking so that poll can bound the connect by timeoutMs; the socket stays non-blocking
    // for send and finish.
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      reason = std::strerror(errno);
      continue;
    }
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
    // A pending connect is done once the socket is writable, and SO_ERROR then says whether it
    // succeeded.
    if (errno == EINPROGRESS && waitFor(fd, POLLOUT, timeoutMs)) {
      int error = 0;
      socklen_t length = sizeof error;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
      if (error == 0) break;
      reason = std::strerror(error);
    } else {
      reason = errno == EINPROGRESS ? "no answer in time" : std::strerror(errno);
    }
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) throw PrintError("cannot connect to the printer " + where(address) + ": " + reason);
  fd_ = fd;
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

// The kernel's record of the connection; the state of a socket whose connection ended (a reset,
// or both sides closed and the last acknowledgement exchanged) is TCP_CLOSE.
constexpr std::uint8_t kClosedState = 7;

std::uint64_t RawConnection::acknowledged() {
  tcp_info info{};
  socklen_t length = sizeof info;
  // The length check makes sure the kernel filled in tcpi_bytes_acked before it is read.
  if (fd_ >= 0 && ::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
      length >= offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked) {
    // The count includes the connection's closing byte once that is acknowledged.
    acknowledged_ = std::max(acknowledged_, std::min<std::uint64_t>(info.tcpi_bytes_acked, sent_));
  }
  return acknowledged_;
}

void RawConnection::fail(const std::string& what) {
  // Reads the acknowledged count while the socket is still open, before fail closes it.
  acknowledged();
  ::close(fd_);
  fd_ = -1;
  throw PrintError("the printer " + where(address_) + " acknowledged " +
                   std::to_string(acknowledged_) + " of the " + std::to_string(sent_) +
                   " bytes sent, then " + what);
}

void RawConnection::send(std::string_view bytes) {
  if (fd_ < 0) throw PrintError("the connection to the printer " + where(address_) + " is closed");
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a reset connection into EPIPE instead of a SIGPIPE.
    const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      sent_ += static_cast<std::uint64_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A full send buffer waits for room, and each wait gets the whole time-out, so a printer that
    // keeps taking bytes is not cut off.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd_, POLLOUT, timeoutMs_))
      continue;
    const std::string why = n < 0 && errno != EAGAIN && errno != EWOULDBLOCK
                                ? std::strerror(errno)
                                : "it took nothing for " + std::to_string(timeoutMs_ / 1000) + " s";
    fail("stopped taking the job (" + why + ")");
  }
}

void RawConnection::finish() {
  if (fd_ < 0) throw PrintError("the connection to the printer " + where(address_) + " is closed");
  // Half-close, then wait for the printer to close its side. A printer that read everything
  // closes with a FIN once every byte is acknowledged; one that closes with bytes unread resets
  // the connection, or leaves them unacknowledged.
  ::shutdown(fd_, SHUT_WR);
  // Whatever the printer sends back is read and dropped until it closes its side.
  char drain[256];
  for (;;) {
    if (!waitFor(fd_, POLLIN, timeoutMs_)) {
      fail("kept the connection open for " + std::to_string(timeoutMs_ / 1000) +
           " s without ending the job");
    }
    const ssize_t n = ::recv(fd_, drain, sizeof drain, 0);
    // recv returning 0 is the printer's close and ends the loop; data or a retryable error keeps
    // reading.
    if (n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN))) continue;  // status it sends back
    if (n < 0) fail(std::string("closed the connection (") + std::strerror(errno) + ")");
    break;
  }
  // The printer closed its side. It took the job when the connection then ends without a reset:
  // both closing bytes acknowledged, every byte before them too. A printer that closed before the
  // job's bytes reached it answers them with a reset instead.
  const int stepMs = 10;
  // Checks every 10 ms until the kernel reports the connection closed, failing once waited reaches
  // timeoutMs: about 1000 checks at 10000 ms.
  for (int waited = 0;; waited += stepMs) {
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
    // A pending socket error, such as a reset, means the printer did not take every byte.
    if (error != 0) fail(std::string("closed the connection (") + std::strerror(error) + ")");
    tcp_info info{};
    socklen_t infoLength = sizeof info;
    if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &infoLength) == 0 &&
        info.tcpi_state == kClosedState)
      break;
    if (waited >= timeoutMs_) fail("closed the connection before acknowledging the whole job");
    ::poll(nullptr, 0, stepMs);
  }
  // A clean close means every byte was acknowledged, so the count is set whole without asking the
  // kernel.
  acknowledged_ = sent_;
  ::close(fd_);
  fd_ = -1;
}

void sendRaw(const SocketAddress& address, std::string_view bytes, int timeoutMs) {
  RawConnection connection(address, timeoutMs);
  connection.send(bytes);
  connection.finish();
}

}  // namespace kelm::printing
