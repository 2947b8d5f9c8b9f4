#pragma once

// The exit statuses of rotaplan, as a run and the program give them back.
namespace batch {

enum ExitStatus : int {
  kExitDone = 0,      // every week worked out and written
  kExitBadInput = 1,  // a bad line or an unreadable file (the other weeks are written)
  kExitUsage = 2,     // a command line that cannot be followed
  kExitInternal = 3,  // an internal error: a fault of the program, worth reporting
};

}  // namespace batch
