#include "console/terminal/cups_printer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/terminal/cups_library.h"
#include "console/terminal/printer_choice.h"
#include "console/terminal/signal_flags.h"
#include "support/private_spooler.h"

namespace {

namespace fs = std::filesystem;
using console::ChosenPrinter;
using console::CupsPrinter;
using console::PrinterChoice;
using console::PrinterFault;
using testing_spooler::PrivateSpooler;

// A page as the report sends it: code page 437 bytes, a tab, a blank line,
// and the form feed last.
const std::vector<std::string> kPage = {"\tRestwise", "", "\t\xCD\xCD Mo: 6 \xFE", "\f"};

std::string asSent(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

template <typename P>
void printPage(P& printer, const std::vector<std::string>& lines = kPage) {
  for (const std::string& line : lines) printer.printLine(line);
}

// The message of the fault the line raises, or nothing when it is taken.
std::optional<std::string> faultOf(console::Printer& printer, const std::string& line) {
  try {
    printer.printLine(line);
    return std::nullopt;
  } catch (const PrinterFault& fault) {
    return fault.what();
  }
}

// The titles of the queue's jobs, as the spooler keeps them.
std::vector<std::string> jobTitles(const std::string& queue) {
  cupsSetServer(nullptr);  // the server of CUPS_SERVER as it is now
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<std::string> titles;
  for (int i = 0; i < n; ++i) titles.emplace_back(jobs[i].title);
  cupsFreeJobs(n, jobs);
  return titles;
}

// A private spooler for each test, with the queues the test adds; libcups is
// pointed at it afresh (it keeps the server it found first).
class CupsPrinterTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateSpooler::available()) GTEST_SKIP() << PrivateSpooler::unavailable();
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    ::unsetenv(ChosenPrinter::kVariable);
    spooler.emplace();
    ::setenv("HOME", spooler->dir().c_str(), 1);  // no lpoptions of the user's
    cupsSetServer(nullptr);
  }
  void TearDown() override {
    ::unsetenv(ChosenPrinter::kVariable);
    spooler.reset();
    cupsSetServer(nullptr);
  }

  std::optional<PrivateSpooler> spooler;
};

// The spooler's library is loaded when a page is sent; a library that is
// missing, or that lacks a function, is a printer fault that says so.
TEST(CupsLibrary, SaysWhatCannotBeLoaded) {
  using console::cups_library::load;
  EXPECT_EQ(load("libno-such-spooler.so.9").error,
            "the spooler's library libno-such-spooler.so.9 cannot be loaded");
  const console::cups_library::Loaded notCups = load("libc.so.6");
  EXPECT_EQ(notCups.error, "the spooler's library libc.so.6 lacks cupsServer");
  EXPECT_EQ(notCups.call.httpClose, nullptr);
  const console::cups_library::Loaded& cups = console::cups_library::spooler();
  EXPECT_EQ(cups.error, "");
  EXPECT_NE(cups.call.cupsCancelDestJob, nullptr);
}

TEST_F(CupsPrinterTest, TheDefaultQueueGetsThePageAsOneJobOfTheSameBytes) {
  spooler->addQueue("office", true);
  spooler->addQueue("depot");
  CupsPrinter printer("", "rotaplan4 report");
  printPage(printer);
  EXPECT_EQ(spooler->jobs("office", 1), std::vector<std::string>{asSent(kPage)});
  EXPECT_TRUE(spooler->jobs("depot").empty());
  EXPECT_EQ(jobTitles("office"), std::vector<std::string>{"rotaplan4 report"});
  EXPECT_TRUE(printer.pending().empty());
}

TEST_F(CupsPrinterTest, NothingIsSentBeforeTheFormFeed) {
  spooler->addQueue("office", true);
  CupsPrinter printer("", "rotaplan4 report");
  printPage(printer, {"\tone", "\ttwo"});
  EXPECT_EQ(printer.pending(), "\tone\r\n\ttwo\r\n");
  EXPECT_TRUE(spooler->jobs("office").empty());
  EXPECT_TRUE(jobTitles("office").empty());
}

