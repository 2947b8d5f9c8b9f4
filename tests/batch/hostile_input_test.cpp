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

#include "run_child.h"
#include "run_rotaplan.h"
#include "support/plan_fixture.h"

namespace {

// No byte of standard error may drive a terminal: no control byte but the
// line feed, no DEL, no C1 control.
void expectCleanMessages(const std::string& err) {
  for (std::size_t i = 0; i < err.size(); ++i) {
    const auto c = static_cast<unsigned char>(err[i]);
    // Bytes from 0x80 up pass here, because they may belong to UTF-8 text; the next check deals
    // with the control characters among them.
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7f)) << "byte " << int(c) << " at " << i;
    // In UTF-8 the C1 controls are 0xc2 followed by 0x80 to 0x9f. So c2 9b fails, while c2 a0 and
    // above are ordinary characters.
    if (c == 0xc2 && i + 1 < err.size()) {
      EXPECT_GE(static_cast<unsigned char>(err[i + 1]), 0xa0u) << "a C1 control at " << i;
    }
  }
  for (const std::string& line : splitText(err, '\n')) EXPECT_LE(line.size(), 260u) << line;
}

std::vector<int> firstDays(const std::string& jsonLines) {
  std::vector<int> days;
  for (const std::string& line : splitText(jsonLines, '\n')) {
    // The marker is 8 characters long, and stoi stops at the comma after the first number. A line
    // without the marker gives -1, so unexpected output shows up in the comparison.
    const std::size_t at = line.find("\"days\":[");
    days.push_back(at == std::string::npos ? -1 : std::stoi(line.substr(at + 8)));
  }
  return days;
}

// Large inputs are kept as a character and a count, so the 200 MB line exists only while its own
// case runs.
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
  // The failure text is cut, since a faulty run could write a very long message.
  EXPECT_EQ(run.status, 1) << run.err.substr(0, 300);
  EXPECT_EQ(firstDays(run.out), (std::vector<int>{1, 2}));
  EXPECT_EQ(run.err, a.message);
  expectCleanMessages(run.err);
}

// The dash stands for standard input, and the bad line is the second one, after a good week.
const std::string kFrom = "rotaplan: -:2: ";
// A quoted excerpt ends after forty characters, followed by an ellipsis. In the case of 100 MB, "1
// 2 3 " takes 6 of them and leaves 34 nines.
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
                           // shown escaped: U+FEFF is an invisible format control
                           kFrom + "\"\\xef\\xbb\\xbf3\" is not a whole number\n"}));

// Three inputs in one run each begin with the mark, so it has to be dropped per input and not once
// per run. In the second file a comment follows directly, which is recognised only if the mark is
// gone first.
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
  // Only the file's own name is expected to change; the directory before it is taken over as it
  // is.
  const std::string shown = name.substr(0, name.find("weeks")) + "weeks\\x1b[2J\\xff.txt";
  EXPECT_EQ(run.err, "rotaplan: " + shown + ":1: \"x\" is not a whole number\n");
  expectCleanMessages(run.err);
}

