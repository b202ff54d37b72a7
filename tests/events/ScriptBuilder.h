// Test helpers: command lists from (code, indent, text, parameters) rows, and a host that
// records what the interpreters ask of it.
#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "player/data/LD_EventScript.h"
#include "player/events/LGD_Scripter.h"

namespace qav::test {

// Builds command lists for interpreter tests and answers what the interpreters ask. Script copies
// rows into a list as given, with no end line added, and Comments makes filler of a chosen length.
// The host registers itself on construction, answers from fields and maps that the test fills in,
// and records common event calls, asked pages and ended events for checking afterwards.
struct Row {
  // Not explicit, so that a row can be written as {0} or {12410, 1} with the rest left at its
  // defaults.
  Row(int32_t c, int32_t i = 0, std::string t = {}, std::vector<int32_t> p = {})
      : code(c), indent(i), text(std::move(t)), params(std::move(p)) {}
  int32_t code;
  int32_t indent;
  std::string text;
  std::vector<int32_t> params;
};

inline TLcfEventScriptList Script(std::initializer_list<Row> rows) {
  TLcfEventScriptList list;
  for (const Row& r : rows) list.lines.push_back({r.code, r.indent, r.text, r.params});
  return list;
}

// `n` comment lines, then the end line.
inline TLcfEventScriptList Comments(int n) {
  TLcfEventScriptList list;
  for (int i = 0; i < n; ++i) list.lines.push_back({12410, 0, "", {}});
  list.lines.push_back({0, 0, "", {}});
  return list;
}

// A whole host whose message and field parts are its own answers.
class TestHost : public TScripterHost, public TMessageHost, public TFieldHost {
public:
  TestHost() {
    SetMessages(this);
    SetField(this);
    SetScripterHost(this);
  }
  // Clears the slot rather than restoring an earlier host, so the lifetimes of two hosts should
  // not overlap.
  ~TestHost() override { SetScripterHost(nullptr); }

  bool Showing() override { return messageShowing; }
  bool Blocking() override { return messageShowing; }
  void MapEventListEnded(int32_t id) override { ended.push_back(id); }
  bool StartDueEvents(TLcfgScripter& s) override {
    const bool any = !due.empty();
    // Later entries are pushed on top of earlier ones; id 0 stands for a common event, which is
    // not marked as started.
    for (auto& [id, list] : due) s.PushCall(list, id).started = id != 0;
    // Without this the same lists would start again on the next call.
    due.clear();
    return any;
  }
  bool OnField() override { return onField; }
  bool MapEventActive(int32_t id) override { return id != inactiveEvent; }
  const TLcfEventScriptList* MapEventPage(int32_t id, int32_t page) override {
    // Recorded before the lookup, so asks for a missing page count too.
    pageAsks.push_back({id, page});
    auto it = pages.find({id, page});
    return it == pages.end() ? nullptr : &it->second;
  }
  const TLcfEventScriptList* CommonEventList(int32_t id) override {
    ++commonCalls;
    auto it = commons.find(id);
    return it == commons.end() ? nullptr : &it->second;
  }
  // A variable not set yet is created with 0.
  int32_t Variable(int32_t id) override { return variables[id]; }
  void SetVariable(int32_t id, int32_t v) override { variables[id] = v; }
  bool DecisionPressed() override { return decision; }

  bool messageShowing = false;
  bool onField = true;
  bool decision = false;
  int32_t inactiveEvent = -1;
  int commonCalls = 0;
  std::vector<int32_t> ended;
  std::vector<std::pair<int32_t, TLcfEventScriptList>> due;
  std::vector<std::pair<int32_t, int32_t>> pageAsks;
  std::map<std::pair<int32_t, int32_t>, TLcfEventScriptList> pages;
  std::map<int32_t, TLcfEventScriptList> commons;
  std::map<int32_t, int32_t> variables;
};

}  // namespace qav::test
