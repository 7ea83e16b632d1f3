/*
 * Builds the statistics as a flat list of name and value rows and shows them in a recycled list.
 * BuildRows asks CulMgr for the income factors of the open floors, world by world, and appends the
 * totals from PlayStats. Refresh stores the rows and gives the list their number, and FillCell
 * writes a row into a cell when the list calls for it. Opening the window refreshes it, and Update
 * repeats that each time refreshTime has passed.
 */
#include "ui/screens/StatsWindow.h"


#include "base/AcNumMgr.h"
#include "base/CurrentWorld.h"
#include "base/Lang.h"
#include "base/PlayStats.h"
#include "base/ToolMgr.h"
#include "base/Util.h"
#include "battle/CulMgr.h"
#include "battle/LockCdt.h"
#include "battle/RoadControl.h"
#include "battle/RoadMgr.h"
#include "engine/core/Node.h"
#include "engine/text/NumText.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecycleList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/screens/WidgetLookup.h"

namespace {

std::string Money(double v) { return AcNumMgr::ACNum(v, false, 3); }
std::string PerSecond(double v) { return Lang::Format("stats.perSecond", Money(v)); }
// Up to three decimals, with no trailing zeros: 1.5 reads ×1.5 and 2 reads ×2.
std::string Factor(double v) { return "×" + eng::FormatNumber(v, "0.###"); }
std::string Count(int64_t v) { return eng::FormatNumber(static_cast<double>(v), "#,0"); }
// Zero and negative times are written here as 0s and do not reach GetTimeDesc.
std::string Duration(int64_t seconds) {
  return seconds <= 0 ? std::string("0s") : ToolMgr::GetTimeDesc(static_cast<float>(seconds), false);
}

// Either of the two unlocked states counts as open. A null road counts as closed, so BuildRows may
// use the pointer once this has passed.
bool Open(const RoadControl* road) {
  return road && (road->lockCdt == LockCdt::UnLock || road->lockCdt == LockCdt::UnShowUnLock);
}

}  // namespace

std::vector<StatsWindow::Row> StatsWindow::BuildRows() {
  std::vector<Row> out;
  const CulMgr* cul = CulMgr::Instance();
  const RoadMgr* roads = RoadMgr::Instance();
  const int current = CurrentWorld::GameLv();
  for (size_t w = 0; w < roads->roadMsgSums.size(); ++w) {
    // Worlds are numbered from 1 but stored from 0: entry 0 is world 1.
    const int world = static_cast<int>(w) + 1;
    const bool running = world == current;
    const auto& controls = roads->roadMsgSums[w].roadControls;
    // Collected apart, because the world's heading carries the total of these rows and yet has to
    // stand before them.
    std::vector<Row> floors;
    double total = 0.0;
    // Reads at most ten floors, or fewer if the world has fewer controls.
    for (int bh = 0; bh < 10 && bh < static_cast<int>(controls.size()); ++bh) {
      const RoadControl* road = controls[static_cast<size_t>(bh)];
      if (!Open(road)) continue;
      const int lv = road->RoadLV(), reset = road->ReSet();
      CulMgr::IncomeFactors f = cul->GetIncomeFactors(bh, lv, reset, world);
      // A world that is not running earns only what offline time and rewards count for it.
      const double perSecond = running ? f.perSecond : f.secondsProfit;
      total += perSecond;
      floors.push_back({Lang::Format("stats.floor", bh + 1, lv, reset), PerSecond(perSecond)});
      floors.push_back({"  " + Lang::Format("stats.base", Money(f.levelAndSpeed), Factor(f.world), Factor(f.reset)), ""});
      // These factors are listed for the running world alone; the figure of an idle world is
      // secondsProfit, not perSecond.
      if (running) {
        floors.push_back(
            {"  " + Lang::Format("stats.bonuses", Factor(f.ceo), Factor(f.upgrades), Factor(f.achievements)), ""});
        floors.push_back(
            {"  " + Lang::Format("stats.pace", Factor(f.fireRate), Factor(f.doubleIncome), Factor(f.speedBoost)), ""});
      }
      floors.push_back({"  " + Lang::Get("stats.kills"), Count(PlayStats::Kills(bh, world))});
    }
    std::string title = Lang::Format(running ? "stats.world" : "stats.worldIdle", world);
    // A world with no open floor keeps its heading, with a short text in place of the income.
    out.push_back({title, floors.empty() ? Lang::Get("stats.noFloor") : PerSecond(total), true});
    out.insert(out.end(), floors.begin(), floors.end());
  }
  out.push_back({Lang::Get("stats.totals"), "", true});
  out.push_back({Lang::Get("stats.moneyEarned"), Money(PlayStats::MoneyEarned())});
  out.push_back({Lang::Get("stats.moneySpent"), Money(PlayStats::MoneySpent())});
  out.push_back({Lang::Get("stats.diamondsEarned"), Money(PlayStats::DiamondEarned())});
  out.push_back({Lang::Get("stats.diamondsSpent"), Money(PlayStats::DiamondSpent())});
  // Sums all ten floor numbers of each world, open or not, so the total can be higher than the
  // kill rows above add up to.
  int64_t kills = 0;
  for (int world = 1; world <= static_cast<int>(roads->roadMsgSums.size()); ++world)
    for (int bh = 0; bh < 10; ++bh) kills += PlayStats::Kills(bh, world);
  out.push_back({Lang::Get("stats.killsTotal"), Count(kills)});
  out.push_back({Lang::Get("stats.resets"), Count(PlayStats::Resets())});
  out.push_back({Lang::Get("stats.playTime"), Duration(PlayStats::PlaySeconds())});
  out.push_back({Lang::Get("stats.offline"), Duration(PlayStats::OfflineSeconds())});
  out.push_back({Lang::Get("stats.ads"), Count(PlayStats::AdsWatched())});
  return out;
}

