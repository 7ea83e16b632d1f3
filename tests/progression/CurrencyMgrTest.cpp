/*
 * Checks the money, diamond and temporary-money balances in three places at once: the manager's
 * cached value, the text in the preference store and the messages on the bus. The fixture installs
 * a fresh in-memory store and registers listeners that write into one shared journal. Tests enter
 * a world through Start, change balances, then compare the journal and the store with what they
 * expect. The last test swaps in a file-backed store so that balances can be followed through a
 * simulated restart.
 */
#include "progression/CurrencyMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "base/LocalSave.h"
#include "base/Send.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "flow/LevelMgr.h"
#include "progression/MissionType.h"
#include "support/Fixture.h"

namespace {

// One bus listener per kind; all write into one journal so the order across kinds shows. A
// balance message also notes what the store held when the listener ran.
struct Listener {
  std::vector<std::string>* journal;
  SendType type;
  // A function rather than a string because the temporary-money key changes with the world, so it
  // has to be looked up when the message arrives. Empty for kinds that have no balance behind
  // them.
  std::function<std::string()> storedKey;
  void On(const Objs& objs) {
    std::string line = SendTypeName(type);
    for (const Box& b : objs) {
      line += ' ';
      if (b.Is<double>())
        line += LocalSave::DoubleToText(b.As<double>());
      else if (b.Is<int32_t>())
        line += std::to_string(b.As<int32_t>()) + "i";
      else if (b.Is<MissionType>())
        line += EnumName(b.As<MissionType>());
      else
        line.append("<").append(b.Type().name()).append(">");
    }
    // Reading the store inside the callback is what proves the order: "MoneyChange 150 @150" can
    // only appear if 150 was written before the broadcast. A missing key shows as "@-".
    if (storedKey) line.append(" @").append(LocalSave::GetString(storedKey(), "-"));
    journal->push_back(line);
  }
};

class CurrencyMgrTest : public fgtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::Prefs::SetStore(std::make_shared<eng::MemoryPrefs>());
    Listen();
  }
  void TearDown() override {
    eng::Prefs::SetStore(nullptr);
    WorldTest::TearDown();
  }

  // Clearing frees listeners that the bus knows by raw pointer, so call this only on a bus that
  // holds none of them: at set-up, or after the singletons were reset.
  void Listen() {
    listeners.clear();
    auto fixed = [](const char* key) { return [key] { return std::string(key); }; };
    const std::pair<SendType, std::function<std::string()>> kinds[] = {
        {SendType::MoneyChange, fixed("MONEY")},
        {SendType::DiamondChange, fixed("DIAMOND")},
        {SendType::TempMoneyChange, [] { return CurrencyMgr::Instance()->TEMPMONEY; }},
        {SendType::WorldChange, nullptr},
        {SendType::MissionValueAdd, nullptr}};
    for (auto& [type, key] : kinds) {
      // Each listener is allocated separately so that its address, which the bus callback keeps,
      // stays valid when the vector grows.
      listeners.push_back(std::make_unique<Listener>(Listener{&journal, type, key}));
      Send::RegisterMsg(type, BroadcastCallBack(listeners.back().get(), &Listener::On));
    }
  }
  // The world lifecycle records the current world under "GAMELV" before it starts one.
  static void SetWorld(int world) { LevelMgr::Instance()->SetGameLv(world); }
  // The world must be set before Init, which derives the level and the temporary-money key from
  // it: world 1 gives "TEMPMONEY1". Calling it again on the same manager reloads the balances from
  // the store.
  CurrencyMgr* Start(int world) {
    SetWorld(world);
    CurrencyMgr* mgr = CurrencyMgr::Instance();
    mgr->Clear();
    mgr->Init();
    return mgr;
  }

  std::vector<std::string> journal;
  std::vector<std::unique_ptr<Listener>> listeners;
};

// Loading a missing balance as zero must not write that zero back, so the world number is the only
// key present afterwards.
TEST_F(CurrencyMgrTest, FreshInstallStartsAtZeroAndStoresNothing) {
  CurrencyMgr* mgr = Start(1);
  EXPECT_EQ(mgr->Money(), 0.0);
  EXPECT_EQ(mgr->Diamond(), 0.0);
  EXPECT_EQ(mgr->TempMoney(), 0.0);
  EXPECT_EQ(mgr->level, 1);
  EXPECT_EQ(mgr->MONEY, "MONEY");
  EXPECT_EQ(mgr->DIAMOND, "DIAMOND");
  EXPECT_EQ(mgr->TEMPMONEY, "TEMPMONEY1");
  EXPECT_EQ(eng::Prefs::Store().Keys(), (std::vector<std::string>{"GAMELV"}));
  EXPECT_EQ(journal, (std::vector<std::string>{"WorldChange"}));
}

