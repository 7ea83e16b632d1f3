#pragma once
// The screens' way to the save tools (export and import of the whole saved game), which sit in the
// world lifecycle above them: filled in by the lifecycle at start-up. Unfilled (screen tests
// without the lifecycle), a call reports that the tools are not available.
#include <functional>
#include <string>

namespace SaveToolsLink {

struct Outcome {
  bool ok = false;
  std::string message;  // what happened, for the player: the file written, or exactly what is wrong
  std::string path;     // the file written or read
};

struct Hooks {
  // Writes the saved game to a new file in the save folder.
  std::function<Outcome()> exportSave;
  // Reads the named file of the save folder, checks it, backs up the current save and replaces it;
  // a bad file changes nothing.
  std::function<Outcome(const std::string& fileName)> importSave;
  // Only checks the named file, as an import would; changes nothing.
  std::function<Outcome(const std::string& fileName)> checkSave;
};
Hooks& hooks();

Outcome ExportSave();
Outcome ImportSave(const std::string& fileName);
Outcome CheckSave(const std::string& fileName);

}  // namespace SaveToolsLink
