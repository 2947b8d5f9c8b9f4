#pragma once

#include <chrono>
#include <string>
#include <string_view>

// What a failure between the program and the print spooler (CUPS) means, in
// words a planner can act on. libcups says "Host is down" of every server it
// cannot connect to, whatever the reason, and of a connection that the
// server dropped it reports the answer it did not get ("No default
// destination.", "The printer or class does not exist."); these say what
// happened instead. Each text follows the printer's name in a printer fault
// and is short enough to fit row 21 with it.
//
//   const ConnectAttempt attempt = tryConnect("127.0.0.1", 631, 1s);
//   connectFailure("127.0.0.1:631", attempt)
//       // "no print server at 127.0.0.1:631 (is CUPS running?)"
namespace console::spooler_faults {

// How a connection of the program's own to the print server went: the error
// (0: it was made) and whether the server's address is on this machine (the
// loopback, or a local socket).
struct ConnectAttempt {
  int error = 0;
  bool local = false;
};

// Connects afresh to the server (a host name or address with `port`, or the
// path of a local socket), waiting at most `timeout`, and says how it went.
ConnectAttempt tryConnect(const std::string& server, int port, std::chrono::milliseconds timeout);

// The server at `where` (host:port, or the socket's path) took no connection.
std::string connectFailure(std::string_view where, ConnectAttempt attempt);

// A request failed on a connection that had been made. `connectionError` is
// the connection's own error (0: it held), `status` the spooler's answer (an
// IPP status code), `message` libcups' text of it; `defaultQueue` tells
// whether the default queue was asked for.
std::string requestFailure(int connectionError, int status, std::string_view message,
                           bool defaultQueue);

}  // namespace console::spooler_faults
