/*
 * Plays a script against a GameHost, one command a line, and stops at the first failure. RunScript
 * reads the lines; RunLine looks up the first word in commands_ and calls that command with both
 * the split words and the rest of the line as written. A command answers with a string, empty for
 * success, and prints what it reads to out_. Numbers from the script are checked against fixed
 * bounds before they become frame counts or clock moves. The host must outlive the runner, and
 * must be started before commands that use its scene or input.
 */
#include "app/host/ScenarioRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/host/GameHost.h"
#include "engine/anim/AudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/headless/OffscreenTarget.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "sdk/sim/AdSimControl.h"
#include "ui/WindowMgr.h"

namespace {

// A local static is built on first use, so other files can register commands during their own
// static initialisation, whatever the order. std::less<> allows lookup by string_view without
// making a string.
std::map<std::string, ScenarioRunner::Command, std::less<>>& GlobalCommands() {
  static std::map<std::string, ScenarioRunner::Command, std::less<>> commands;
  return commands;
}

// Returns a view into the caller's text, which must outlive it. Removing '\r' lets scripts with
// Windows line ends work.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Accepts only a word that is a number to its last character: "5x" fails. std::stod also reads
// "inf" and "nan", which the finite check refuses, and throws on overflow such as "1e999". `out`
// can be changed even when the result is false.
bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Bounds of the script grammar, so that no number in a script can overflow a frame count or the clock.
constexpr double kMaxWaitSeconds = 7 * 24 * 3600.0;        // one `wait`: a week of play
constexpr double kMaxDragSeconds = 600.0;                  // one `drag`: ten minutes
constexpr double kMaxDragPixels = 1e6;                     // drag ends, either way from the origin
// That is 12,614,400,000 seconds, about 1.26e13 in milliseconds, far inside the range of int64_t.
constexpr double kMaxClockSeconds = 400.0 * 365 * 86400;   // one `clock` move: four centuries
// Small enough for the int that `drag` counts its steps in.
constexpr double kMaxFrames = 1e8;                         // frames of one `wait` or `drag`
// The line break does not count towards this limit.
constexpr size_t kMaxLineBytes = 64 * 1024;

}  // namespace

// The kind of file is checked before opening, so a device is refused without being opened. Opening
// a pipe waits until some program opens its writing end.
std::string OpenScriptFile(const std::string& path, std::ifstream& in) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return "the script " + path + " does not exist";
  // A pipe is fine (a script fed by another program); a folder or a device is not a script.
  if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_fifo(status))
    return "the script " + path + " is not a file";
  in.open(path, std::ios::binary);
  if (!in) return "cannot read the script " + path;
  return "";
}

// There is no quoting: words split at white space wherever it stands, and runs of it give no empty
// words. Commands whose last argument may hold spaces therefore take it from `rest` instead.
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // A moved-from string has an unspecified value, so it must be cleared before the next word
      // is gathered.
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
  // The order decides who wins: a global command replaces a builtin of the same name, and a later
  // AddCommand replaces either. The global table is copied here, so commands registered after this
  // runner was made do not reach it. A dt that is zero, negative or NaN has become 1/60 above.
  AddBuiltins();
  for (auto& [name, cmd] : GlobalCommands()) commands_.insert_or_assign(name, cmd);
}

ScenarioRunner::~ScenarioRunner() { capture_->Detach(); }

void ScenarioRunner::AddCommand(std::string name, Command command) {
  commands_.insert_or_assign(std::move(name), std::move(command));
}

void ScenarioRunner::RegisterGlobalCommand(std::string name, Command command) {
  GlobalCommands().insert_or_assign(std::move(name), std::move(command));
}

// Callers take null to mean that the path was not found.
eng::Node* ScenarioRunner::Resolve(std::string_view path) const { return host_.scene().FindPath(path); }