void StatsWindow::InitCtrl() {
  eng::Node* n = node();
  btnClose.reset(WidgetLookup::Find<eng::Button>(n, "Root/BG/btnClose"));
  list.reset(WidgetLookup::Find<eng::RecycleList>(n, "Root/BG/Scroll"));
  if (auto* l = list.get()) {
    // The list calls back with a cell and an index, and the text comes from rows at that moment.
    // The template node is hidden, as it holds no row of its own.
    l->SetItemCallback([this](eng::Node* cell, int index) { FillCell(cell, index); });
    if (eng::Node* t = l->itemTemplate()) t->SetActive(false);
  }
}

void StatsWindow::OnPreOpen() {
  // Opening refreshes at once, so the timer starts over and the next refresh comes a full interval
  // later.
  curTime = 0.f;
  Refresh();
  if (auto* l = list.get()) l->ScrollTo(0.f);
}

void StatsWindow::InitMsg() {
  if (auto* b = btnClose.get()) b->onClick.AddListener([this] { OnCloseClick(); }, this);
}

void StatsWindow::ClearMsg() {
  if (auto* b = btnClose.get()) b->onClick.RemoveListeners(this);
}

void StatsWindow::Update() {
  if (!hasOpen) return;
  // Unscaled time keeps the figures moving even if the game's time scale is changed or set to
  // zero.
  curTime += eng::Time::unscaledDeltaTime();
  if (curTime < refreshTime) return;
  curTime = 0.f;
  Refresh();
}

void StatsWindow::Refresh() {
  // The rows are replaced before the list is told, since FillCell reads them. Their number changes
  // as floors open or close, so the count is passed anew each time.
  rows = BuildRows();
  if (auto* l = list.get()) {
    l->ShowCount(static_cast<int>(rows.size()));
    l->RefreshVisible();
  }
}

// The list counts from 1, so index 3 shows rows[2]. An index outside the rows gets an empty row,
// which wipes the old text from a reused cell.
void StatsWindow::FillCell(eng::Node* cell, int index1Based) {
  if (!cell) return;
  const bool valid = index1Based >= 1 && index1Based <= static_cast<int>(rows.size());
  const Row empty;
  const Row& row = valid ? rows[static_cast<size_t>(index1Based - 1)] : empty;
  auto set = [&](const char* path, const std::string& text) {
    if (auto* t = WidgetLookup::Find<eng::Text>(cell, path)) {
      t->SetText(text);
      t->SetColor(eng::Color::FromHex(row.heading ? "#8A4B0E" : "#3A2A1A"));
    }
  };
  set("name", row.name);
  set("value", row.value);
}

void StatsWindow::OnCloseClick() { CloseThis(); }
