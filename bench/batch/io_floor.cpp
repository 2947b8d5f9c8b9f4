// The I/O floor of plain csv: what any program that reads a file of week
// lines and writes a csv row per week must spend, with no week worked out.
// It reads the file in large pieces, parses the seven numbers of each line,
// and writes the source (FILE:LINE), an empty label, the seven numbers and
// then fields of 0 up to a row of ROW_BYTES bytes (the size of rotaplan's
// row for the same weeks) to standard output in large writes.
//
//   io_floor ROW_BYTES FILE > out.csv
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kChunk = 1 << 20;

void writeAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(STDOUT_FILENO, data, size);
    if (put <= 0) std::exit(1);
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: io_floor ROW_BYTES FILE\n");
    return 2;
  }
  const std::size_t rowBytes = std::strtoul(argv[1], nullptr, 10);
  const std::string prefix = std::string(argv[2]) + ':';
  const int fd = ::open(argv[2], O_RDONLY);
  if (fd < 0) return 1;
  std::string in(kChunk, '\0'), out;
  out.reserve(kChunk + 4096);
  std::size_t begin = 0, end = 0;
  long line = 0;
  for (;;) {
    const char* lf = static_cast<const char*>(std::memchr(in.data() + begin, '\n', end - begin));
    if (lf == nullptr) {
      std::memmove(in.data(), in.data() + begin, end - begin);
      end -= begin;
      begin = 0;
      const ssize_t got = ::read(fd, in.data() + end, kChunk - end);
      if (got <= 0) break;
      end += static_cast<std::size_t>(got);
      continue;
    }
    const char* p = in.data() + begin;
    begin = static_cast<std::size_t>(lf - in.data()) + 1;
    int days[7] = {};
    for (int& day : days) {
      while (p < lf && (*p < '0' || *p > '9')) ++p;
      p = std::from_chars(p, lf, day).ptr;
    }
    const std::size_t start = out.size();
    char digits[24];
    out += prefix;
    out.append(digits, std::to_chars(digits, digits + sizeof digits, ++line).ptr);
    out += ',';
    for (const int day : days) {
      out += ',';
      out.append(digits, std::to_chars(digits, digits + sizeof digits, day).ptr);
    }
    while (out.size() - start + 2 < rowBytes) out += ",0";
    out += '\n';
    if (out.size() >= kChunk) {
      writeAll(out.data(), out.size());
      out.clear();
    }
  }
  writeAll(out.data(), out.size());
  return 0;
}
