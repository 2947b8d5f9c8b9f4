#include "batch/run/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace batch {

StandardStreams keepStandardStreams() {
  bool closed[3] = {false, false, false};
  // In order: open() takes the lowest free descriptor, the closed one.
  for (int fd = 0; fd < 3; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) continue;
    closed[fd] = true;
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
  return {closed[0], closed[1]};
}

}  // namespace batch
