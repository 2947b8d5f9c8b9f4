// The program at work on several threads (--jobs), and how it meets its
// output and signals: the same bytes as one thread, finished weeks written
// without delay, whole weeks on a signal, a prompt end when the output
// closes, bounded memory, and the progress line.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <random>

#include "run_child.h"
#include "run_rotaplan.h"
#include "support/plan_fixture.h"

namespace {

// Weeks of every kind a run meets, one per line: plain and full-range
// weeks, weeks at each limit and over it, labels before a colon and in the
// first column, quoted labels with markup, quotes, a line end or a control
// character, bad lines, blank and comment lines; every line ends with
// `lineEnd`.
std::string generatedWeeks(unsigned seed, int lines, const std::string& lineEnd, int dayMax = 400) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> day(0, dayMax), kind(0, 99);
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string days[7];
    for (std::string& d : days) d = std::to_string(day(rng));
    const auto joined = [&](const char* separator) {
      std::string s = days[0];
      for (int d = 1; d < 7; ++d) s += separator + days[d];
      return s;
    };
    const int k = kind(rng);
    if (k < 55) {
      text += joined(",");
    } else if (k < 65) {
      text += joined(" ");
    } else if (k < 72) {
      text += "Depot " + std::to_string(i) + ": " + joined(", ");
    } else if (k < 78) {
      text += "Route " + std::to_string(i) + "," + joined(",");
    } else if (k < 82) {
      text += "\"<b>\"\"North\"\"</b> & <i>'" + std::to_string(i) + "'</i>\"," + joined(",");
    } else if (k < 85) {
      text += "9999,9999,9999,9999,9999,9999," + days[6];
    } else if (k < 90) {
      text += joined(",").substr(0, 5) + " x";
    } else if (k < 92) {
      text += "North\x1b[2J," + joined(",");
    } else if (k < 95) {
      text += "# a comment";
    } else if (k < 96) {
      text += "\"Never closed," + joined(",");
    } else if (k < 97) {
      text += "\"North\r\ndepot\"," + joined(",");  // a label over two lines
    } else if (k < 98) {
      text += "9999,9999,1849,0,0,0,0";  // at the 4-day limit
    } else if (k < 99) {
      text += "Top: 5851 5851 5851 5851 5851 5851 5853";  // at the 5-day limit
    }
    text += lineEnd;
  }
  return text;
}

struct JobsCase {
  const char* args;
  int lines;          // per input
  int dayMax = 3000;  // in the first input: the largest accepted weeks are full range
};

void PrintTo(const JobsCase& c, std::ostream* os) {
  *os << c.args;
}

class JobsAgainstOne : public testing::TestWithParam<JobsCase> {};

