#pragma once

// Which prompt the run-again menu shows.
enum class MenuMode {
  Results = 0,  // R, P or any other key
  Error = 1,    // R or any other key: no printing
};
