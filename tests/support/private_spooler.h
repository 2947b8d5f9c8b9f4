#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_spooler {

// A print spooler (cupsd) of the test's own: listening on 127.0.0.1 at a
// free port, with its configuration, spool and logs in a temporary folder,
// and a capture backend that writes each job's bytes to a file of that
// folder. CUPS_SERVER points libcups (and lpadmin) at it while it lives.
// It is stopped, and the folder removed, when it goes.
class PrivateSpooler {
 public:
  // Whether a spooler can be started here at all: cupsd (cups-daemon) and
  // lpadmin (cups-client) are installed. unavailable() says which package
  // is missing ("" when none is), as a test's reason to skip.
  static bool available() { return unavailable().empty(); }
  static std::string unavailable();

  PrivateSpooler();
  ~PrivateSpooler();
  PrivateSpooler(const PrivateSpooler&) = delete;
  PrivateSpooler& operator=(const PrivateSpooler&) = delete;

  // "127.0.0.1:PORT".
  const std::string& server() const { return server_; }
  // Starts the server (again, on the same port) and waits until it answers;
  // stops it and waits until it is gone.
  void start();
  void stop();
  // Stops the server's process where it is (SIGSTOP): it still takes
  // connections, as the system completes them, but answers nothing. Then
  // kills it (SIGKILL), so that every connection it had is cut.
  void freeze();
  void kill();
  bool running() const { return pid_ > 0; }

  // Adds a raw queue whose jobs are captured in their own folder; `isDefault`
  // makes it the server's default queue.
  void addQueue(const std::string& name, bool isDefault = false);
  // Makes the queue refuse new jobs, or take them again (cupsreject,
  // cupsaccept).
  void accept(const std::string& name, bool accepting);
  // The bytes of every job the queue has printed, oldest first, once `count`
  // of them are there and no job of the queue waits any more (or a wait of a
  // few seconds ran out).
  std::vector<std::string> jobs(const std::string& queue, std::size_t count = 0) const;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  bool idle(const std::string& queue) const;
  bool listening() const;
  void lpadmin(const std::vector<std::string>& args) const;

  std::filesystem::path dir_;
  int port_ = 0;
  std::string server_;
  pid_t pid_ = -1;
};

}  // namespace testing_spooler