// The inputs: a file of CRLF lines longer than the reader's buffer, whose
// CRLF falls across the buffer's end; a file that is missing; a second file
// with a byte-order mark; a directory; standard input.
TEST_P(JobsAgainstOne, WriteTheSameBytesMessagesAndStatus) {
  const std::string a = tempPath("a.txt"), b = tempPath("b.txt");
  std::string first = generatedWeeks(1, GetParam().lines, "\r\n", GetParam().dayMax);
  const std::size_t buffer = 1 << 20;
  if (first.size() > buffer) {
    // Move a line end onto the buffer's last byte, the \r before it and the \n after.
    const std::size_t at = first.rfind("\r\n", buffer - 1);
    first.insert(at, std::string(buffer - 1 - at, ' '));
    ASSERT_EQ(first.substr(buffer - 1, 2), "\r\n");
  }
  writeFile(a, first);
  writeFile(b, "\xEF\xBB\xBF" + generatedWeeks(2, GetParam().lines / 4, "\n"));
  const std::string input = generatedWeeks(3, GetParam().lines / 4, "\r\n");
  const std::string missing = tempPath("missing.txt");
  const std::string files =
      " '" + a + "' '" + missing + "' '" + b + "' '" + testing::TempDir() + "' -";
  const std::string args = GetParam().args;
  const Ran one = runRotaplan(args + files, input);
  ASSERT_EQ(one.status, 1) << one.err.substr(0, 400);
  ASSERT_GT(one.out.size(), 1000u);
  for (const char* jobs : {"2", "5", "0"}) {
    const Ran many = runRotaplan(args + " --jobs " + jobs + files, input);
    EXPECT_EQ(many.status, one.status) << jobs;
    EXPECT_TRUE(many.out == one.out) << "--jobs " << jobs << ": " << many.out.size() << " bytes, "
                                     << one.out.size() << " with one";
    EXPECT_TRUE(many.err == one.err) << "--jobs " << jobs;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, JobsAgainstOne,
    testing::Values(JobsCase{"--four --format csv", 40000}, JobsCase{"--five --format json", 40000},
                    JobsCase{"--four --format report", 3000},
                    JobsCase{"--five --format lines --best", 3000, 100},
                    JobsCase{"--four --format lines-json", 3000, 400},
                    JobsCase{"--compare --format csv --best", 4000},
                    JobsCase{"--compare --format json", 4000},
                    JobsCase{"--compare --format report", 2000},
                    JobsCase{"--five --format json --explain --explain-distance 1", 600},
                    JobsCase{"--four --rotation --format csv --max-work-days 5", 600, 100},
                    JobsCase{"--five --rotation --best --format json", 600, 400},
                    JobsCase{"--four --rotation", 300, 100}),
    [](const testing::TestParamInfo<JobsCase>& c) {
      std::string name = std::to_string(c.index) + "_";
      for (const char ch : std::string(c.param.args)) {
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      }
      return name;
    });

// A child whose standard input stays open for as long as the test likes.
class Session {
 public:
  explicit Session(const std::vector<std::string>& args) {
    ::signal(SIGPIPE, SIG_IGN);
    const ChildPipes pipes = startRotaplan(args, [] {});
    pid_ = pipes.pid;
    in_ = pipes.in;
    out_ = pipes.out;
    err_ = pipes.err;
  }
  ~Session() {
    closeInput();
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  void write(const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t put = ::write(in_, text.data() + done, text.size() - done);
      if (put <= 0) return;
      done += static_cast<std::size_t>(put);
    }
  }
  void closeInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }
  void closeOutput() {
    ::close(out_);
    out_ = -1;
  }

  // Reads standard output until it holds `lines` line feeds, or the time is up.
  bool readLines(std::size_t lines, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (outLines < lines) {
      if (std::chrono::steady_clock::now() > end) return false;
      if (!readSome(out_, true, 50)) return false;
    }
    return true;
  }

  // Reads the rest of both outputs and waits for the end; kills the child
  // when it has not ended in time. Gives back the exit status (128 + the
  // signal when one ended it), -1 when it had to be killed.
  int finish(std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    bool killed = false;
    while (out_ >= 0 || err_ >= 0) {
      pollfd ready[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
      ::poll(ready, 2, 50);
      for (pollfd& p : ready) {
        if (p.fd >= 0 && p.revents != 0 && !readSome(p.fd, p.fd == out_, 0)) {
          ::close(p.fd);
          (p.fd == out_ ? out_ : err_) = -1;
        }
      }
      if (std::chrono::steady_clock::now() > end && !killed) {
        ::kill(pid_, SIGKILL);
        killed = true;
      }
    }
    int raw = 0;
    ::wait4(pid_, &raw, 0, &usage);
    pid_ = -1;
    if (killed) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }

  pid_t pid() const { return pid_; }

  std::string out, err;
  std::size_t outLines = 0;
  bool keepOutput = true;  // false: standard output is only counted
  rusage usage{};

 private:
  // Reads what is there within ms; false once the pipe is at its end.
  bool readSome(int fd, bool isOut, int ms) {
    if (fd < 0) return false;
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, ms) <= 0) return true;
    char chunk[65536];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) return false;
    const std::string_view text(chunk, static_cast<std::size_t>(got));
    if (isOut) outLines += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (!isOut || keepOutput) (isOut ? out : err).append(text);
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
};