// For "expect Root/Title Hello  World" the name is "expect", the words are "Root/Title", "Hello"
// and "World", and `rest` keeps the double space. `rest` points into the caller's line, so a
// command must not keep it after returning.
std::string ScenarioRunner::RunLine(std::string_view raw) {
  std::string_view line = Trim(raw);
  // '#' starts a comment only at the head of a line; further on it is ordinary text, as in a path
  // with "#N".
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
  // Captures `number` by reference, so the message names the line being read at the time of the
  // failure, counted from 1.
  auto fail = [&](const std::string& failure) {
    out_ << scriptName << ":" << number << ": " << failure << std::endl;
    return 1;
  };
  for (;;) {
    // Lines are read a byte at a time up to the limit, so that an endless input without line
    // breaks (a device, a pipe) is refused instead of filling memory.
    line.clear();
    ++number;
    // Tells a blank line from the end of the input. A last line without a line break still runs,
    // while the end straight after a break leaves this false and stops the loop.
    bool any = false;
    for (int ch; (ch = script.get()) != std::char_traits<char>::eof();) {
      any = true;
      if (ch == '\n') break;
      // Tested before the byte is added, so a line of exactly 65536 bytes still passes.
      if (line.size() >= kMaxLineBytes) return fail("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
      line.push_back(static_cast<char>(ch));
    }
    // Must come before the test for the end, or a read error would pass for a script that
    // finished.
    if (script.bad()) return fail("the script could not be read");
    if (!any) break;
    std::string failure = RunLine(line);
    if (!failure.empty()) return fail(failure);
    // Quitting is a normal end: the remaining lines are not run and the result is 0.
    if (host_.quit()) break;
  }
  return 0;
}

// Most builtins work from the Context alone; `log`, `events` and `expect-event` capture `this`
// because their state belongs to the runner. Only wait, tap and drag step frames themselves, so
// the other commands act on the game as the last frame left it.
void ScenarioRunner::AddBuiltins() {
  AddCommand("wait", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    double s = 0;
    if (a.size() != 1 || !ParseDouble(a[0], s) || s < 0) return "wait needs SECONDS (a non-negative number)";
    if (s > kMaxWaitSeconds) return fmt::format("wait: SECONDS must be at most {:g} (a week)", kMaxWaitSeconds);
    // The limit on seconds is not enough when dt is small: 200000 seconds are allowed, but at a dt
    // of 0.001 they would be 2e8 frames.
    if (s / c.runner.dt() > kMaxFrames) return fmt::format("wait: more than {:g} frames of --dt", kMaxFrames);
    // Rounds to the nearest frame: at 1/60, waiting 0.01 seconds runs one frame and 0.005 runs
    // none.
    long frames = std::lround(s / c.runner.dt());
    for (long i = 0; i < frames && !c.host.quit(); ++i) c.host.Step(c.runner.dt());
    return "";
  });
  AddCommand("tap", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    if (a.size() != 1) return "tap needs PATH";
    eng::Node* n = c.runner.Resolve(a[0]);
    if (!n) return "tap " + a[0] + ": missing";
    if (!n->activeInHierarchy()) return "tap " + a[0] + ": inactive";
    // Lays the UI out now, so that the centre taken below reflects changes made since the last
    // layout.
    eng::UiLayout::Run(c.host.scene(),
                       eng::Vec2(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())));
    eng::Vec2 p;
    if (!eng::UiLayout::ScreenCenter(n, p)) return "tap " + a[0] + ": not on a canvas or behind the camera";
    // The far edges are outside: at a width of 540, an x of 539.5 can be tapped and 540 cannot.
    if (p.x < 0 || p.y < 0 || p.x >= eng::Screen::width() || p.y >= eng::Screen::height())
      return "tap " + a[0] + ": off screen at (" + std::to_string(static_cast<int>(p.x)) + "," +
             std::to_string(static_cast<int>(p.y)) + ")";
    // Only the point is handed on, not the node, so something lying over the node's centre can
    // receive the tap instead.
    c.host.uiInput().InjectTap(p);
    c.host.Step(c.runner.dt());  // the tap is handled in the next frame
    return "";
  });
  AddCommand("drag", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    double v[5];
    if (a.size() != 5) return "drag needs X1 Y1 X2 Y2 SECS";
    for (int i = 0; i < 5; ++i)
      if (!ParseDouble(a[static_cast<size_t>(i)], v[i])) return "drag needs X1 Y1 X2 Y2 SECS (numbers)";
    if (v[4] < 0 || v[4] > kMaxDragSeconds) return fmt::format("drag: SECS must be from 0 to {:g}", kMaxDragSeconds);
    for (int i = 0; i < 4; ++i)
      if (std::abs(v[i]) > kMaxDragPixels) return fmt::format("drag: X and Y must be within ±{:g} pixels", kMaxDragPixels);
    if (v[4] / c.runner.dt() > kMaxFrames) return fmt::format("drag: more than {:g} frames of --dt", kMaxFrames);
    // At least one step, so that a drag of 0 seconds still moves. The bound on frames keeps the
    // conversion to int in range.
    int steps = std::max(1, static_cast<int>(std::lround(v[4] / c.runner.dt())));
    c.host.uiInput().InjectDrag(eng::Vec2(static_cast<float>(v[0]), static_cast<float>(v[1])),
                                eng::Vec2(static_cast<float>(v[2]), static_cast<float>(v[3])), steps);
    // Two frames more than the steps run before the next command: half a second at 1/60 is 30
    // steps and 32 frames.
    for (int i = 0; i < steps + 2 && !c.host.quit(); ++i) c.host.Step(c.runner.dt());
    return "";
  });
  AddCommand("text", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    if (a.size() != 1) return "text needs PATH";
    eng::Node* n = c.runner.Resolve(a[0]);
    if (!n) return "text " + a[0] + ": missing";
    auto* t = n->GetComponent<eng::Text>();
    if (!t) return "text " + a[0] + ": no Text on it";
    c.out << a[0] << " = " << t->text() << std::endl;
    return "";
  });
  AddCommand("expect", [](Context& c, const std::vector<std::string>& a, std::string_view rest) -> std::string {
    if (a.empty()) return "expect needs PATH TEXT";
    // Taken from `rest` so that spaces inside the expected text survive. `rest` begins with the
    // first word, so cutting its length leaves the text: "Root/Title Hello  World" loses 10
    // characters and is trimmed to "Hello  World". With PATH alone the text is expected to be
    // empty.
    std::string want(Trim(rest.substr(a[0].size())));
    eng::Node* n = c.runner.Resolve(a[0]);
    if (!n) return "expect " + a[0] + ": missing (expected \"" + want + "\")";
    auto* t = n->GetComponent<eng::Text>();
    if (!t) return "expect " + a[0] + ": no Text on it";
    if (t->text() != want) return "expect " + a[0] + ": expected \"" + want + "\", got \"" + t->text() + "\"";
    return "";
  });
  AddCommand("screenshot", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    if (a.size() != 1) return "screenshot needs FILE";
    // Drawn at the current screen size from the scene as it stands; no frame is run for the
    // picture.
    eng::OffscreenTarget target(eng::Screen::width(), eng::Screen::height());
    if (!target.ok()) return "screenshot: no off-screen surface";
    target.Render(c.host.scene());
    if (!target.SavePng(a[0])) return "screenshot: cannot write " + a[0];
    return "";
  });
  AddCommand("open", [](Context&, const std::vector<std::string>& a, std::string_view) -> std::string {
    if (a.size() != 1) return "open needs WINDOW (a window class name)";
    WindowMgr::Instance()->OpenWindow(a[0]);
    // Success is judged by whether the window is open right after the call, with no frame in
    // between.
    return WindowMgr::Instance()->IsOpen(a[0]) ? "" : "open " + a[0] + ": the window did not open";
  });
  AddCommand("windows", [](Context& c, const std::vector<std::string>&, std::string_view) -> std::string {
    c.out << "windows =";
    for (auto& n : WindowMgr::Instance()->openList) c.out << " " << n;
    c.out << std::endl;
    return "";
  });
  AddCommand("expect-windows", [](Context&, const std::vector<std::string>& a, std::string_view) -> std::string {
    const auto& open = WindowMgr::Instance()->openList;
    // The whole list is compared, so order and repeats count: with A then B open, "expect-windows
    // B A" fails. No arguments means that no window may be open.
    if (open == a) return "";
    std::string got, want;
    for (auto& n : open) got += (got.empty() ? "" : " ") + n;
    for (auto& n : a) want += (want.empty() ? "" : " ") + n;
    return "expect-windows: expected \"" + want + "\", got \"" + got + "\"";
  });
  // Only reports, so a missing node is printed and the script goes on; expect-active treats it as
  // a failure.
  AddCommand("active", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    if (a.size() != 1) return "active needs PATH";
    eng::Node* n = c.runner.Resolve(a[0]);
    if (!n)
      c.out << a[0] << " missing" << std::endl;
    else
      c.out << a[0] << " active=" << (n->activeInHierarchy() ? "true" : "false") << std::endl;
    return "";
  });
  AddCommand("expect-active", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    if (a.size() != 2 || (a[1] != "true" && a[1] != "false")) return "expect-active needs PATH true|false";
    eng::Node* n = c.runner.Resolve(a[0]);
    if (!n) return "expect-active " + a[0] + ": missing";
    bool active = n->activeInHierarchy();
    if (active != (a[1] == "true"))
      return "expect-active " + a[0] + ": expected " + a[1] + ", got " + (active ? "true" : "false");
    return "";
  });
  AddCommand("pref", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    if (a.size() != 1) return "pref needs KEY";
    auto& store = eng::Prefs::Store();
    auto type = store.TypeOf(a[0]);
    // A missing key is printed, not treated as a failure.
    if (!type) {
      c.out << a[0] << " missing" << std::endl;
      return "";
    }
    c.out << a[0] << " = ";
    switch (*type) {
      case eng::PrefType::Int: c.out << store.GetInt(a[0], 0); break;
      case eng::PrefType::Float: {
        std::ostringstream ss;
        // Nine significant digits are enough to tell any two floats apart, so 0.1 stored as a
        // float prints as 0.100000001. The separate stream keeps this precision from sticking to
        // c.out.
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
  // What the mixer played over the last SECONDS of game time (needs --audio-out).
  auto level = [](double seconds, eng::AudioBackend::Level& out) -> std::string {
    // The window is measured in unscaled game time and ends at the present. The commands below
    // capture this helper by value, since the local is gone once AddBuiltins returns.
    double now = eng::Time::unscaledTime();
    if (!eng::AudioBackend::Get().RecordedLevel(now - seconds, now, out))
      return "no sound is recorded (run with --audio-out FILE)";
    return "";
  };
  AddCommand("audio", [level](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    double s = 0;
    if (a.size() != 1 || !ParseDouble(a[0], s) || s <= 0) return "audio needs SECONDS";
    eng::AudioBackend::Level l;
    if (std::string err = level(s, l); !err.empty()) return err;
    c.out << "audio peak " << l.peak << " rms " << l.rms << " over " << l.seconds << " s" << std::endl;
    return "";
  });
  AddCommand("expect-audio", [level](Context&, const std::vector<std::string>& a, std::string_view) -> std::string {
    double s = 0;
    if (a.size() != 2 || (a[0] != "sound" && a[0] != "silence") || !ParseDouble(a[1], s) || s <= 0)
      return "expect-audio needs sound|silence SECONDS";
    eng::AudioBackend::Level l;
    if (std::string err = level(s, l); !err.empty()) return err;
    // Without this check, "silence" would pass on a stretch where nothing was recorded.
    if (l.seconds <= 0) return "expect-audio: nothing recorded in the last " + a[1] + " s";
    // Sound: something above -40 dBFS; silence: nothing above the last bit of 16-bit samples.
    bool loud = l.peak > 0.01f, quiet = l.peak < 1.f / 32768.f * 1.5f;
    // The two limits leave a gap on purpose: a peak of 0.001 is neither loud nor quiet and fails
    // both forms.
    if (a[0] == "sound" && !loud)
      return "expect-audio: silence in the last " + a[1] + " s (peak " + std::to_string(l.peak) + ")";
    if (a[0] == "silence" && !quiet)
      return "expect-audio: sound in the last " + a[1] + " s (peak " + std::to_string(l.peak) + ")";
    return "";
  });
  // Moves only the UTC clock and runs no frame. SECONDS may be negative, and fractions are rounded
  // to whole milliseconds, so 0.0004 moves nothing.
  AddCommand("clock", [](Context& c, const std::vector<std::string>& a, std::string_view) -> std::string {
    double s = 0;
    if (a.size() != 1 || !ParseDouble(a[0], s)) return "clock needs SECONDS";
    if (std::abs(s) > kMaxClockSeconds) return fmt::format("clock: SECONDS must be within ±{:g}", kMaxClockSeconds);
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
  // The forms are matched by word count as well as by name, so "ads on now" gets the usage
  // message. Each form makes one AdSimControl call, whose error text becomes the failure.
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
      SimShowOutcome outcome = a[0] == "watch"  ? SimShowOutcome::Watch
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
    // Lines left over from expect-event were taken earlier, so they are printed ahead of the new
    // ones and then dropped, which keeps the order and prints none twice.
    for (auto& line : pendingEvents_) c.out << line << std::endl;
    pendingEvents_.clear();
    for (auto& line : AdSimControl::TakeEventLines()) c.out << line << std::endl;
    return "";
  });
  // Assertions beyond the basic set, so that scenarios can check what they read.
  AddCommand("expect-pref", [](Context&, const std::vector<std::string>& a, std::string_view rest) -> std::string {
    if (a.empty()) return "expect-pref needs KEY VALUE";
    // The value is compared as text in the form `pref` prints, so a float stored as 0.1 must be
    // written 0.100000001. An absent key reads as "missing", which lets a script check that a key
    // is not there.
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
    // Taking lines removes them from their source, so they are kept here for later commands to
    // match or print.
    for (auto& line : AdSimControl::TakeEventLines()) pendingEvents_.push_back(line);
    for (auto it = pendingEvents_.begin(); it != pendingEvents_.end(); ++it) {
      if (it->find(rest) != std::string::npos) {
        // Drops the match and everything before it, so successive calls check order: with A, B and
        // C pending, matching B leaves only C and a later search for A fails. When nothing
        // matches, all lines stay.
        pendingEvents_.erase(pendingEvents_.begin(), it + 1);
        return "";
      }
    }
    return "expect-event: no event line containing \"" + std::string(rest) + "\"";
  });
  // Runs a command and prints its failure instead of stopping the script (tours over broken content).
  AddCommand("try", [](Context& c, const std::vector<std::string>& a, std::string_view rest) -> std::string {
    if (a.empty()) return "try needs COMMAND ...";
    // RunLine is called from inside a command here; refusing a nested try stops one long line of
    // "try try ..." from recursing thousands of levels deep.
    if (a[0] == "try") return "try: COMMAND must not be try";
    // The failure is printed and success returned, so the script goes on. If the inner command
    // quits the host, RunScript still stops after this line.
    if (std::string failure = c.runner.RunLine(rest); !failure.empty()) c.out << "try: " << failure << std::endl;
    return "";
  });
  AddCommand("quit", [](Context& c, const std::vector<std::string>&, std::string_view) -> std::string {
    c.host.Quit();
    return "";
  });
}
