/*
 * Runs a separate cupsd in a temporary folder on a free loopback port and hands the printed bytes
 * back to a test. The constructor writes the folder and both configuration files, points
 * CUPS_SERVER at the port and starts the server; addQueue then makes raw queues whose jobs the
 * capture backend writes to files, and jobs() waits for these and reads them. start(), stop(),
 * freeze() and kill() share pid_, which is -1 once a stopped server has been reaped.
 */
#include "support/private_spooler.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace testing_spooler {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";

// The port in addr is left at 0, so bind lets the system choose one and getsockname reads it back.
// The socket is closed again because cupsd itself must bind that port.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
    throw std::runtime_error("no free port on 127.0.0.1");
  }
  ::close(fd);
  return ntohs(addr.sin_port);
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened gives an empty text, so start() can still report its failure when
// no error log was written.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Runs a program with arguments and waits for it; its status. Its output goes
// to `output` when one is given, else nowhere.
int run(const std::vector<std::string>& args, const fs::path& output = {}) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = output.empty() ? "/dev/null" : output.string();
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int err = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error rather than setting errno. Callers see 127 for a program that
  // could not be started and 128 for one ended by a signal, so both count as failures.
  if (err != 0) return 127;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// The capture backend: one discovery line without arguments; for a job, the
// bytes of its file (or standard input) into the queue's folder, named for
// the job, whole at once.
constexpr const char* kBackend = R"sh(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
dir=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi > "$dir/.job-$1" || exit 1
mv "$dir/.job-$1" "$dir/job-$(printf %06d "$1")"
)sh";

}  // namespace

std::string PrivateSpooler::unavailable() {
  std::string missing;
  using Needed = std::pair<const char*, const char*>;  // a package and its program
  for (const auto& [package, program] :
       {Needed{"cups-daemon", kCupsd}, Needed{"cups-client", kLpadmin}}) {
    if (::access(program, X_OK) == 0) continue;
    if (!missing.empty()) missing += ", ";
    missing += std::string(package) + " (" + program + ")";
  }
  if (missing.empty()) return missing;
  return "not installed: " + missing + "; scripts/deps.sh test installs it";
}

PrivateSpooler::PrivateSpooler() {
  std::string pattern = (fs::temp_directory_path() / "spooler-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  dir_ = pattern;
  // The spooler's own user reaches its files through the folder.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                            fs::perms::others_exec);
  for (const char* sub : {"bin/backend", "spool", "cache", "state", "tmp", "log", "jobs"}) {
    fs::create_directories(dir_ / sub);
  }
  // ServerBin points at this bin folder, so the system's helper programs are linked in, while
  // backend stays a real folder holding only the capture script.
  for (const char* sub : {"filter", "cgi-bin", "daemon", "notifier", "monitor"}) {
    const fs::path system = fs::path("/usr/lib/cups") / sub;
    if (fs::exists(system)) fs::create_directory_symlink(system, dir_ / "bin" / sub);
  }
  // Mode 0700 and owned by the caller (root in CI): the spooler runs it as root.
  writeFile(dir_ / "bin/backend/capture", kBackend);
  fs::permissions(dir_ / "bin/backend/capture", fs::perms::owner_all);

  port_ = freePort();
  server_ = "127.0.0.1:" + std::to_string(port_);
  writeFile(dir_ / "cupsd.conf", "Listen " + server_ + R"(
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
)");
  const std::string d = dir_.string();
  writeFile(dir_ / "cups-files.conf",
            "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nTempDir " + d + "/tmp\nCacheDir " +
                d + "/cache\nStateDir " + d + "/state\nAccessLog " + d +
                "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d +
                "/log/page_log\nServerBin " + d + "/bin\nDataDir /usr/share/cups\n");
  ::setenv("CUPS_SERVER", server_.c_str(), 1);
  start();
}

PrivateSpooler::~PrivateSpooler() {
  // The server must be gone before its folder is removed. The error_code below keeps file errors
  // from throwing out of a destructor.
  stop();
  ::unsetenv("CUPS_SERVER");
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void PrivateSpooler::start() {
  // Port and files do not change, so this also brings the server back after stop() or kill().
  if (running()) return;
  const std::string conf = (dir_ / "cupsd.conf").string();
  const std::string files = (dir_ / "cups-files.conf").string();
  // -f keeps cupsd in the foreground; otherwise it would fork and pid_ would not be the process to
  // signal and wait for.
  std::vector<std::string> args = {kCupsd, "-f", "-c", conf, "-s", files};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (::posix_spawn(&pid_, kCupsd, nullptr, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
    throw std::runtime_error("cupsd could not be started");
  }
  // Up once it takes connections on its port.
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!listening()) {
    if (std::chrono::steady_clock::now() > end) {
      stop();
      throw std::runtime_error("cupsd did not answer: " + readFile(dir_ / "log/error_log"));
    }
    std::this_thread::sleep_for(20ms);
  }
}

bool PrivateSpooler::listening() const {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port_));
  // The kernel completes the connection, so this shows an open listening socket, not that the
  // server handles requests.
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return connected;
}

