#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace console {

// Raised by the in-memory console when a program asks for a key after the
// script has run out; tests catch it to end a run.
struct ScriptExhausted {};

// A printer that keeps the lines it takes (without CR LF) and can be told to
// fail chosen lines a chosen number of times.
class MemoryPrinter : public Printer {
 public:
  void printLine(std::string_view cp437) override;
  // The line with this 0-based number (counting lines taken so far) fails
  // `times` times before it is taken.
  void failLine(std::size_t lineNumber, int times) { failures_[lineNumber] += times; }
  // Every line fails until this is called with false.
  void setOffline(bool offline) { offline_ = offline; }

  const std::vector<std::string>& lines() const { return lines_; }
  int attempts() const { return attempts_; }
  int faults() const { return faults_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  std::map<std::size_t, int> failures_;
  bool offline_ = false;
  int attempts_ = 0;
  int faults_ = 0;
};

// A console for tests: scripted keys, the screen read cell by cell, beeps
// counted. The script is a queue of keys and pauses: the keys before a pause
// are those already waiting; a poll at a pause gives nothing and passes it.
class MemoryConsole : public Console {
 public:
  // Each character of the text becomes a key ('\r' is Enter, '\b' Backspace).
  MemoryConsole& type(std::string_view text);
  MemoryConsole& press(Key key);
  MemoryConsole& pause();
  // Ctrl-Break at this point of the script.
  MemoryConsole& ctrlBreak();
  // A function that runs when the script reaches this point (for example to
  // repair a printer); it runs before the next key is handed out.
  MemoryConsole& then(std::function<void()> action);

  std::optional<Key> pollKey() override;
  Key waitKey() override;
  void beep() override { ++beeps_; }
  Printer& printer() override { return printer_; }

  MemoryPrinter& memoryPrinter() { return printer_; }
  int beeps() const { return beeps_; }
  int polls() const { return polls_; }
  bool scriptDone() const { return script_.empty(); }

 private:
  enum class Kind { Key, Pause, Break, Action };
  struct Item {
    Kind kind;
    Key key;
    std::function<void()> action;
  };
  void runActions();

  std::deque<Item> script_;
  MemoryPrinter printer_;
  int beeps_ = 0;
  int polls_ = 0;
};

}  // namespace console
