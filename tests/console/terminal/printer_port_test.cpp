#include "console/terminal/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/terminal/signal_flags.h"

namespace {

namespace fs = std::filesystem;
using console::BreakRequested;
using console::PrinterFault;
using console::PrinterPort;
using namespace std::chrono_literals;

class PrinterPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "printer-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    console::signal_flags::takeBreak();
    fs::remove_all(dir_);
  }

  fs::path file(const std::string& name, const std::string& content) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  fs::path fifo() const {
    const fs::path path = dir_ / "fifo";
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  fs::path dir_;
};

TEST_F(PrinterPortTest, AFileTargetGetsThePageAppendedWithCrLf) {
  const fs::path target = file("page", "earlier\r\n");
  PrinterPort port(target.string());
  for (const char* line : {"\tRUN REPORT", "", "Mo \xFE 12"}) port.printLine(line);
  EXPECT_EQ(read(target), "earlier\r\n\tRUN REPORT\r\n\r\nMo \xFE 12\r\n");
}

// A path that names something that is no printer says what it names.
TEST_F(PrinterPortTest, APathOfNoDeviceFifoOrFileIsAFaultThatSaysWhatItIs) {
  fs::create_directory(dir_ / "directory");
  fs::create_directory_symlink(dir_ / "directory", dir_ / "link");
  const fs::path socketPath = dir_ / "socket";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const struct {
    fs::path path;
    const char* is;
  } cases[] = {
      {dir_ / "directory", "a directory"},
      {dir_ / "link", "a directory"},
      {socketPath, "a socket"},
  };
  for (const auto& c : cases) {
    PrinterPort port(c.path.string());
    try {
      port.printLine("line");
      ADD_FAILURE() << c.path << " took the line";
    } catch (const PrinterFault& fault) {
      EXPECT_EQ(std::string(fault.what()), "printer " + c.path.string() + " is " + c.is +
                                               ", not a printer device, a FIFO or a file");
    }
    EXPECT_FALSE(port.isOpen());
  }
  ::close(sock);
}

TEST_F(PrinterPortTest, UnreachableOrFailingTargetsArePrinterFaults) {
  fs::create_directory(dir_ / "directory");
  for (const fs::path& path : {dir_ / "missing", fs::path("/dev/full"), dir_ / "directory"}) {
    PrinterPort port(path.string());
    EXPECT_THROW(port.printLine("line"), PrinterFault) << path;
    EXPECT_FALSE(port.isOpen()) << path;
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing"));  // a missing printer is never created
}

// Each page opens the path afresh: the next page goes where the path points
// then, and a path gone meanwhile is a printer switched off.
TEST_F(PrinterPortTest, EachPageOpensThePathAfresh) {
  const fs::path link = dir_ / "lp";
  const fs::path first = file("first", "");
  const fs::path second = file("second", "");
  fs::create_symlink(first, link);
  PrinterPort port(link.string());
  port.printLine("page one");
  EXPECT_TRUE(port.isOpen());
  port.printLine("\f");
  EXPECT_FALSE(port.isOpen());
  fs::remove(link);
  EXPECT_THROW(port.printLine("page two"), PrinterFault);
  fs::create_symlink(second, link);
  port.printLine("page two");
  EXPECT_EQ(read(first), "page one\r\n\f\r\n");
  EXPECT_EQ(read(second), "page two\r\n");
}

// A printer that is switched on after a fault gets the failed line again and
// the rest of the page, because the retry opens the path afresh.
TEST_F(PrinterPortTest, ATargetThatBecomesGoodGetsTheRestOfThePage) {
  const fs::path link = dir_ / "lp";
  const fs::path target = file("page", "");
  fs::create_symlink("/dev/full", link);
  PrinterPort port(link.string());
  EXPECT_THROW(port.printLine("first"), PrinterFault);

  fs::remove(link);
  EXPECT_THROW(port.printLine("first"), PrinterFault);  // switched off

  fs::create_symlink(target, link);
  port.printLine("first");
  port.printLine("second");
  EXPECT_EQ(read(target), "first\r\nsecond\r\n");
}

// A printer that takes a long line in small pieces gets all of it.
TEST_F(PrinterPortTest, PartialWritesStillSendTheWholeLine) {
  const fs::path path = fifo();
  std::string received;
  std::thread reader([&] {
    const int fd = ::open(path.c_str(), O_RDONLY);
    char piece[777];
    for (ssize_t n; (n = ::read(fd, piece, sizeof piece)) > 0;) received.append(piece, n);
    ::close(fd);
  });
  std::string line(300'000, 'x');
  for (std::size_t i = 0; i < line.size(); i += 1000) line[i] = static_cast<char>('a' + i % 26);
  {
    PrinterPort port(path.string());
    for (;;) {  // the reader may not have opened its end yet
      try {
        port.printLine(line);
        break;
      } catch (const PrinterFault&) {
        std::this_thread::yield();
      }
    }
  }
  reader.join();
  EXPECT_EQ(received, line + "\r\n");
}

// Opens a FIFO's reading end that never reads, and fills the FIFO, so that
// the next write waits.
int stuckReader(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
  const std::string chunk(4096, 'f');
  while (::write(writer, chunk.data(), chunk.size()) > 0) {
  }
  ::close(writer);
  return fd;
}

TEST_F(PrinterPortTest, APrinterThatTakesNothingTimesOut) {
  const fs::path path = fifo();
  const int reader = stuckReader(path);
  PrinterPort port(path.string(), 100ms);
  EXPECT_THROW(port.printLine("waiting"), PrinterFault);
  EXPECT_FALSE(port.isOpen());
  ::close(reader);
}

TEST_F(PrinterPortTest, APrinterWhoseReaderLeavesFails) {
  const fs::path path = fifo();
  const int reader = stuckReader(path);
  PrinterPort port(path.string());
  std::string drained(1 << 20, 0);
  [[maybe_unused]] const ssize_t n = ::read(reader, drained.data(), drained.size());
  port.printLine("taken");
  ::close(reader);
  EXPECT_THROW(port.printLine("nobody reads"), PrinterFault);
}

// Ctrl-C while the printer keeps a write waiting ends the write.
TEST_F(PrinterPortTest, CtrlCWhileAWriteWaitsIsABreak) {
  const fs::path path = fifo();
  const int reader = stuckReader(path);
  PrinterPort port(path.string());  // the full time-out: only the break can end the write
  const pthread_t printing = ::pthread_self();
  std::atomic<bool> done = false;
  std::thread presser([&] {
    while (!done) {
      ::pthread_kill(printing, SIGINT);
      std::this_thread::sleep_for(20ms);
    }
  });
  EXPECT_THROW(port.printLine("waiting"), BreakRequested);
  done = true;
  presser.join();
  EXPECT_FALSE(port.isOpen());
  ::close(reader);
}

}  // namespace
