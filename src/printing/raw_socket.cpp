#include "printing/raw_socket.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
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
    const std::size_t colon = rest.rfind(':');
    address.host = std::string(rest.substr(0, colon));
    if (colon != std::string_view::npos) portText = rest.substr(colon + 1);
  }
  if (address.host.empty())
    throw PrintError("the printer '" + excerpt(std::string(uri)) + "' names no host");
  if (!portText.empty()) {
    int port = 0;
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

void sendRaw(const SocketAddress& address, std::string_view bytes, int timeoutMs) {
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
  for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      reason = std::strerror(errno);
      continue;
    }
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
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
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, timeoutMs))
      continue;
    const std::string why = n < 0 && errno != EAGAIN ? std::strerror(errno) : "no answer in time";
    ::close(fd);
    throw PrintError("the printer " + where(address) + " stopped taking the job after " +
                     std::to_string(sent) + " of " + std::to_string(bytes.size()) +
                     " bytes: " + why);
  }
  // Half-close, then wait for the printer to close its side: it has read everything by then.
  ::shutdown(fd, SHUT_WR);
  char drain[256];
  while (waitFor(fd, POLLIN, timeoutMs)) {
    const ssize_t n = ::recv(fd, drain, sizeof drain, 0);
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    break;
  }
  ::close(fd);
}

}  // namespace kelm::printing
