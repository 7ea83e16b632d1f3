/*
 * Moves the whole saved game between the preference store and a file, from the command line or
 * from the screens. Import, Check and ImportInGame share Load, which reads, parses and validates
 * before anything is changed; the two imports then go through Replace, which backs up and swaps
 * the store. ImportInGame also stops the world around the swap and restarts it. Failures come back
 * as a Result, with the exit code telling a bad file (2) from a failed operation (1).
 */
#include "flow/SaveTools.h"

#include <fmt/format.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "base/CurrentWorld.h"
#include "base/GameSettings.h"
#include "base/GameVersion.h"
#include "base/SaveFile.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/prefs/Backup.h"
#include "engine/prefs/RetryingPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/time/Clock.h"
#include "flow/LevelMgr.h"
#include "refdata/RefAchievement.h"
#include "refdata/RefCEO.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefMission.h"
#include "refdata/RefUpgrade.h"
#include "sdk/AdManager.h"
#include "sdk/QelSDKTime.h"
#include "ui/screens/SaveToolsLink.h"
#include "ui/screens/SaveToolsSection.h"

namespace fs = std::filesystem;

namespace SaveTools {
namespace {

// Files larger than this are not saves of ours (a save is a few kilobytes).
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

Result Bad(const std::string& path, const std::vector<std::string>& problems) {
  std::string text = fmt::format("{} is not a save this game can import; nothing was changed:", path);
  for (const std::string& p : problems) text += "\n  " + p;
  return {2, text, path};
}

// Uses the error_code forms of the file calls, so a missing or unreadable path gives a short
// reason and not an exception.
bool ReadText(const std::string& path, std::string* text, std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    *error = fs::exists(path, ec) ? "not a file" : "no such file";
    return false;
  }
  // When the size cannot be read, file_size returns the largest uintmax_t, so that case is refused
  // here as well. The limit is 16 MiB, or 16777216 bytes.
  if (fs::file_size(path, ec) > kMaxFileBytes) {
    *error = "far too large for a save";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot be read";
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

// Reads and checks the file; on success *parsed holds its entries.
Result Load(const std::string& path, SaveFile::Parsed* parsed) {
  // Each stage runs only if the one before it passed: read, parse, then validate against the
  // tables. The caller's *parsed is assigned last, so a refused file leaves it as it was.
  std::string text, error;
  if (!ReadText(path, &text, &error)) return Bad(path, {error});
  std::vector<std::string> problems;
  std::optional<SaveFile::Parsed> p = SaveFile::Read(text, &problems);
  if (!p) return Bad(path, problems);
  problems = SaveFile::Validate(*p, TableRecords());
  if (!problems.empty()) return Bad(path, problems);
  *parsed = std::move(*p);
  return {0, "", path};
}

// Backs up the current store (when it is a file) and replaces it with the entries.
Result Replace(const std::string& path, const std::vector<eng::PrefEntry>& entries) {
  // The store may be the SQLite file itself, a retrying wrapper around it, or something else. The
  // backup needs the file, so the wrapper is unwrapped for it, while ReplaceAll still goes through
  // the store in use. If no file is found, the import goes on and the message says that no backup
  // was taken.
  eng::PrefsStore& store = eng::Prefs::Store();
  std::string backupNote = "the store is not a file: no backup was taken";
  eng::SqlitePrefs* file = dynamic_cast<eng::SqlitePrefs*>(&store);
  if (auto* retrying = dynamic_cast<eng::RetryingPrefs*>(&store)) {
    // The save file cannot be written just now: an import would live in memory only and be lost.
    if (retrying->memoryOnly())
      return {1, "The save file cannot be written now (progress is kept in memory only); nothing was changed", path};
    file = retrying->file();
  }
  if (file) {
    std::string error;
    // The backup has to succeed before the store is touched; a failure here ends the import with
    // the old progress in place.
    std::optional<eng::BackupInfo> b = eng::SaveBackups::ForStore(file->path()).Take(*file, &error);
    if (!b) return {1, "Cannot back up the current save (" + error + "); nothing was changed", path};
    backupNote = "the previous save is backed up as " + b->path;
  }
  std::string error;
  if (!store.ReplaceAll(entries, &error))
    return {1, "Cannot replace the saved game (" + error + "); nothing was changed", path};
  return {0, fmt::format("Imported {} keys from {}; {}", entries.size(), path, backupNote), path};
}

}  // namespace

// Builds a rule that answers an unknown index with nullopt and a known one with a number: the
// upgrade's own Max, or the largest int32 for kinds without such a limit. The rule captures
// nothing and looks in the tables each time it is called, so they must stay loaded while it is in
// use.
SaveKeyIndex::RecordRule TableRecords() {
  if (RefUpgrade::cacheMap.empty() || RefCEO::cacheMap.empty()) RefDataMgr::Instance()->InitBasic();
  return [](SaveKeyIndex::Records kind, int32_t index) -> std::optional<double> {
    using R = SaveKeyIndex::Records;
    constexpr double kAny = 2147483647.0;
    switch (kind) {
      case R::Upgrade:
        if (const RefUpgrade* u = RefUpgrade::cacheMap.Find(index)) return static_cast<double>(u->Max);
        return std::nullopt;
      case R::CEO: return RefCEO::cacheMap.Contains(index) ? std::optional<double>(kAny) : std::nullopt;
      case R::Achievement: return RefAchievement::cacheMap.Contains(index) ? std::optional<double>(kAny) : std::nullopt;
      case R::Mission: return RefMission::cacheMap.Contains(index) ? std::optional<double>(kAny) : std::nullopt;
      case R::None: return kAny;
    }
    return std::nullopt;
  };
}

// The clock second 0 gives floorguard-save-19700101-000000.json. Names differ by whole seconds, so
// two exports within one second share a name and the later file replaces the earlier.
std::string ExportFileName() {
  std::time_t t = static_cast<std::time_t>(eng::Clock::NowSeconds());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "floorguard-save-%Y%m%d-%H%M%S.json", &tm);
  return buf;
}

// Collects the entries, checks each one, writes a temporary file beside the target and renames it
// into place. Warnings do not make the export fail: they are added to the message and the exit
// code stays 0.
Result Export(const std::string& path) {
  std::vector<eng::PrefEntry> entries = eng::Prefs::Store().Entries();
  std::vector<std::string> warnings;
  SaveKeyIndex::RecordRule records = TableRecords();
  std::vector<eng::PrefEntry> kept;
  for (eng::PrefEntry& e : entries) {
    // The reason is taken before the key lookup because both kinds of warning quote it. An unknown
    // key is dropped, while a known key with a bad value is kept, so that the player's data is
    // still in the file.
    std::string why = SaveKeyIndex::Check(e, records);
    if (!SaveKeyIndex::Find(e.key)) {
      // Not the game's: an import would refuse the whole file for it.
      warnings.push_back(fmt::format("left out \"{}\": {}", e.key, why));
      continue;
    }
    if (!why.empty()) warnings.push_back(fmt::format("\"{}\" {}: the file will not import until it is fixed", e.key, why));
    kept.push_back(std::move(e));
  }
  const std::string text = SaveFile::Write(kept, kGameVersion, eng::Clock::NowSeconds());
  // Writing beside the target keeps both names in one folder, so the rename can replace the old
  // file in one step. The inner block closes the stream before that rename.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may fail only when it reaches the disk, so the flush must come before the
    // stream is tested.
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(tmp, ec);
      return {1, "Cannot write " + path, path};
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return {1, fmt::format("Cannot write {}: {}", path, ec.message()), path};
  }
  std::string message = fmt::format("Exported {} keys to {}", kept.size(), path);
  for (const std::string& w : warnings) message += "\n  warning: " + w;
  return {0, message, path};
}