TEST_F(CurrencyMgrTest, EveryChangeIsStoredThenBroadcast) {
  struct Case {
    const char* name;
    double temp;  // temporary money before the operation (money 100, diamonds 10)
    std::function<void(CurrencyMgr&)> op;
    std::vector<std::string> broadcasts;
    double money, diamond, tempAfter;
  };
  // Plain setters, diamond changes and SetLevelMoney send no mission report; AddMoney and
  // DecreaseMoney do. Spending is not clamped: 100 - 120 leaves -20, while the report carries the
  // positive 120. MoneyTempToTrue credits money first (100 + 30 = 130) and zeroes the temporary
  // balance last, and it sends all three messages even when there is nothing to collect.
  const Case cases[] = {
      {"Money set", 30, [](CurrencyMgr& m) { m.SetMoney(250); }, {"MoneyChange 250 @250"}, 250, 10, 30},
      {"Diamond set", 30, [](CurrencyMgr& m) { m.SetDiamond(7.5); }, {"DiamondChange 7.5 @7.5"}, 100, 7.5, 30},
      {"TempMoney set", 30, [](CurrencyMgr& m) { m.SetTempMoney(40); }, {"TempMoneyChange 40 @40"}, 100, 10, 40},
      {"AddMoney",
       30,
       [](CurrencyMgr& m) { m.AddMoney(50); },
       {"MoneyChange 150 @150", "MissionValueAdd Earn 50 -1i"},
       150,
       10,
       30},
      {"DecreaseMoney below zero",
       30,
       [](CurrencyMgr& m) { m.DecreaseMoney(120); },
       {"MoneyChange -20 @-20", "MissionValueAdd Spend 120 0i"},
       -20,
       10,
       30},
      {"AddDiamond negative", 30, [](CurrencyMgr& m) { m.AddDiamond(-4); }, {"DiamondChange 6 @6"}, 100, 6, 30},
      {"DecreaseDiamond", 30, [](CurrencyMgr& m) { m.DecreaseDiamond(3); }, {"DiamondChange 7 @7"}, 100, 7, 30},
      {"MoneyTempToTrue",
       30,
       [](CurrencyMgr& m) { m.MoneyTempToTrue(); },
       {"MoneyChange 130 @130", "MissionValueAdd Earn 30 -1i", "TempMoneyChange 0 @0"},
       130,
       10,
       0},
      {"MoneyTempToTrue with nothing to collect",
       0,
       [](CurrencyMgr& m) { m.MoneyTempToTrue(); },
       {"MoneyChange 100 @100", "MissionValueAdd Earn 0 -1i", "TempMoneyChange 0 @0"},
       100,
       10,
       0},
      {"SetLevelMoney adds the offline gain",
       30,
       [](CurrencyMgr& m) { m.SetLevelMoney(1000); },
       {"MoneyChange 1100 @1100"},
       1100,
       10,
       30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrencyMgr* mgr = Start(1);
    mgr->SetMoney(100);
    mgr->SetDiamond(10);
    mgr->SetTempMoney(c.temp);
    // Drops the messages caused by entering the world and setting the opening balances, leaving
    // those of the operation alone.
    journal.clear();

    c.op(*mgr);
    EXPECT_EQ(journal, c.broadcasts);
    EXPECT_EQ(mgr->Money(), c.money);
    EXPECT_EQ(mgr->Diamond(), c.diamond);
    EXPECT_EQ(mgr->TempMoney(), c.tempAfter);
    EXPECT_EQ(LocalSave::GetString("MONEY", ""), LocalSave::DoubleToText(c.money));
    EXPECT_EQ(LocalSave::GetString("DIAMOND", ""), LocalSave::DoubleToText(c.diamond));
    EXPECT_EQ(LocalSave::GetString("TEMPMONEY1", ""), LocalSave::DoubleToText(c.tempAfter));
  }
}

TEST_F(CurrencyMgrTest, GetMoneyReadsTheStoreAndOfflineGainStays) {
  CurrencyMgr* mgr = Start(1);
  mgr->SetLevelMoney(1000);
  mgr->AddMoney(1);
  EXPECT_EQ(mgr->Money(), 1001);
  EXPECT_EQ(mgr->GetMoney(), 1001);
  // Writes past the manager to separate the two getters: Money() returns the cached 1001,
  // GetMoney() the stored 77, and 0 once the key is gone.
  eng::Prefs::SetString("MONEY", "77");
  EXPECT_EQ(mgr->Money(), 1001);  // the cache is not refreshed behind the manager's back
  EXPECT_EQ(mgr->GetMoney(), 77);
  eng::Prefs::DeleteKey("MONEY");
  EXPECT_EQ(mgr->GetMoney(), 0);
}

TEST_F(CurrencyMgrTest, UnreadableTextLoadsAsZeroQuietly) {
  eng::Prefs::SetString("MONEY", "abc");
  // Exponents and surrounding spaces are readable number text; of the three values only "abc"
  // falls back to zero.
  eng::Prefs::SetString("DIAMOND", "1e3");
  eng::Prefs::SetString("TEMPMONEY1", " 5.5 ");
  CurrencyMgr* mgr = Start(1);
  EXPECT_EQ(mgr->Money(), 0);
  EXPECT_EQ(mgr->Diamond(), 1000);
  EXPECT_EQ(mgr->TempMoney(), 5.5);
  EXPECT_TRUE(log->Lines().empty());
  EXPECT_EQ(eng::Prefs::GetString("MONEY"), "abc");  // kept until the next change
  // Adds to the loaded zero, so 0 + 2 replaces the unreadable text with "2".
  mgr->AddMoney(2);
  EXPECT_EQ(eng::Prefs::GetString("MONEY"), "2");
}

// A hostile stored balance never loads as infinity or NaN, so none is ever written back either.
TEST_F(CurrencyMgrTest, OutOfRangeAndNonFiniteTextsLoadFinite) {
  // 1e309 is beyond the largest double (about 1.8e308) and loads as that maximum, whereas NaN and
  // negative infinity load as 0.
  eng::Prefs::SetString("MONEY", "1e309");
  eng::Prefs::SetString("DIAMOND", "NaN");
  eng::Prefs::SetString("TEMPMONEY1", "-Infinity");
  CurrencyMgr* mgr = Start(1);
  EXPECT_EQ(mgr->Money(), std::numeric_limits<double>::max());
  EXPECT_EQ(mgr->Diamond(), 0);
  EXPECT_EQ(mgr->TempMoney(), 0);
  // The step is big enough to show in 15 digits: the balance falls from about 1.79769313e308 to
  // 1.79769312e308, whose rounded text still fits in a double.
  mgr->AddMoney(-1e300);
  EXPECT_TRUE(std::isfinite(LocalSave::TextToDouble(eng::Prefs::GetString("MONEY"))));
  EXPECT_NE(eng::Prefs::GetString("MONEY"), "Infinity");
}

TEST_F(CurrencyMgrTest, BalancesAcrossWorldsAndRestarts) {
  const std::string path = TempDir() + "/" + eng::kPrefsFileName;
  auto openStore = [&] {
    std::shared_ptr<eng::PrefsStore> store = eng::SqlitePrefs::Open(path);
    ASSERT_NE(store, nullptr);
    eng::Prefs::SetStore(store);
  };
  // The order matters: the singletons go first, then the store is released before the same path is
  // reopened, and the listeners join the new bus last. Manager pointers taken earlier are stale
  // afterwards, so call Start again to get a new one.
  auto restart = [&] {
    SingletonRegistry::ResetAllForTests();
    eng::Prefs::SetStore(nullptr);  // closes the file
    openStore();
    Listen();
  };
  openStore();

  CurrencyMgr* mgr = Start(1);
  mgr->AddMoney(100);
  mgr->AddDiamond(5);
  mgr->SetTempMoney(30);

  mgr = Start(2);  // money and diamonds carry over; world 2 never played
  EXPECT_EQ(mgr->Money(), 100);
  EXPECT_EQ(mgr->Diamond(), 5);
  EXPECT_EQ(mgr->TempMoney(), 0);
  EXPECT_EQ(mgr->TEMPMONEY, "TEMPMONEY2");
  mgr->SetTempMoney(7);
  // Has 19 digits on purpose, more than the stored text keeps, so the rounding shows after the
  // restart.
  mgr->SetMoney(1234567890123456789.0);

  mgr = Start(1);  // back: world 1's uncollected money is still there
  EXPECT_EQ(mgr->TempMoney(), 30);

  restart();
  mgr = Start(1);
  EXPECT_EQ(mgr->Money(), 1.23456789012346e18);  // 15 significant digits survive
  EXPECT_EQ(mgr->Diamond(), 5);
  EXPECT_EQ(mgr->TempMoney(), 30);
  mgr = Start(2);
  EXPECT_EQ(mgr->TempMoney(), 7);
  // The journal is not cleared in this test, so its last entry shows that loading world 2's
  // balances sent no balance message after the world change.
  EXPECT_EQ(journal.back(), "WorldChange");
}

}  // namespace
