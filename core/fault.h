#pragma once

#include <stdexcept>
#include <string>

// The three ways a piece of work fails, each caught by its own handler.

// A fault of a pass: an index outside a dimensioned range, days-off slots that
// cannot be obtained, or running out of built-in items. It abandons the pass and
// is caught by the pass's fault handler, which shows "Error" and the menu.
class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& what) : std::runtime_error(what) {}
};

// Input that cannot be worked out (a line that is not a week, a week over the
// limit): the planner's to put right. what() says why, in words for them.
class BadWeek : public std::runtime_error {
 public:
  explicit BadWeek(const std::string& why) : std::runtime_error(why) {}
};

// A state that cannot happen: a broken invariant of an algorithm (the
// rotation, the simplex, the exchange) or a caller that broke a
// precondition. Never the input's fault; worth reporting to the maintainers.
class InternalError : public std::logic_error {
 public:
  explicit InternalError(const std::string& what) : std::logic_error(what) {}
};