TEST_F(CupsPrinterTest, TwoPagesAreTwoJobs) {
  spooler->addQueue("office", true);
  CupsPrinter printer("", "rotaplan5 report");
  printPage(printer);
  printPage(printer, {"\tsecond", "\f"});
  EXPECT_EQ(spooler->jobs("office", 2),
            (std::vector<std::string>{asSent(kPage), asSent({"\tsecond", "\f"})}));
}

// The default queue as lp chooses it: LPDEST before the server's default.
TEST_F(CupsPrinterTest, LpdestChoosesTheDefaultQueue) {
  spooler->addQueue("office", true);
  spooler->addQueue("depot");
  ::setenv("LPDEST", "depot", 1);
  CupsPrinter printer("", "rotaplan4 report");
  printPage(printer);
  ::unsetenv("LPDEST");
  EXPECT_EQ(spooler->jobs("depot", 1), std::vector<std::string>{asSent(kPage)});
  EXPECT_TRUE(spooler->jobs("office").empty());
}

TEST_F(CupsPrinterTest, AMissingQueueFailsAtTheFormFeedThenTheRetrySendsTheWholePageOnce) {
  CupsPrinter printer("annex", "rotaplan4 report");
  for (std::size_t i = 0; i + 1 < kPage.size(); ++i) printer.printLine(kPage[i]);
  const std::optional<std::string> fault = faultOf(printer, kPage.back());
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find("printer cups:annex: "), std::string::npos) << *fault;
  EXPECT_NE(fault->find("does not exist"), std::string::npos) << *fault;
  // Still failing: the page stays whole for the next retry.
  EXPECT_TRUE(faultOf(printer, kPage.back()));
  spooler->addQueue("annex");
  EXPECT_FALSE(faultOf(printer, kPage.back()));
  EXPECT_EQ(spooler->jobs("annex", 1), std::vector<std::string>{asSent(kPage)});
  EXPECT_EQ(jobTitles("annex").size(), 1u);
}

TEST_F(CupsPrinterTest, AStoppedServerFailsThenTheRetrySendsTheWholePageOnce) {
  spooler->addQueue("office", true);
  spooler->stop();
  CupsPrinter printer("office", "rotaplan4 report");
  for (std::size_t i = 0; i + 1 < kPage.size(); ++i) printer.printLine(kPage[i]);
  const std::optional<std::string> fault = faultOf(printer, kPage.back());
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find("printer cups:office: "), std::string::npos) << *fault;
  EXPECT_EQ(*fault,
            "printer cups:office: no print server at " + spooler->server() + " (is CUPS running?)");
  spooler->start();
  EXPECT_EQ(faultOf(printer, kPage.back()), std::nullopt);
  EXPECT_EQ(spooler->jobs("office", 1), std::vector<std::string>{asSent(kPage)});
}

TEST_F(CupsPrinterTest, ARefusedJobIsAFaultThenTheRetrySendsTheWholePageOnce) {
  spooler->addQueue("office", true);
  spooler->accept("office", false);
  CupsPrinter printer("", "rotaplan4 report");
  for (std::size_t i = 0; i + 1 < kPage.size(); ++i) printer.printLine(kPage[i]);
  const std::optional<std::string> fault = faultOf(printer, kPage.back());
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->rfind("printer cups: ", 0), 0u) << *fault;
  EXPECT_NE(fault->find("not accepting jobs"), std::string::npos) << *fault;
  EXPECT_TRUE(jobTitles("office").empty());
  spooler->accept("office", true);
  EXPECT_EQ(faultOf(printer, kPage.back()), std::nullopt);
  EXPECT_EQ(spooler->jobs("office", 1), std::vector<std::string>{asSent(kPage)});
}

TEST_F(CupsPrinterTest, NoDefaultQueueIsAFault) {
  spooler->addQueue("office");
  CupsPrinter printer("", "rotaplan4 report");
  const std::optional<std::string> fault = faultOf(printer, "\f");
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->rfind("printer cups: ", 0), 0u) << *fault;
  EXPECT_EQ(*fault,
            "printer cups: no default printer is set (the manual page says how to name one)");
}

