/*
 * Checks the sentences given for print server failures, and the connection attempt that supplies
 * the facts behind some of them. Two tests are tables that pass plain values in and compare the
 * exact text, so they need no print server. The last makes real attempts on this machine and
 * checks the error number and local flag that connectFailure words.
 */
#include "console/terminal/spooler_faults.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

using namespace std::chrono_literals;
using console::spooler_faults::ConnectAttempt;
using console::spooler_faults::connectFailure;
using console::spooler_faults::requestFailure;
using console::spooler_faults::tryConnect;

TEST(SpoolerFaults, AConnectionNotMadeSaysWhy) {
  // The local flag picks the wording as much as the error does: ECONNREFUSED asks whether CUPS is
  // running when local, but says "refused the connection" for another host. Error 0 still needs a
  // sentence.
  const struct {
    const char* where;
    ConnectAttempt attempt;
    const char* said;
  } cases[] = {
      {"127.0.0.1:631",
       {ECONNREFUSED, true},
       "no print server at 127.0.0.1:631 (is CUPS running?)"},
      {"/run/cups/cups.sock",
       {ENOENT, true},
       "no print server at /run/cups/cups.sock (is CUPS running?)"},
      {"depot.example:631",
       {ECONNREFUSED, false},
       "print server depot.example:631 refused the connection"},
      {"depot.example:631", {ETIMEDOUT, false}, "print server depot.example:631 did not answer"},
      {"depot.example:631",
       {EHOSTUNREACH, false},
       "print server depot.example:631 not reachable: no route to host"},
      {"localhost:631", {0, true}, "print server localhost:631 did not take the connection"},
  };
  for (const auto& c : cases) EXPECT_EQ(connectFailure(c.where, c.attempt), c.said) << c.said;
}

TEST(SpoolerFaults, AFailedRequestSaysWhatHappened) {
  // A connection error outranks the status: EPIPE with "not found" on the default queue still
  // reads as a closed connection. With error 0, "not found" names the missing default printer only
  // if defaultQueue is set; otherwise the server's message is passed on, or a general sentence
  // when it is empty.
  const struct {
    int connectionError;
    int status;
    const char* message;
    bool defaultQueue;
    const char* said;
  } cases[] = {
      {EPIPE, IPP_STATUS_ERROR_NOT_FOUND, "No default destination.", true,
       "the print server closed the connection"},
      {ECONNRESET, IPP_STATUS_ERROR_NOT_FOUND, "The printer or class does not exist.", false,
       "the print server closed the connection"},
      {ETIMEDOUT, IPP_STATUS_ERROR_INTERNAL, "", false,
       "the connection to the print server failed: connection timed out"},
      {0, IPP_STATUS_ERROR_NOT_FOUND, "No default destination.", true,
       "no default printer is set (the manual page says how to name one)"},
      {0, IPP_STATUS_ERROR_NOT_FOUND, "The printer or class does not exist.", false,
       "The printer or class does not exist."},
      {0, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "\"office\" not accepting jobs.", true,
       "\"office\" not accepting jobs."},
      {0, IPP_STATUS_ERROR_INTERNAL, "", false, "the job was not taken"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(requestFailure(c.connectionError, c.status, c.message, c.defaultQueue), c.said)
        << c.said;
  }
}

// The program's own connection: made to a port that listens, refused on one
// that does not, no local socket where none is; all on this machine.
TEST(SpoolerFaults, AConnectionOfTheProgramsOwnTellsWhatIsThere) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so bind picks a free one and getsockname has to read it back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
  // No accept is needed, as the kernel completes connections into the backlog.
  ASSERT_EQ(::listen(fd, 4), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const int port = ntohs(address.sin_port);
  const ConnectAttempt listening = tryConnect("127.0.0.1", port, 1s);
  EXPECT_EQ(listening.error, 0);
  EXPECT_TRUE(listening.local);
  ::close(fd);
  // With the listener closed, the same port now refuses.
  const ConnectAttempt closed = tryConnect("localhost", port, 1s);
  EXPECT_EQ(closed.error, ECONNREFUSED);
  EXPECT_TRUE(closed.local);
  const ConnectAttempt noSocket = tryConnect("/nonexistent/cups.sock", 0, 1s);
  EXPECT_EQ(noSocket.error, ENOENT);
  EXPECT_TRUE(noSocket.local);
}

}  // namespace