void PrivateSpooler::stop() {
  if (!running()) return;
  ::kill(pid_, SIGTERM);
  ::kill(pid_, SIGCONT);  // a frozen server takes the SIGTERM only once it goes on
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

void PrivateSpooler::freeze() {
  // SIGSTOP leaves the socket open, so clients can still connect but get no answer. pid_ is kept,
  // since the server is still to be stopped.
  if (running()) ::kill(pid_, SIGSTOP);
}

void PrivateSpooler::kill() {
  // The leading :: on the call below is needed, as this member hides the global kill. SIGKILL also
  // ends a frozen server, with no SIGCONT.
  if (!running()) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

void PrivateSpooler::lpadmin(const std::vector<std::string>& args) const {
  std::vector<std::string> command = {"lpadmin", "-h", server_};
  command.insert(command.end(), args.begin(), args.end());
  if (run(command) != 0) throw std::runtime_error("lpadmin failed");
}

void PrivateSpooler::addQueue(const std::string& name, bool isDefault) {
  const fs::path jobs = dir_ / "jobs" / name;
  fs::create_directories(jobs);
  // The scheme of the device URI picks the backend of that name, which strips "capture:" to find
  // the folder. -E has to follow -p: there it enables the queue and accepts jobs, while ahead of
  // -p it would ask for encryption. raw passes the bytes unfiltered.
  lpadmin({"-p", name, "-E", "-v", "capture:" + jobs.string(), "-m", "raw"});
  if (isDefault) lpadmin({"-d", name});
}

bool PrivateSpooler::idle(const std::string& queue) const {
  const fs::path listing = dir_ / "lpstat-output";
  // No job listed: none waits (also when the queue or the server is not there).
  run({"lpstat", "-h", server_, "-o", queue}, listing);
  return fs::file_size(listing) == 0;
}

void PrivateSpooler::accept(const std::string& name, bool accepting) {
  if (run({accepting ? "cupsaccept" : "cupsreject", "-h", server_, name}) != 0) {
    throw std::runtime_error("cupsaccept or cupsreject failed");
  }
}

std::vector<std::string> PrivateSpooler::jobs(const std::string& queue, std::size_t count) const {
  const fs::path folder = dir_ / "jobs" / queue;
  const auto end = std::chrono::steady_clock::now() + 10s;
  // An early return needs at least count files and an empty queue, so further jobs still printing
  // are waited for too. After 10 seconds the loop returns whatever has arrived, perhaps fewer than
  // count, and the caller has to check the size.
  for (;;) {
    std::vector<fs::path> files;
    if (fs::exists(folder)) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        // The backend writes job 12 as .job-12 and renames it to job-000012 when complete, so the
        // prefix skips half-written files.
        if (entry.path().filename().string().rfind("job-", 0) == 0) files.push_back(entry.path());
      }
    }
    if ((files.size() >= count && idle(queue)) || std::chrono::steady_clock::now() > end) {
      // The folder is listed in no fixed order. Names padded to six digits sort in job order,
      // where a plain job-10 would come before job-9.
      std::sort(files.begin(), files.end());
      std::vector<std::string> out;
      for (const fs::path& file : files) out.push_back(readFile(file));
      return out;
    }
    std::this_thread::sleep_for(20ms);
  }
}

}  // namespace testing_spooler
