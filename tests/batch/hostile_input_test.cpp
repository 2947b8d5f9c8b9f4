#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/plan_fixture.h"
#include "run_rotaplan.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's shadow memory needs any address space
#else
constexpr bool kSanitized = false;
#endif

// The address space a run may take: far more than rotaplan needs, far less
// than the input it is given.
constexpr rlim_t kMemoryLimit = 150u << 20;

struct Child {
  int status = -1;  // exit status; 128 + the signal when killed
  std::string out;
  std::string err;
};

// Runs rotaplan with the arguments, feeding `input` to its standard input
// and reading its output and errors. With nonBlockingOut its standard output
// is a pipe in O_NONBLOCK mode that is read only after lateMs; with
// nonBlockingIn its standard input is such a pipe, written in two parts with
// a pause between them. The memory limit is set in the child.
Child runChild(const std::vector<std::string>& args, const std::string& input,
               bool nonBlockingOut = false, bool nonBlockingIn = false, int lateMs = 0,
               int killAfterMs = 0) {
  ::signal(SIGPIPE, SIG_IGN);  // a child that stops reading early ends the feeding only
  int in[2], out[2], err[2];
  EXPECT_EQ(::pipe(in), 0);
  EXPECT_EQ(::pipe(out), 0);
  EXPECT_EQ(::pipe(err), 0);
  if (nonBlockingOut) ::fcntl(out[1], F_SETFL, ::fcntl(out[1], F_GETFL) | O_NONBLOCK);
  if (nonBlockingIn) ::fcntl(in[0], F_SETFL, ::fcntl(in[0], F_GETFL) | O_NONBLOCK);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    if (!kSanitized) {
      const rlimit limit{kMemoryLimit, kMemoryLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    std::vector<char*> argv{const_cast<char*>(ROTAPLAN_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ROTAPLAN_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // Feed the input from a thread so that a full output pipe cannot stall it.
  std::thread feeder([&] {
    const std::size_t half = nonBlockingIn ? input.size() / 2 : input.size();
    for (std::size_t done = 0; done < input.size();) {
      if (done == half) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const std::size_t upTo = done < half ? half : input.size();
      const ssize_t put = ::write(in[1], input.data() + done, upTo - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    ::close(in[1]);
  });
  if (lateMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(lateMs));
  Child child;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  char chunk[65536];
  const auto start = std::chrono::steady_clock::now();
  while (open > 0) {
    if (::poll(fds, 2, killAfterMs > 0 ? 50 : -1) == 0 &&
        std::chrono::steady_clock::now() - start > std::chrono::milliseconds(killAfterMs)) {
      ::kill(pid, SIGTERM);
      killAfterMs = 1 << 30;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
      if (got <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? child.out : child.err).append(chunk, static_cast<std::size_t>(got));
      }
    }
  }
  feeder.join();
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  child.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return child;
}

// No byte of standard error may drive a terminal: no control byte but the
// line feed, no DEL, no C1 control.
void expectCleanMessages(const std::string& err) {
  for (std::size_t i = 0; i < err.size(); ++i) {
    const auto c = static_cast<unsigned char>(err[i]);
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7f)) << "byte " << int(c) << " at " << i;
    if (c == 0xc2 && i + 1 < err.size()) {
      EXPECT_GE(static_cast<unsigned char>(err[i + 1]), 0xa0u) << "a C1 control at " << i;
    }
  }
  for (const std::string& line : splitText(err, '\n')) EXPECT_LE(line.size(), 260u) << line;
}

std::vector<int> firstDays(const std::string& jsonLines) {
  std::vector<int> days;
  for (const std::string& line : splitText(jsonLines, '\n')) {
    const std::size_t at = line.find("\"days\":[");
    days.push_back(at == std::string::npos ? -1 : std::stoi(line.substr(at + 8)));
  }
  return days;
}

struct Attack {
  const char* what;
  std::string input;  // the bad line, with `fill` repeated `times` at its end
  char fill = 0;
  std::size_t times = 0;
  std::string message;  // the whole of standard error
};

void PrintTo(const Attack& a, std::ostream* os) {
  *os << a.what;
}

class HostileInput : public testing::TestWithParam<Attack> {};

// The good weeks around the bad line are all written, the message is short
// and clean, and the status says that a line was passed over.
TEST_P(HostileInput, IsPassedOverWithAShortCleanMessage) {
  const Attack& a = GetParam();
  const Child run =
      runChild({"--four", "--format", "json"},
               "1 1 1 1 1 1 1\n" + a.input + std::string(a.times, a.fill) + "\n2 2 2 2 2 2 2\n");
  EXPECT_EQ(run.status, 1) << run.err.substr(0, 300);
  EXPECT_EQ(firstDays(run.out), (std::vector<int>{1, 2}));
  EXPECT_EQ(run.err, a.message);
  expectCleanMessages(run.err);
}

const std::string kFrom = "rotaplan: -:2: ";
const std::string kForty(40, '9');

INSTANTIATE_TEST_SUITE_P(
    Attacks, HostileInput,
    testing::Values(Attack{"a line of 200 MB", "", '1', 200u << 20,
                           kFrom + "a line longer than 4096 bytes, passed over: \"" +
                               std::string(40, '1') + "\u2026\"\n"},
                    Attack{"a number of 4000 digits", "1 2 3 " + std::string(4000, '9') + " 5 6 7",
                           0, 0, kFrom + "Th is " + kForty + "\u2026, outside 0..9999\n"},
                    Attack{"a number of 100 MB", "1 2 3 ", '9', 100u << 20,
                           kFrom + "a line longer than 4096 bytes, passed over: \"1 2 3 " +
                               std::string(34, '9') + "\u2026\"\n"},
                    Attack{"escape sequences", "1,2,3,4,5,6,\x1b]0;TITLE\x07\x1b[2J", 0, 0,
                           kFrom + "\"\\x1b]0;TITLE\\x07\\x1b[2J\" is not a whole number\n"},
                    Attack{"a NUL", std::string("1 2 3\0 4 5 6 7", 14), 0, 0,
                           kFrom + "\"3\\x00\" is not a whole number\n"},
                    Attack{"invalid UTF-8 and a C1 control", "1 2 3 4 5 6 \xff\xc2\x9b\xc3\xa9", 0,
                           0, kFrom + "\"\\xff\\xc2\\x9b\xc3\xa9\" is not a whole number\n"},
                    Attack{"a backslash", "1 2 3 4 5 6 \\x41", 0, 0,
                           kFrom + "\"\\\\x41\" is not a whole number\n"},
                    Attack{"a byte-order mark inside the file",
                           "\xEF\xBB\xBF"
                           "3 3 3 3 3 3 3",
                           0, 0,
                           kFrom + "\"\xEF\xBB\xBF"
                                   "3\" is not a whole number\n"}));

TEST(ByteOrderMark, AtTheStartOfAFileIsPassedOver) {
  const std::string a = tempPath("a.txt"), b = tempPath("b.txt");
  writeFile(a,
            "\xEF\xBB\xBF"
            "1 1 1 1 1 1 1\r\n");
  writeFile(b, "\xEF\xBB\xBF# a comment\n2 2 2 2 2 2 2\n");
  const Child run = runChild({"--five", "--format=json", a, b, "-"},
                             "\xEF\xBB\xBF"
                             "3,3,3,3,3,3,3\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(firstDays(run.out), (std::vector<int>{1, 2, 3}));
}

TEST(FileNames, AreShownEscaped) {
  const std::string name = tempPath("weeks\x1b[2J\xff.txt");
  writeFile(name, "x\n");
  const Child run = runChild({"--four", name}, "");
  EXPECT_EQ(run.status, 1);
  const std::string shown = name.substr(0, name.find("weeks")) + "weeks\\x1b[2J\\xff.txt";
  EXPECT_EQ(run.err, "rotaplan: " + shown + ":1: \"x\" is not a whole number\n");
  expectCleanMessages(run.err);
}

// Reading /dev/zero never ends, but takes no more memory than any input:
// the one line is reported, and the run is stopped from outside.
TEST(DevZero, IsOneLongLineInBoundedMemory) {
  if (kSanitized) GTEST_SKIP() << "no memory limit under the sanitizer";
  const Child run = runChild({"--four", "/dev/zero"}, "", false, false, 0, 1000);
  EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
  EXPECT_EQ(run.err.find("bad_alloc"), std::string::npos);
  EXPECT_EQ(
      run.err.rfind("rotaplan: /dev/zero:1: a line longer than 4096 bytes, passed over: \"", 0), 0u)
      << run.err.substr(0, 200);
  expectCleanMessages(run.err);
}

std::string manyWeeks(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += std::to_string(i % 50) + " 6 6 6 6 6 6\n";
  return text;
}

// An output inherited in non-blocking mode that is read late fills up; the
// run waits for it and writes everything.
TEST(NonBlocking, OutputReadLateGetsEverything) {
  const std::string input = manyWeeks(3000);  // about 10 MB of report pages
  const Child late = runChild({"--four"}, input, true, false, 500);
  const Child plain = runChild({"--four"}, input);
  EXPECT_EQ(late.status, 0) << late.err;
  EXPECT_EQ(late.err, "");
  EXPECT_EQ(late.out.size(), plain.out.size());
  EXPECT_TRUE(late.out == plain.out);
}

TEST(NonBlocking, InputThatComesLateIsWaitedFor) {
  const std::string input = manyWeeks(2000);
  const Child run = runChild({"--five", "--format", "csv"}, input, false, true);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(splitText(run.out, '\n').size(), 2001u);
}

class FullOutput : public testing::TestWithParam<const char*> {};

TEST_P(FullOutput, IsAnErrorForHelpAndVersion) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const std::string err = tempPath("err");
  const std::string command =
      std::string("'") + ROTAPLAN_BINARY + "' " + GetParam() + " >/dev/full 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(readFile(err), "rotaplan: cannot write the output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Options, FullOutput, testing::Values("--help", "--version"));

}  // namespace
