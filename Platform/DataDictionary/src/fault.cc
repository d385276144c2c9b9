/*
 * Holds the fault-injection rules and per-operation call counters that FaultCheckSlow consults
 * once g_fault_armed is set. The qvddapi functions add rules, clear them and read the counters.
 * Each checked call counts itself under its operation and under "*", and then the first matching
 * rule, in the order the rules were added, gives the status.
 */
#include "fault.h"

#include <map>
#include <string>
#include <vector>

#include "dictionary.h"
#include "qvddapi/qvddfault.h"

namespace qvdd {

int g_fault_armed = 0;

namespace {

struct Rule {
  std::string op;           // "*": any operation
  std::string object_name;  // empty: by call number
  std::uint32_t nth = 0;    // 0: every call
  std::uint32_t count = 1;
  DDStatus status = 0;
};

struct FaultState {
  std::vector<Rule> rules;
  std::map<std::string, std::uint32_t> calls;
  std::uint32_t fired = 0;
};

FaultState& State() {
  static FaultState state;
  return state;
}

bool NameMatches(const Rule& r, DDHandle target, const char* new_name) {
  // A rule by name matches the name of the object being created, or the current name of the live
  // target object.
  if (new_name && r.object_name == new_name) return true;
  Store& s = Current().store;
  return target != qvddapi::kDDNoHandle && s.Alive(target) && s.Get(target).name == r.object_name;
}

}  // namespace

DDStatus FaultCheckSlow(const char* op, DDHandle target, const char* new_name) {
  FaultState& st = State();
  // Counters rise on every checked call, whether or not a rule then hits.
  std::uint32_t n = ++st.calls[op];
  std::uint32_t n_any = ++st.calls["*"];
  for (const Rule& r : st.rules) {
    if (r.op != "*" && r.op != op) continue;
    bool hit;
    if (!r.object_name.empty())
      hit = NameMatches(r, target, new_name);
    else if (r.nth == 0)
      hit = true;
    else {
      std::uint32_t k = r.op == "*" ? n_any : n;
      // The k >= nth test comes first so the unsigned subtraction cannot wrap. For example, nth=3
      // and count=2 hit calls 3 and 4: k=5 gives 5-3=2, which is not below 2.
      hit = k >= r.nth && k - r.nth < r.count;
    }
    if (hit) {
      ++st.fired;
      return r.status;
    }
  }
  return 0;
}

}  // namespace qvdd

namespace qvddapi {

void QvDDFaultInject(const char* op, std::uint32_t nth, DDStatus status, std::uint32_t count) {
  auto& st = qvdd::State();
  // Counters restart, so nth counts calls from this rule on. Rules by name leave the counters
  // alone.
  st.calls.clear();
  st.rules.push_back({op ? op : "*", "", nth, count, status});
  qvdd::g_fault_armed = 1;
}

void QvDDFaultInjectByName(const char* op, const char* object_name, DDStatus status) {
  if (!object_name || !*object_name) return;
  auto& st = qvdd::State();
  st.rules.push_back({op ? op : "*", object_name, 0, 1, status});
  qvdd::g_fault_armed = 1;
}

void QvDDFaultClear() {
  auto& st = qvdd::State();
  st.rules.clear();
  st.calls.clear();
  st.fired = 0;
  qvdd::g_fault_armed = 0;
}

std::uint32_t QvDDFaultCalls(const char* op) {
  auto& calls = qvdd::State().calls;
  auto it = calls.find(op ? op : "*");
  return it == calls.end() ? 0 : it->second;
}

std::uint32_t QvDDFaultsFired() { return qvdd::State().fired; }

}  // namespace qvddapi
