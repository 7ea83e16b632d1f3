/*
 * Reads a CEO's level from the store, turns the row's comma-separated skill list into row
 * pointers, then prices and applies level-ups. Upgrade stores the new level before it broadcasts
 * CEOUpgrade, which is what makes CEOMgr sum its bonuses again; SetLv alone changes the level
 * without that broadcast.
 */
#include "progression/CEOInfo.h"

#include <string_view>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "engine/log/Log.h"
#include "engine/text/TextParse.h"
#include "progression/CurrencyMgr.h"

CEOInfo::CEOInfo(const RefCEO* row) : refCEO(row) {
  // Loading writes nothing: the level key appears with the first hire.
  m_lv = LocalSave::GetInt(LvKey(), 0);
  const std::string& skills = refCEO->Skills;
  if (skills.empty()) return;
  size_t start = 0;
  // For "3,7" the first pass cuts "3" and moves start to 2; the second finds no further comma,
  // takes "7" and stops. A number that names no skill row is passed over without a log line.
  while (true) {
    const size_t comma = skills.find(',', start);
    const std::string_view piece =
        std::string_view(skills).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int32_t index = 0;
    if (!eng::TryParseInt(piece, index)) {
      // A table error: keep the skills that do parse rather than losing the CEO.
      eng::Log::Error("CEO " + std::to_string(refCEO->Index) + " skill index is not a number: \"" + std::string(piece) +
                      "\"");
    } else if (const RefCEOSkill* skill = RefCEOSkill::GetRef(index)) {
      skillList.push_back(skill);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

std::string CEOInfo::LvKey() const { return LocalSave::RecordKey(CEO_LV_KEY, refCEO->Index); }

void CEOInfo::SetLv(int value) {
  m_lv = value;
  LocalSave::SetInt(LvKey(), value);
}

// At level 1 the price is the row's Cost, and each further level adds 2: at level 3 it is Cost + 6
// - 2, so Cost + 4.
double CEOInfo::GetCost() const { return static_cast<double>(refCEO->Cost + 2 * Lv() - 2); }

bool CEOInfo::CanUpgrade() const { return CurrencyMgr::Instance()->Diamond() >= GetCost(); }

bool CEOInfo::IsMax() const { return Lv() > 4; }

void CEOInfo::Upgrade(bool free) {
  if (!CanUpgrade() && !free) return;
  if (!free) {
    CurrencyMgr* currency = CurrencyMgr::Instance();
    currency->SetDiamond(currency->Diamond() - GetCost());
  }
  SetLv(Lv() + 1);
  Send::SendMsg(SendType::CEOUpgrade);
}

float CEOInfo::GetSkillAddition(const RefCEOSkill& refSkill) const { return refSkill.Add * static_cast<float>(Lv()); }