// Reading /dev/zero never ends, but takes no more memory than any input:
// the one line is reported, and the run is stopped from outside.
TEST(DevZero, IsOneLongLineInBoundedMemory) {
  if (kSanitized) GTEST_SKIP() << "no memory limit under the sanitizer";
  const Child run = runChild({"--four", "/dev/zero"}, "", false, false, 0, 1000);
  // The run must still be going when it is stopped: running out of memory would end it with
  // another status.
  EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
  EXPECT_EQ(run.err.find("bad_alloc"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the message.
  EXPECT_EQ(
      run.err.rfind("rotaplan: /dev/zero:1: a line longer than 4096 bytes, passed over: \"", 0), 0u)
      << run.err.substr(0, 200);
  expectCleanMessages(run.err);
}

std::string manyWeeks(int n) {
  std::string text;
  // The first day runs through 0 to 49, so neighbouring weeks differ and a lost or swapped part of
  // the output would show.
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
  // Compared as a truth value, so that a mismatch does not print both outputs of several
  // megabytes.
  EXPECT_TRUE(late.out == plain.out);
}

TEST(NonBlocking, InputThatComesLateIsWaitedFor) {
  const std::string input = manyWeeks(2000);
  const Child run = runChild({"--five", "--format", "csv"}, input, false, true);
  EXPECT_EQ(run.status, 0) << run.err;
  // One header and 2000 weeks.
  EXPECT_EQ(splitText(run.out, '\n').size(), 2001u);
}

class FullOutput : public testing::TestWithParam<const char*> {};

// Writing to /dev/full fails with "no space left". Such an error may appear only when buffered
// text is flushed, so even these short outputs have to be checked at the end.
TEST_P(FullOutput, IsAnErrorForHelpAndVersion) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const std::string err = tempPath("err");
  // The shell does the redirection, and the single quotes keep paths with blanks in one piece.
  const std::string command =
      std::string("'") + ROTAPLAN_BINARY + "' " + GetParam() + " >/dev/full 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  // system gives back a wait status, and the exit code in it has a meaning only after a normal
  // exit.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(readFile(err), "rotaplan: cannot write the output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Options, FullOutput, testing::Values("--help", "--version"));

// A command run by the shell as it stands (its redirections with it), within
// a time limit: status 124 when it had to be stopped.
Ran runShell(const std::string& command) {
  const std::string err = tempPath("err");
  const int raw = std::system(("(timeout 20 " + command + ") 2>'" + err + "'").c_str());
  Ran run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = readFile(err);
  return run;
}

std::string binary() {
  return std::string("'") + ROTAPLAN_BINARY + "'";
}

struct ClosedStreams {
  const char* args;  // with the descriptors closed
  const char* err;   // the whole of standard error
};

void PrintTo(const ClosedStreams& c, std::ostream* os) {
  *os << c.args;
}

class Closed : public testing::TestWithParam<ClosedStreams> {};

// A standard stream closed when the program starts is not taken by a
// descriptor the run opens (the pipe that stops it): reading or writing it
// fails at once, as on any descriptor that is not open.
TEST_P(Closed, StandardStreamsFailAtOnce) {
  const std::string week = tempPath("week.txt");
  writeFile(week, "1 1 1 1 1 1 1\n");
  std::string args = GetParam().args;
  if (const std::size_t at = args.find("WEEK"); at != std::string::npos) {
    args.replace(at, 4, "'" + week + "'");
  }
  const Ran run = runShell(binary() + " " + args);
  EXPECT_EQ(run.status, 1) << "124: it hung";
  EXPECT_EQ(run.err, GetParam().err);
}

const char* const kCannotRead = "rotaplan: -: cannot read: Bad file descriptor\n";
const char* const kCannotWrite = "rotaplan: cannot write the output: Bad file descriptor\n";

INSTANTIATE_TEST_SUITE_P(
    Descriptors, Closed,
    testing::Values(ClosedStreams{"--four --format csv <&- >/dev/null", kCannotRead},
                    ClosedStreams{"--four --format csv --jobs 4 <&- >/dev/null", kCannotRead},
                    ClosedStreams{"--four --format csv <&- >&-",
                                  "rotaplan: -: cannot read: Bad file descriptor\n"
                                  "rotaplan: cannot write the output: Bad file descriptor\n"},
                    ClosedStreams{"--four --format csv --jobs 4 <&- >&-",
                                  "rotaplan: -: cannot read: Bad file descriptor\n"
                                  "rotaplan: cannot write the output: Bad file descriptor\n"},
                    ClosedStreams{"--five --format json --jobs 4 <&- >&-",
                                  kCannotRead},  // nothing to write
                    ClosedStreams{"--four WEEK - <&- >/dev/null", kCannotRead},
                    ClosedStreams{"--four WEEK >&-", kCannotWrite},
                    ClosedStreams{"--help >&-", kCannotWrite}),
    [](const testing::TestParamInfo<ClosedStreams>& c) { return std::to_string(c.index); });

// An input that is the file standard output or error is written to would
// be read back without end: it is refused, as cat refuses it.
TEST(OwnOutput, IsRefusedAsInput) {
  const std::string weeks = "1 1 1 1 1 1 1\n2 2 2 2 2 2 2\n";
  const std::string x = tempPath("x.txt"), other = tempPath("other.txt");
  const std::string refused = "rotaplan: " + x + ": input file is output file\n";
  for (const char* jobs : {"1", "4"}) {
    const std::string run = binary() + " --four --format csv --jobs " + jobs + " ";
    writeFile(x, weeks);
    Ran got = runShell(run + "'" + x + "' >/dev/null 2>>'" + x + "'");
    EXPECT_EQ(got.status, 1) << "124: it read its own messages";
    EXPECT_EQ(readFile(x), weeks + refused);

    writeFile(x, weeks);
    got = runShell(run + "'" + x + "' >>'" + x + "'");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err, refused);
    EXPECT_EQ(splitText(readFile(x), '\n').size(), 3u) << "the weeks and the csv header";

    writeFile(x, weeks);
    got = runShell(run + "- <'" + x + "' >>'" + x + "'");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err, "rotaplan: -: input file is output file\n");

    // Another file is read as ever, and its messages go to the same file.
    writeFile(x, "");
    writeFile(other, weeks + "x\n");
    got = runShell(run + "'" + other + "' >/dev/null 2>>'" + x + "'");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(readFile(x), "rotaplan: " + other + ":3: \"x\" is not a whole number\n");
  }
}

}  // namespace
