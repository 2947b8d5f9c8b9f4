/*
 * Finds out why a print server could not be used and puts it into words. tryConnect makes a
 * connection of its own, to a socket path or to the addresses of a host name in turn, and closes
 * it without sending anything. connectFailure turns the resulting error and local flag into a
 * sentence. requestFailure stands apart: it words the failure of a request from the codes its
 * caller passes. No state is kept between calls.
 */
#include "console/terminal/spooler_faults.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

namespace console::spooler_faults {
namespace {

struct AddressesFree {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

bool isLoopback(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    // The address is in network byte order, and after ntohl its first number is the top byte:
    // 0x7F000001 shifted right by 24 gives 127. The whole 127 block counts as loopback, whatever
    // the other three numbers are.
    return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
    return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) != 0;
  }
  return false;
}

// Connects a socket without waiting longer than `timeout`; the error, or 0.
int connectWithin(int family, const sockaddr* address, socklen_t size,
                  std::chrono::milliseconds timeout) {
  const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return errno;
  int error = ::connect(fd, address, size) == 0 ? 0 : errno;
  // A socket that does not block usually reports EINPROGRESS while the connection is being made,
  // and becomes writable once that has succeeded or failed.
  if (error == EINPROGRESS) {
    pollfd out{fd, POLLOUT, 0};
    const int ready = ::poll(&out, 1, static_cast<int>(timeout.count()));
    // Readiness alone does not tell success from failure. The getsockopt call below overwrites
    // error with the outcome, which is 0 when the connection was made.
    socklen_t length = sizeof error;
    if (ready == 0) {
      error = ETIMEDOUT;
    } else if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
      error = errno;
    }
  }
  ::close(fd);
  return error;
}

ConnectAttempt tryLocalSocket(const std::string& path, std::chrono::milliseconds timeout) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating null must fit as well, so a path exactly as long as sun_path is already too
  // long.
  if (path.size() >= sizeof address.sun_path) return {ENAMETOOLONG, true};
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return {
      connectWithin(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address, timeout),
      true};
}

// The system's text of an error, starting in lower case as the rest of the
// reason does.
std::string systemError(int error) {
  std::string text = std::strerror(error);
  if (!text.empty()) text.front() = static_cast<char>(std::tolower(text.front()));
  return text;
}

}  // namespace

ConnectAttempt tryConnect(const std::string& server, int port, std::chrono::milliseconds timeout) {
  // A leading slash marks the path of a local socket, for which the port is not used.
  if (!server.empty() && server.front() == '/') return tryLocalSocket(server, timeout);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(server.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    // The failure codes of getaddrinfo are not errno values, so a name that does not resolve is
    // reported as an unreachable host. With no address known, it does not count as local.
    return {EHOSTUNREACH, false};
  }
  const std::unique_ptr<addrinfo, AddressesFree> addresses(found);
  // Every address of the name is tried; a refusal says most (the host is
  // there, nothing serves the port), so it is kept over other errors.
  ConnectAttempt attempt{EHOSTUNREACH, true};
  bool refused = false;
  for (const addrinfo* a = addresses.get(); a != nullptr; a = a->ai_next) {
    // Stays true only while every address tried so far is a loopback one; a single other address
    // clears it for the rest of the loop.
    attempt.local = attempt.local && isLoopback(a->ai_addr);
    const int error = connectWithin(a->ai_family, a->ai_addr, a->ai_addrlen, timeout);
    if (error == 0) return {0, attempt.local};
    // The error is stored before refused is updated, so the first refusal still gets in and later
    // errors do not replace it. ETIMEDOUT, ECONNREFUSED, ENETUNREACH in turn leave ECONNREFUSED;
    // without a refusal the last error stays.
    if (!refused) attempt.error = error;
    refused = refused || error == ECONNREFUSED;
  }
  return attempt;
}

std::string connectFailure(std::string_view where, ConnectAttempt attempt) {
  const std::string server(where);
  switch (attempt.error) {
    case ENOENT:  // no local socket
      return "no print server at " + server + " (is CUPS running?)";
    case ECONNREFUSED:
      // On this machine nothing serves the port; a host elsewhere may also
      // turn the program away.
      return attempt.local ? "no print server at " + server + " (is CUPS running?)"
                           : "print server " + server + " refused the connection";
    case ETIMEDOUT:
      return "print server " + server + " did not answer";
    case 0:  // it took a connection of the program's own meanwhile
      return "print server " + server + " did not take the connection";
    default:
      return "print server " + server + " not reachable: " + systemError(attempt.error);
  }
}

std::string requestFailure(int connectionError, int status, std::string_view message,
                           bool defaultQueue) {
  // The connection's error is looked at before the status, because after a broken connection the
  // status and message do not tell what the server decided.
  switch (connectionError) {
    case 0:
      break;
    case EPIPE:
    case ECONNRESET:
    case ECONNABORTED:
    case ENOTCONN:
      return "the print server closed the connection";
    default:
      return "the connection to the print server failed: " + systemError(connectionError);
  }
  // A named queue that is not found skips this and gets the message passed in, since advice about
  // a default would mislead there.
  if (status == IPP_STATUS_ERROR_NOT_FOUND && defaultQueue) {
    return "no default printer is set (the manual page says how to name one)";
  }
  return message.empty() ? "the job was not taken" : std::string(message);
}

}  // namespace console::spooler_faults
