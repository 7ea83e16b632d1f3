#include "app/host/ScenarioRunner.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/host/GameHost.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "sdk/sim/AdSimControl.h"

namespace {

std::map<std::string, ScenarioRunner::Command, std::less<>>& GlobalCommands() {
  static std::map<std::string, ScenarioRunner::Command, std::less<>> commands;
  return commands;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!cur.empty()) words.push_back(std::move(cur)), cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) words.push_back(std::move(cur));
  return words;
}

ScenarioRunner::ScenarioRunner(GameHost& host, std::ostream& out, float dt)
    : host_(host), out_(out), dt_(dt > 0.f ? dt : 1.f / 60.f), capture_(eng::LogCapture::Attach()) {
  AddBuiltins();
  for (auto& [name, cmd] : GlobalCommands()) commands_.insert_or_assign(name, cmd);
}

ScenarioRunner::~ScenarioRunner() { capture_->Detach(); }

void ScenarioRunner::AddCommand(std::string name, Command command) { commands_.insert_or_assign(std::move(name), std::move(command)); }

void ScenarioRunner::RegisterGlobalCommand(std::string name, Command command) {
  GlobalCommands().insert_or_assign(std::move(name), std::move(command));
}

eng::Node* ScenarioRunner::Resolve(std::string_view path) const { return host_.scene().FindPath(path); }

std::string ScenarioRunner::RunLine(std::string_view raw) {
  std::string_view line = Trim(raw);
  if (line.empty() || line.front() == '#') return "";
  size_t sp = line.find_first_of(" \t");
  std::string_view name = line.substr(0, sp);
  std::string_view rest = sp == std::string_view::npos ? std::string_view() : Trim(line.substr(sp + 1));
  auto it = commands_.find(name);
  if (it == commands_.end()) return "unknown command: " + std::string(name);
  Context ctx{*this, host_, out_};
  return it->second(ctx, SplitWords(rest), rest);
}

int ScenarioRunner::RunScript(std::istream& script, const std::string& scriptName) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    std::string failure = RunLine(line);
    if (!failure.empty()) {
      out_ << scriptName << ":" << number << ": " << failure << std::endl;
      return 1;
    }
    if (host_.quit()) break;
  }
  return 0;
}

