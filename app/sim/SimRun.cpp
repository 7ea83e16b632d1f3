/*
 * Turns recorded play-throughs into one JSON document and reads a single run back, so that a run
 * can pass between processes or be drawn long after it was played. Writer and reader are two
 * halves of one format: the key names in RunJson and SpanJson must match those in SimRunFromJson
 * and SpanFrom. The structs mark "did not happen" with -1, which becomes null in the file for
 * opening times and spans and turns into -1 again on reading.
 */
#include "app/sim/SimRun.h"

#include <cstdio>
#include <nlohmann/json.hpp>

using nlohmann::json;

// Fractions of a second are cut off and hours are not wrapped into days: 3723.9 gives 3723, then 1
// hour, 62 % 60 = 2 minutes and 3 seconds.
std::string SimClock(double s) {
  int t = static_cast<int>(s);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%dh %02dm %02ds", t / 3600, t / 60 % 60, t % 60);
  return buf;
}

namespace {

json SpanJson(const SimSpan& s) {
  json j = {{"seconds", s.seconds}};
  j["from"] = s.from < 0 ? json(nullptr) : json(s.from);
  return j;
}

json RunJson(const SimRun& r) {
  json samples = json::array();
  // The two floor counts become a two-element array, world 1 first; the reader takes them by
  // position.
  for (const SimSample& s : r.samples)
    samples.push_back({{"t", s.t},
                       {"money", s.money},
                       {"income", s.income},
                       {"diamonds", s.diamonds},
                       {"world", s.world},
                       {"floors", {s.floors1, s.floors2}}});
  json events = json::array();
  for (const SimEvent& e : r.events) {
    // Fields at their default are left out to keep the list short. Floor 0 is a real floor, so its
    // test is >= 0, not "non-zero".
    json j = {{"t", e.t}, {"kind", e.kind}};
    if (e.world) j["world"] = e.world;
    if (e.floor >= 0) j["floor"] = e.floor;
    if (e.level) j["level"] = e.level;
    if (e.price) j["price"] = e.price;
    if (!e.what.empty()) j["what"] = e.what;
    events.push_back(std::move(j));
  }
  json unlocks = json::object();
  // Keys are world numbers, not indices: openedAt[0] is written under "1".
  for (size_t w = 0; w < r.openedAt.size(); ++w) {
    json list = json::array();
    for (double t : r.openedAt[w]) list.push_back(t < 0 ? json(nullptr) : json(t));
    unlocks[std::to_string(w + 1)] = std::move(list);
  }
  return {{"bot", r.bot},
          {"ads", r.ads},
          {"seed", r.seed},
          {"hours", r.hours},
          {"dt", r.dt},
          {"unlocks", std::move(unlocks)},
          {"longest_wait", SpanJson(r.longestWait)},
          {"longest_purchase_gap", SpanJson(r.longestGap)},
          {"purchases", r.purchases},
          {"resets", r.resets},
          {"wall_seconds", r.wallSeconds},
          {"samples", std::move(samples)},
          {"events", std::move(events)}};
}

SimSpan SpanFrom(const json& j) {
  SimSpan s;
  s.seconds = j.at("seconds").get<double>();
  s.from = j.at("from").is_null() ? -1.0 : j.at("from").get<double>();
  return s;
}

}  // namespace

std::string SimRunsToJson(const std::vector<SimRun>& runs) {
  json list = json::array();
  for (const SimRun& r : runs) list.push_back(RunJson(r));
  return json{{"runs", std::move(list)}}.dump(1) + "\n";
}

// Accepts either a bare run object or a whole document whose list holds exactly one run. Required
// keys are read with at(), which throws when one is missing, and the catch below turns that into
// false. Fields are assigned as they are read, so after a failure r may be partly filled.
bool SimRunFromJson(const std::string& text, SimRun& r, std::string* error) {
  try {
    json j = json::parse(text);
    if (j.contains("runs")) {
      if (j["runs"].size() != 1) throw std::runtime_error("expected one run, found " + std::to_string(j["runs"].size()));
      j = j["runs"][0];
    }
    r.bot = j.at("bot").get<std::string>();
    r.ads = j.at("ads").get<bool>();
    r.seed = j.at("seed").get<uint64_t>();
    r.hours = j.at("hours").get<double>();
    r.dt = j.at("dt").get<double>();
    for (size_t w = 0; w < r.openedAt.size(); ++w) {
      const json& list = j.at("unlocks").at(std::to_string(w + 1));
      // Bounded by both lengths: a shorter list leaves the remaining floors as they were, -1 in a
      // fresh SimRun.
      for (size_t f = 0; f < r.openedAt[w].size() && f < list.size(); ++f)
        r.openedAt[w][f] = list[f].is_null() ? -1.0 : list[f].get<double>();
    }
    r.longestWait = SpanFrom(j.at("longest_wait"));
    r.longestGap = SpanFrom(j.at("longest_purchase_gap"));
    r.purchases = j.at("purchases").get<int>();
    r.resets = j.at("resets").get<int>();
    r.wallSeconds = j.at("wall_seconds").get<double>();
    r.samples.clear();
    for (const json& s : j.at("samples")) {
      SimSample x;
      x.t = s.at("t").get<double>();
      x.money = s.at("money").get<double>();
      x.income = s.at("income").get<double>();
      x.diamonds = s.at("diamonds").get<double>();
      x.world = s.at("world").get<int>();
      x.floors1 = s.at("floors").at(0).get<int>();
      x.floors2 = s.at("floors").at(1).get<int>();
      r.samples.push_back(x);
    }
    r.events.clear();
    for (const json& e : j.at("events")) {
      SimEvent x;
      x.t = e.at("t").get<double>();
      x.kind = e.at("kind").get<std::string>();
      // These defaults must equal the values RunJson leaves out.
      x.world = e.value("world", 0);
      x.floor = e.value("floor", -1);
      x.level = e.value("level", 0);
      x.price = e.value("price", 0.0);
      x.what = e.value("what", std::string());
      r.events.push_back(std::move(x));
    }
  } catch (const std::exception& ex) {
    if (error) *error = ex.what();
    return false;
  }
  return true;
}
