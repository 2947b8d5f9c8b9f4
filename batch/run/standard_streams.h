#pragma once

// The standard streams as the program found them when it started.
namespace batch {

// Which of standard input and output were closed when the program started.
struct StandardStreams {
  bool inputClosed = false;
  bool outputClosed = false;
};

// Opens /dev/null onto each of descriptors 0, 1 and 2 that is closed, so
// that no descriptor the program opens later (the pipe that stops a run, an
// input file) becomes one of them and is read or written as a standard
// stream. Gives back which were closed: a run reads no closed standard
// input and writes no closed standard output, but fails on them as on a
// descriptor that is not open.
StandardStreams keepStandardStreams();

}  // namespace batch