void ScenarioRunner::AddBuiltins() {
  AddCommand("wait", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    double s = 0;
    if (a.size() != 1 || !ParseDouble(a[0], s) || s < 0) return "wait needs SECONDS (a non-negative number)";
    long frames = std::lround(s / c.runner.dt());
    for (long i = 0; i < frames && !c.host.quit(); ++i) c.host.Step(c.runner.dt());
    return "";
  });
  AddCommand("active", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    if (a.size() != 1) return "active needs PATH";
    eng::Node* n = c.runner.Resolve(a[0]);
    if (!n)
      c.out << a[0] << " missing" << std::endl;
    else
      c.out << a[0] << " active=" << (n->activeInHierarchy() ? "true" : "false") << std::endl;
    return "";
  });
  AddCommand("pref", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    if (a.size() != 1) return "pref needs KEY";
    auto& store = eng::Prefs::Store();
    auto type = store.TypeOf(a[0]);
    if (!type) {
      c.out << a[0] << " missing" << std::endl;
      return "";
    }
    c.out << a[0] << " = ";
    switch (*type) {
      case eng::PrefType::Int: c.out << store.GetInt(a[0], 0); break;
      case eng::PrefType::Float: {
        std::ostringstream ss;
        ss.precision(9);
        ss << store.GetFloat(a[0], 0.f);
        c.out << ss.str();
        break;
      }
      case eng::PrefType::String: c.out << store.GetString(a[0], ""); break;
    }
    c.out << std::endl;
    return "";
  });
  AddCommand("clock", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    double s = 0;
    if (a.size() != 1 || !ParseDouble(a[0], s)) return "clock needs SECONDS";
    eng::ManualClock* m = c.host.manualClock();
    if (!m) return "clock: the UTC clock is not under the runner's control";
    m->AdvanceMilliseconds(static_cast<int64_t>(std::llround(s * 1000.0)));
    return "";
  });
  AddCommand("focus", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    if (a.size() != 1 || (a[0] != "lost" && a[0] != "gained")) return "focus needs lost|gained";
    c.host.SetFocus(a[0] == "gained");
    return "";
  });
  AddCommand("log", [this](Context& c, const std::vector<std::string>&, std::string_view) -> std::string {
    for (auto& l : capture_->TakeNew()) c.out << "[" << eng::LogLevelName(l.level) << "] " << l.text << std::endl;
    return "";
  });
  AddCommand("ads", [](Context&, const std::vector<std::string>& a, std::string_view) -> std::string {
    std::string err;
    bool ok = false;
    if (a.size() == 1 && (a[0] == "on" || a[0] == "off")) {
      ok = AdSimControl::SetAvailable(a[0] == "on", &err);
    } else if (a.size() == 2 && a[0] == "fill") {
      double rate = 0;
      if (!ParseDouble(a[1], rate) || rate < 0 || rate > 1) return "ads fill needs RATE from 0 to 1";
      ok = AdSimControl::SetFillRate(rate, &err);
    } else if (a.size() == 1 && (a[0] == "watch" || a[0] == "skip" || a[0] == "fail")) {
      SimShowOutcome outcome = a[0] == "watch" ? SimShowOutcome::Watch
                               : a[0] == "skip" ? SimShowOutcome::Skip
                                                : SimShowOutcome::Fail;
      ok = AdSimControl::SetNextShowOutcome(outcome, &err);
    } else if (a.size() == 1 && a[0] == "close") {
      ok = AdSimControl::PressClose(&err);
    } else {
      return "ads needs on|off, fill RATE, watch, skip, fail or close";
    }
    return ok ? "" : "ads: " + err;
  });
  AddCommand("events", [this](Context& c, const std::vector<std::string>&, std::string_view) -> std::string {
    for (auto& line : pendingEvents_) c.out << line << std::endl;
    pendingEvents_.clear();
    for (auto& line : AdSimControl::TakeEventLines()) c.out << line << std::endl;
    return "";
  });
  // Assertions beyond the basic set, so that scenarios can check what they read.
  AddCommand("expect-pref", [](Context&, const std::vector<std::string>& a, std::string_view rest) -> std::string {
    if (a.empty()) return "expect-pref needs KEY VALUE";
    std::string want = std::string(Trim(rest.substr(a[0].size())));
    auto& store = eng::Prefs::Store();
    auto type = store.TypeOf(a[0]);
    std::string got;
    if (!type) {
      got = "missing";
    } else if (*type == eng::PrefType::Int) {
      got = std::to_string(store.GetInt(a[0], 0));
    } else if (*type == eng::PrefType::Float) {
      std::ostringstream ss;
      ss.precision(9);
      ss << store.GetFloat(a[0], 0.f);
      got = ss.str();
    } else {
      got = store.GetString(a[0], "");
    }
    if (got != want) return "expect-pref " + a[0] + ": expected \"" + want + "\", got \"" + got + "\"";
    return "";
  });
  AddCommand("expect-event", [this](Context&, const std::vector<std::string>&, std::string_view rest) -> std::string {
    if (rest.empty()) return "expect-event needs TEXT";
    for (auto& line : AdSimControl::TakeEventLines()) pendingEvents_.push_back(line);
    for (auto it = pendingEvents_.begin(); it != pendingEvents_.end(); ++it) {
      if (it->find(rest) != std::string::npos) {
        pendingEvents_.erase(pendingEvents_.begin(), it + 1);
        return "";
      }
    }
    return "expect-event: no event line containing \"" + std::string(rest) + "\"";
  });
  AddCommand("quit", [](Context& c, const std::vector<std::string>&, std::string_view) -> std::string {
    c.host.Quit();
    return "";
  });
}
