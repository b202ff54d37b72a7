// TLcfMessagePool: the queue of message lines the program itself produces; the
// interpreters move them into the message window. An empty entry is a page break.
#pragma once
#include <deque>
#include <string>

namespace qav {

class TLcfMessagePool {
public:
  void Push(std::string line) { lines_.push_back(std::move(line)); }
  // The oldest line; empty when the pool is empty.
  std::string Pop() {
    if (lines_.empty()) return {};
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
  }
  const std::string& Front() const { return lines_.front(); }
  int Count() const { return static_cast<int>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }
  void Clear() { lines_.clear(); }

private:
  std::deque<std::string> lines_;
};

}  // namespace qav
