#pragma once
// Export and import of the whole saved game (the file format is base/SaveFile.h). An import checks
// everything first — format, version, checksum, every key against the key index with its type and
// range, record indexes against the loaded tables — and only then backs up the current store and
// replaces it in one transaction. A bad file changes nothing and says exactly what is wrong.
#include <string>

#include "base/SaveKeyIndex.h"

namespace SaveTools {

struct Result {
  int exitCode = 0;     // 0 done, 2 the file is bad (nothing changed), 1 the machine failed us
  std::string message;  // one line per problem
  std::string path;     // the file written or read
  bool ok() const { return exitCode == 0; }
};

// Writes every key of the current store to `path` (replaced whole, never half-written).
Result Export(const std::string& path);
// Checks the file at `path` and, when sound, backs up the current store and replaces it. The game
// must not be running on the store (the command line); in play use ImportInGame.
Result Import(const std::string& path);
// Only checks the file at `path` as Import would; changes nothing.
Result Check(const std::string& path);
// The same while the game runs: the world is stopped before and started again after the store is
// replaced, so that every manager reads the imported save and none writes its old state over it.
Result ImportInGame(const std::string& path);

// The rule for record indexes of the loaded tables (which are loaded now when they are not yet).
SaveKeyIndex::RecordRule TableRecords();

// The name export uses inside the save folder: floorguard-save-YYYYMMDD-HHMMSS.json (UTC now).
std::string ExportFileName();

// Fills the screens' link: export into and import from `saveDir`.
void LinkScreens(const std::string& saveDir);

}  // namespace SaveTools
