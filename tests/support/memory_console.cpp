/*
 * Plays back a script of keys, pauses, breaks and actions, and a printer that fails on demand. The
 * builder calls append to one queue; pollKey and waitKey take from its front, after running the
 * actions due there.
 */
#include "support/memory_console.h"

namespace console {

// A refused line is not kept, so its retry has the same number and uses up the next planned
// failure. Being offline uses up none.
void MemoryPrinter::printLine(std::string_view cp437) {
  ++attempts_;
  auto it = failures_.find(lines_.size());
  if (offline_ || (it != failures_.end() && it->second > 0)) {
    if (!offline_) --it->second;
    ++faults_;
    throw PrinterFault("printer not ready");
  }
  lines_.emplace_back(cp437);
}

MemoryConsole& MemoryConsole::type(std::string_view text) {
  for (char c : text) press(charKey(static_cast<std::uint8_t>(c == '\r' ? kEnter : c)));
  return *this;
}

MemoryConsole& MemoryConsole::press(Key key) {
  script_.push_back({Kind::Key, key, {}});
  return *this;
}

MemoryConsole& MemoryConsole::pause() {
  script_.push_back({Kind::Pause, {}, {}});
  return *this;
}

MemoryConsole& MemoryConsole::ctrlBreak() {
  script_.push_back({Kind::Break, {}, {}});
  return *this;
}

MemoryConsole& MemoryConsole::then(std::function<void()> action) {
  script_.push_back({Kind::Action, {}, std::move(action)});
  return *this;
}

void MemoryConsole::runActions() {
  while (!script_.empty() && script_.front().kind == Kind::Action) {
    // Taken off the queue before it runs, so an action may itself add to the script.
    auto action = std::move(script_.front().action);
    script_.pop_front();
    action();
  }
}

std::optional<Key> MemoryConsole::pollKey() {
  ++polls_;
  runActions();
  if (script_.empty()) throw ScriptExhausted{};
  Item item = script_.front();
  script_.pop_front();
  switch (item.kind) {
    case Kind::Pause:
      return std::nullopt;
    case Kind::Break:
      throw BreakRequested{};
    default:
      return item.key;
  }
}

Key MemoryConsole::waitKey() {
  // Pauses are skipped, since a blocking read just waits through them.
  for (;;) {
    runActions();
    if (script_.empty()) throw ScriptExhausted{};
    Item item = script_.front();
    script_.pop_front();
    if (item.kind == Kind::Break) throw BreakRequested{};
    if (item.kind == Kind::Key) return item.key;
  }
}

}  // namespace console