// Whether a connection from this process to the port stands (the client's
// side of it, in the system's table of TCP connections).
bool connectedTo(int port) {
  constexpr char kEstablished[] = "01";
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      const std::size_t colon = remote.rfind(':');
      if (state == kEstablished && colon != std::string::npos &&
          std::stoi(remote.substr(colon + 1), nullptr, 16) == port) {
        return true;
      }
    }
  }
  return false;
}

// The server dies while the page is under way: frozen, so that it takes the
// connection and answers nothing, then killed once the connection stands.
// Whichever queue was asked for, the server closed the connection (libcups
// alone says "No default destination" or that the queue does not exist).
TEST_F(CupsPrinterTest, AServerKilledWhileThePageIsSentClosedTheConnection) {
  spooler->addQueue("office", true);
  const int port = std::stoi(spooler->server().substr(spooler->server().rfind(':') + 1));
  for (const std::string queue : {"", "office"}) {
    spooler->start();
    spooler->freeze();
    CupsPrinter printer(queue, "rotaplan4 report");
    std::thread killer([this, port] {
      for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
           !connectedTo(port) && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      spooler->kill();
    });
    const std::optional<std::string> fault = faultOf(printer, "\f");
    killer.join();
    ASSERT_TRUE(fault) << "queue \"" << queue << "\"";
    EXPECT_EQ(*fault, "printer " + printer.name() + ": the print server closed the connection");
  }
}

TEST_F(CupsPrinterTest, RotaplanPrinterChoosesTheQueue) {
  spooler->addQueue("office", true);
  spooler->addQueue("depot");
  ChosenPrinter builtIn("cups", std::chrono::seconds(1));
  printPage(builtIn);
  ::setenv(ChosenPrinter::kVariable, "cups:depot", 1);
  printPage(builtIn);
  EXPECT_EQ(spooler->jobs("office", 1), std::vector<std::string>{asSent(kPage)});
  EXPECT_EQ(spooler->jobs("depot", 1), std::vector<std::string>{asSent(kPage)});
  EXPECT_EQ(jobTitles("depot").front(), ChosenPrinter::reportJobTitle());
}

// A server that takes the connection and never answers: a listening socket
// on 127.0.0.1 that nobody serves.
class SilentServer : public testing::Test {
 protected:
  void SetUp() override {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), size), 0);
    ASSERT_EQ(::listen(fd, 8), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size), 0);
    ::setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(ntohs(addr.sin_port))).c_str(), 1);
    cupsSetServer(nullptr);
  }
  void TearDown() override {
    ::close(fd);
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
    console::signal_flags::takeBreak();
  }
  int fd = -1;
};

TEST_F(SilentServer, AServerThatAnswersNothingTimesOut) {
  CupsPrinter printer("office", "rotaplan4 report", std::chrono::milliseconds(600));
  printer.printLine("\tline");
  const auto start = std::chrono::steady_clock::now();
  const std::optional<std::string> fault = faultOf(printer, "\f");
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(fault);
  EXPECT_EQ(*fault, "printer cups:office: the print server answered nothing in time");
  EXPECT_GE(waited, std::chrono::milliseconds(600));
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_EQ(printer.pending(), "\tline\r\n");  // kept for the retry
  // The retry waits for the same sending: the server has still not answered.
  EXPECT_EQ(faultOf(printer, "\f"), fault);
}

