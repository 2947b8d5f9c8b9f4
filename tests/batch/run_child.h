#pragma once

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

// The rotaplan program run as a child with pipes for its standard input,
// output and error, for tests of how it meets its input and output.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;  // the sanitizer's shadow memory needs any address space
#else
inline constexpr bool kSanitized = false;
#endif

// The address space a run may take: far more than rotaplan needs, far less
// than the input it is given.
inline constexpr rlim_t kMemoryLimit = 150u << 20;

struct Child {
  int status = -1;  // exit status; 128 + the signal when killed
  std::string out;
  std::string err;
};

// A rotaplan child with pipes on its standard input, output and error: the
// parent's ends.
struct ChildPipes {
  pid_t pid = -1;
  int in = -1;
  int out = -1;
  int err = -1;
};

// Starts rotaplan with the arguments; inChild runs in the child, on its
// standard streams, just before the program starts.
template <class InChild>
ChildPipes startRotaplan(const std::vector<std::string>& args, InChild inChild) {
  int in[2], out[2], err[2];
  EXPECT_EQ(::pipe(in), 0);
  EXPECT_EQ(::pipe(out), 0);
  EXPECT_EQ(::pipe(err), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    inChild();
    std::vector<char*> argv{const_cast<char*>(ROTAPLAN_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ROTAPLAN_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  return {pid, in[1], out[0], err[0]};
}

// Runs rotaplan with the arguments, feeding `input` to its standard input
// and reading its output and errors. With nonBlockingOut its standard output
// is a pipe in O_NONBLOCK mode that is read only after lateMs; with
// nonBlockingIn its standard input is such a pipe, written in two parts with
// a pause between them. The memory limit is set in the child.
inline Child runChild(const std::vector<std::string>& args, const std::string& input,
                      bool nonBlockingOut = false, bool nonBlockingIn = false, int lateMs = 0,
                      int killAfterMs = 0) {
  ::signal(SIGPIPE, SIG_IGN);  // a child that stops reading early ends the feeding only
  const ChildPipes pipes = startRotaplan(args, [&] {
    if (nonBlockingOut) ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
    if (nonBlockingIn) ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
    if (!kSanitized) {
      const rlimit limit{kMemoryLimit, kMemoryLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
  });
  const pid_t pid = pipes.pid;
  // Feed the input from a thread so that a full output pipe cannot stall it.
  std::thread feeder([&] {
    const std::size_t half = nonBlockingIn ? input.size() / 2 : input.size();
    for (std::size_t done = 0; done < input.size();) {
      if (done == half) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const std::size_t upTo = done < half ? half : input.size();
      const ssize_t put = ::write(pipes.in, input.data() + done, upTo - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    ::close(pipes.in);
  });
  if (lateMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(lateMs));
  Child child;
  pollfd fds[2] = {{pipes.out, POLLIN, 0}, {pipes.err, POLLIN, 0}};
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