class Threads : public testing::TestWithParam<const char*> {};

// A finished week is written though the input has not ended and the
// output is no terminal.
TEST_P(Threads, WriteAFinishedWeekWithoutWaitingForMore) {
  Session run({"--four", "--format", "json", "--jobs", GetParam()});
  run.write("1 1 1 1 1 1 1\n");
  ASSERT_TRUE(run.readLines(1)) << "the first week was held back";
  run.write("North: 2 2 2 2 2 2 2\n");
  ASSERT_TRUE(run.readLines(2)) << "the second week was held back";
  run.closeInput();
  EXPECT_EQ(run.finish(), 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(splitText(run.out, '\n')[1]).at("label"), "North");
}

// A signal ends the run with the weeks finished before it written, whole,
// and status 128 + the signal.
TEST_P(Threads, OnASignalWriteTheFinishedWeeksWhole) {
  for (const int signo : {SIGINT, SIGTERM, SIGHUP}) {
    Session run({"--five", "--format", "json", "--jobs", GetParam()});
    for (int i = 0; i < 50; ++i) run.write(std::to_string(i) + " 6 6 6 6 6 6\n");
    ASSERT_TRUE(run.readLines(50));
    ::kill(run.pid(), signo);
    EXPECT_EQ(run.finish(), 128 + signo) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = splitText(run.out, '\n');
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(run.out.back(), '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(nlohmann::json::parse(lines[i]).at("days")[0], i);
    }
  }
}

// Many weeks under way when the signal comes: whatever is written is whole
// weeks in order, from the first one on.
TEST_P(Threads, OnASignalAmidManyWeeksWriteOnlyWholeWeeksInOrder) {
  Session run({"--four", "--format", "report", "--jobs", GetParam()});
  std::atomic<bool> feeding{true};
  std::thread feeder([&] {
    for (int i = 0; feeding && i < 400000; ++i)
      run.write(std::to_string(i % 9000) + " 1 2 3 4 5 6\n");
  });
  ASSERT_TRUE(run.readLines(200));
  ::kill(run.pid(), SIGTERM);
  const int status = run.finish();
  feeding = false;
  feeder.join();  // its writes fail now that the run has ended
  run.closeInput();
  EXPECT_EQ(status, 128 + SIGTERM) << run.err;
  // Each page starts with its source line, the weeks one after another.
  const std::vector<std::string> sources = [&] {
    std::vector<std::string> found;
    for (const std::string& line : splitText(run.out, '\n')) {
      const std::size_t at = line.find_first_not_of(' ');
      if (at != std::string::npos && line.compare(at, 2, "-:") == 0)
        found.push_back(line.substr(at));
    }
    return found;
  }();
  ASSERT_GT(sources.size(), 100u);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    ASSERT_EQ(sources[i], "-:" + std::to_string(i + 1));
  }
  // The output ends where a page does: after the last page's final line.
  const Ran whole = runRotaplan("--four", "0 1 2 3 4 5 6\n");
  const std::string lastLine = whole.out.substr(whole.out.rfind('\n', whole.out.size() - 2) + 1);
  EXPECT_TRUE(run.out.ends_with(lastLine)) << run.out.substr(run.out.size() - 200);
}