// Ctrl-C while the spooler keeps the printing waiting ends it, and so does
// what the terminal raises while it answers its signals meanwhile.
TEST_F(SilentServer, CtrlCOrTheTerminalEndWhileTheServerIsWaitedFor) {
  {
    CupsPrinter printer("office", "rotaplan4 report");  // the full time-out
    const pthread_t printing = ::pthread_self();
    std::thread presser([printing] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ::pthread_kill(printing, SIGINT);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(printer.printLine("\f"), console::BreakRequested);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    presser.join();
  }
  struct Gone {};
  int answered = 0;
  CupsPrinter printer("office", "rotaplan4 report", CupsPrinter::kTimeout, [&answered] {
    if (++answered == 3) throw Gone{};
  });
  EXPECT_THROW(printer.printLine("\f"), Gone);
}

TEST(PrinterChoice, TheAcceptedForms) {
  using Kind = PrinterChoice::Kind;
  const struct {
    const char* text;
    Kind kind;
    const char* target;
  } cases[] = {
      {"/dev/usb/lp0", Kind::Path, "/dev/usb/lp0"},
      {"/home/planner/report.txt", Kind::Path, "/home/planner/report.txt"},
      {"cups", Kind::Cups, ""},
      {"cups:office", Kind::Cups, "office"},
      {"cups:", Kind::Invalid, "cups:"},
      {"CUPS", Kind::Invalid, "CUPS"},
      {"lp0", Kind::Invalid, "lp0"},
      {"./lp0", Kind::Invalid, "./lp0"},
      {"", Kind::Invalid, ""},
  };
  for (const auto& c : cases) {
    const PrinterChoice choice = console::parsePrinterChoice(c.text);
    EXPECT_EQ(choice.kind, c.kind) << c.text;
    EXPECT_EQ(choice.target, c.target) << c.text;
  }
}

class ChosenPrinterTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "chosen-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    ::unsetenv(ChosenPrinter::kVariable);
    fs::remove_all(dir);
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  fs::path dir;
};

// The environment, when set and not empty, overrides the built-in printer.
TEST_F(ChosenPrinterTest, APathFromTheEnvironmentOrBuiltInIsTheDevicePort) {
  const fs::path builtIn = dir / "built-in";
  const fs::path chosen = dir / "chosen";
  std::ofstream(builtIn).flush();
  std::ofstream(chosen).flush();
  ChosenPrinter printer(builtIn.string(), std::chrono::seconds(1));
  printPage(printer);
  ::setenv(ChosenPrinter::kVariable, chosen.c_str(), 1);
  printPage(printer);
  ::setenv(ChosenPrinter::kVariable, "", 1);
  printPage(printer);
  EXPECT_EQ(read(builtIn), asSent(kPage) + asSent(kPage));
  EXPECT_EQ(read(chosen), asSent(kPage));
}

TEST_F(ChosenPrinterTest, AChoiceOfNoAcceptedFormIsAFaultThatNamesTheForms) {
  const fs::path target = dir / "page";
  std::ofstream(target).flush();
  ::setenv(ChosenPrinter::kVariable, "lp0", 1);
  ChosenPrinter printer(target.string(), std::chrono::seconds(1));
  const std::optional<std::string> fault = faultOf(printer, kPage.front());
  ASSERT_TRUE(fault);
  EXPECT_EQ(*fault,
            "printer \"lp0\" (ROTAPLAN_PRINTER) is not an absolute path, cups or cups:NAME");
  // Once the choice is mended the retry prints.
  ::unsetenv(ChosenPrinter::kVariable);
  printPage(printer);
  EXPECT_EQ(read(target), asSent(kPage));
}

// The printer chosen for a page stays for the whole page, through faults.
TEST_F(ChosenPrinterTest, ThePrinterOfAPageStaysUntilItsFormFeed) {
  const fs::path first = dir / "first";
  const fs::path second = dir / "second";
  std::ofstream(first).flush();
  std::ofstream(second).flush();
  ::setenv(ChosenPrinter::kVariable, first.c_str(), 1);
  ChosenPrinter printer("cups", std::chrono::seconds(1));
  printer.printLine("one");
  ::setenv(ChosenPrinter::kVariable, second.c_str(), 1);
  printer.printLine("two");
  printer.printLine("\f");
  printer.printLine("three");
  EXPECT_EQ(read(first), "one\r\ntwo\r\n\f\r\n");
  EXPECT_EQ(read(second), "three\r\n");
}

}  // namespace
