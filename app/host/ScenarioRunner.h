#pragma once
// The scenario runner: drives the real game, with no window, from a script of one command a line.
// Commands are looked up in a table so that other parts of the game can add their own (ads, events).
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameHost;

namespace eng {
class LogCapture;
class Node;
}  // namespace eng

class ScenarioRunner {
 public:
  struct Context {
    ScenarioRunner& runner;
    GameHost& host;
    std::ostream& out;
  };
  // Returns an empty string on success, else the one-line failure message.
  using Command = std::function<std::string(Context&, const std::vector<std::string>& args, std::string_view rest)>;

  ScenarioRunner(GameHost& host, std::ostream& out, float dt);
  ~ScenarioRunner();

  void AddCommand(std::string name, Command command);
  // Commands that other modules add at start (ads control and the like).
  static void RegisterGlobalCommand(std::string name, Command command);

  // Runs a whole script; returns the process exit code (0 ok, 1 on the first failing command).
  int RunScript(std::istream& script, const std::string& scriptName);
  // Runs one line (comments and blank lines are fine); returns the failure message or "".
  std::string RunLine(std::string_view line);

  // Resolves a scenario PATH: first segment is any node found depth first from the scene roots,
  // the rest a child path; "#N" picks the N-th child.
  eng::Node* Resolve(std::string_view path) const;
  float dt() const { return dt_; }
  GameHost& host() { return host_; }

 private:
  void AddBuiltins();
  GameHost& host_;
  std::ostream& out_;
  float dt_;
  std::map<std::string, Command, std::less<>> commands_;
  std::shared_ptr<eng::LogCapture> capture_;
  // Event lines read by expect-event and not yet matched or printed.
  std::vector<std::string> pendingEvents_;
};

// Opens a script file for RunScript; returns the one-line reason when `path` is not a readable
// regular file or pipe (a folder, a device such as /dev/zero, a missing file), else "".
std::string OpenScriptFile(const std::string& path, std::ifstream& in);

// Splits on white space.
std::vector<std::string> SplitWords(std::string_view line);