Result Check(const std::string& path) {
  SaveFile::Parsed parsed;
  Result checked = Load(path, &parsed);
  // Only success gets a new message; a refusal keeps the list of problems from Load.
  if (checked.ok()) checked.message = fmt::format("{} holds {} keys and can be imported", path, parsed.entries.size());
  return checked;
}

Result Import(const std::string& path) {
  SaveFile::Parsed parsed;
  Result checked = Load(path, &parsed);
  if (!checked.ok()) return checked;
  return Replace(path, parsed.entries);
}

Result ImportInGame(const std::string& path) {
  SaveFile::Parsed parsed;
  // The file is checked while the world still runs, so a bad one is refused without interrupting
  // play.
  Result checked = Load(path, &parsed);
  if (!checked.ok()) return checked;
  LevelMgr* level = LevelMgr::Instance();
  // The world's end data is written at its clear: before the backup, never over the import.
  level->IsStart = false;
  level->Clear();
  Result done = Replace(path, parsed.entries);
  // Whether or not the store changed, the world starts again from what the store now holds.
  CurrentWorld::SetGameLv(eng::Prefs::GetInt(level->GAMELV, 1));
  // Sets the field directly, since SetOnceTime would write to the store that was just read. This
  // and the world number must be in place before InitLv, whose managers build on them.
  // LevelMgr::Init is not used because it would add the road messages again.
  level->m_OnceTime = eng::Prefs::GetInt(level->ONCETIME, 0) == 1;
  if (AdManager* ads = AdManager::Instance()) ads->Init();
  if (eng::Scene* scene = eng::Scene::Current())
    if (QelSDKTime* played = scene->FindComponent<QelSDKTime>(true)) played->Reload();
  GameSettings::Instance()->Load();
  level->InitLv();
  return done;
}

// The hooks are kept after this call returns, so they hold their own copies of saveDir and
// inFolder.
void LinkScreens(const std::string& saveDir) {
  SaveToolsSection::Install(saveDir);
  SaveToolsLink::hooks().exportSave = [saveDir] {
    Result r = Export((fs::path(saveDir) / ExportFileName()).string());
    (r.ok() ? eng::Log::Info(r.message) : eng::Log::Error(r.message));
    return SaveToolsLink::Outcome{r.ok(), r.message, r.path};
  };
  // Only a plain name inside the save folder: no paths from the screen.
  auto inFolder = [saveDir](const std::string& fileName, const std::function<Result(const std::string&)>& run) {
    // A name such as "save.json" passes; "old/save.json" has a parent path and is refused, as are
    // an empty name, "." and "..". The refusal comes before the operation runs and carries an
    // empty path.
    fs::path name(fileName);
    if (fileName.empty() || name.has_parent_path() || name.filename() != name || fileName == "." || fileName == "..")
      return SaveToolsLink::Outcome{false, "Name a file of the save folder, without a folder: " + fileName, ""};
    Result r = run((fs::path(saveDir) / name).string());
    return SaveToolsLink::Outcome{r.ok(), r.message, r.path};
  };
  SaveToolsLink::hooks().importSave = [inFolder](const std::string& fileName) {
    return inFolder(fileName, [](const std::string& path) {
      Result r = ImportInGame(path);
      (r.ok() ? eng::Log::Info(r.message) : eng::Log::Warning(r.message));
      return r;
    });
  };
  SaveToolsLink::hooks().checkSave = [inFolder](const std::string& fileName) { return inFolder(fileName, Check); };
}

}  // namespace SaveTools