// When the output closes, the run ends at once, though its input would go
// on for ever.
TEST_P(Threads, EndAtOnceWhenTheOutputCloses) {
  Session run({"--four", "--format", "csv", "--jobs", GetParam()});
  std::atomic<bool> feeding{true};
  std::thread feeder([&] {
    while (feeding) run.write("6 6 6 6 6 6 6\n1 2 3 4 5 6 7\n");
  });
  ASSERT_TRUE(run.readLines(2));
  run.closeOutput();
  const int status = run.finish(std::chrono::seconds(20));
  feeding = false;
  feeder.join();  // its writes fail now that the run has ended
  run.closeInput();
  EXPECT_EQ(status, 1) << "-1: it went on for 20 s";
  EXPECT_EQ(run.err, "rotaplan: cannot write the output: Broken pipe\n");
}

// An output closed while the input has nothing more yet is the output's
// fault: the week waiting to be written fails on it, not the reading.
TEST_P(Threads, SayTheOutputFailedWhileTheInputWaits) {
  Session run({"--four", "--format", "csv", "--jobs", GetParam()});
  run.closeOutput();
  run.write("6 6 6 6 6 6 6\n");
  const int status = run.finish(std::chrono::seconds(20));
  run.closeInput();
  EXPECT_EQ(status, 1) << "-1: it went on for 20 s";
  EXPECT_EQ(run.err, "rotaplan: cannot write the output: Broken pipe\n");
}

INSTANTIATE_TEST_SUITE_P(OneAndMany, Threads, testing::Values("1", "4"),
                         [](const testing::TestParamInfo<const char*>& c) {
                           return std::string("jobs_") + c.param;
                         });

// Memory stays within a few blocks per worker, however long the input.
TEST(Jobs, KeepMemoryBoundedOnALongInput) {
  Session run({"--four", "--format", "csv", "--jobs", "8"});
  run.keepOutput = false;
  std::thread feeder([&] {
    const std::string chunk = generatedWeeks(9, 20000, "\n", 3000);  // about 0.6 MB
    for (int i = 0; i < 100; ++i) run.write(chunk);
    run.closeInput();
  });
  const int status = run.finish(std::chrono::seconds(120));
  feeder.join();
  EXPECT_EQ(status, 1);
  EXPECT_GT(run.outLines, 1500000u);
  if (!kSanitized) {
    EXPECT_LT(run.usage.ru_maxrss, 120 * 1024) << "kilobytes";
  }
}

TEST(Progress, IsOneLineRedrawnAndClearedAtTheEnd) {
  const std::string input = generatedWeeks(4, 3000, "\n");
  const Ran shown = runRotaplan("--four --format csv --progress", input);
  ASSERT_EQ(shown.status, 1);
  ASSERT_NE(shown.err.find(" weeks, "), std::string::npos) << shown.err.substr(0, 300);
  EXPECT_NE(shown.err.find(" a second"), std::string::npos);
  EXPECT_NE(shown.err.find(" left"), std::string::npos) << "the input's size is known";
  // The line is drawn over itself with carriage returns and blanked before
  // each message and at the end: with the drawings taken out, standard
  // error holds the same messages as without the line.
  const Ran plain = runRotaplan("--four --format csv --no-progress", input);
  EXPECT_EQ(plain.out, shown.out);
  ASSERT_NE(plain.err, "");
  std::string messages;
  const std::vector<std::string> lines = splitText(shown.err, '\n');
  for (const std::string& line : lines) {
    const std::size_t cleared = line.rfind('\r');
    messages += (cleared == std::string::npos ? line : line.substr(cleared + 1)) + "\n";
  }
  if (!shown.err.ends_with('\n')) {
    const std::string end = shown.err.substr(shown.err.rfind('\n') + 1);
    EXPECT_EQ(end.back(), '\r');
    EXPECT_EQ(end.find_first_not_of(" \r", end.rfind('\r', end.size() - 2)), std::string::npos)
        << "the line is blanked at the end";
    messages.resize(messages.rfind('\n', messages.size() - 2) + 1);
  }
  EXPECT_EQ(messages, plain.err);
  EXPECT_EQ(runRotaplan("--four --progress --no-progress", "1 1 1 1 1 1 1\n").err, "");
}

}  // namespace
