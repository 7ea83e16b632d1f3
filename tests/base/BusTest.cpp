/*
 * Checks how the message bus delivers to its handlers: duplicates, calling order, changes to the
 * handler list while a message is being sent, nested sends and boxed arguments. Handlers are local
 * objects that write what they saw into a shared journal of strings. A test registers them on a
 * message kind, sends, and compares the whole journal, so a missing, extra or misplaced call shows
 * up. Several then clear the journal and send again, to see what the first round changed in the
 * list.
 */
#include <gtest/gtest.h>

#include "base/Send.h"
#include "engine/core/Component.h"
#include "progression/OfflineMgr.h"
#include "support/Fixture.h"

namespace {

enum class Kind { A = 1, B = 2 };

// A handler that can change the handler list from inside its own call. On writes its journal entry
// before it touches the list, so even the call that unregisters the listener leaves a trace.
struct Listener {
  std::vector<std::string>* journal;
  std::string name;
  Listener* toRegister = nullptr;
  bool unregisterSelf = false;
  void On(const Objs& o) {
    journal->push_back(name + ":" + std::to_string(o.size()));
    // The callback is built anew, not kept from the registration. Removal still works because two
    // callbacks are equal when target and method are.
    if (unregisterSelf) Send::UnregisterMsg(SendType::MoneyChange, BroadcastCallBack(this, &Listener::On));
    if (toRegister) Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(toRegister, &Listener::On));
  }
  void Other(const Objs&) { journal->push_back(name + ":other"); }
};

class BusTest : public fgtest::WorldTest {};

TEST_F(BusTest, DuplicateRegistrationCallsOnceAndEqualityIsTargetAndMethod) {
  std::vector<std::string> j;
  Listener a{&j, "a"}, b{&j, "b"};
  Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(&a, &Listener::On));
  // An exact repeat is dropped, so "a:1" appears once below. Other differs from On by method and b
  // differs from a by target, so both count as handlers of their own.
  Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(&a, &Listener::On));
  Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(&a, &Listener::Other));
  Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(&b, &Listener::On));
  Send::SendMsg(SendType::MoneyChange, 5.0);
  EXPECT_EQ(j, (std::vector<std::string>{"a:1", "a:other", "b:1"}));
  // Unregistering a handler built anew removes the first equal one only.
  Send::UnregisterMsg(SendType::MoneyChange, BroadcastCallBack(&a, &Listener::On));
  Send::UnregisterMsg(SendType::MoneyChange, BroadcastCallBack(&a, &Listener::On));  // not there: no-op
  j.clear();
  Send::SendMsg(SendType::MoneyChange, 5.0);
  EXPECT_EQ(j, (std::vector<std::string>{"a:other", "b:1"}));
}

TEST_F(BusTest, SnapshotDispatch) {
  std::vector<std::string> j;
  Listener late{&j, "late"};
  Listener self{&j, "self"};
  self.unregisterSelf = true;
  Listener adder{&j, "adder"};
  adder.toRegister = &late;
  // self must come before adder: it leaves the list while adder is still waiting, and a loop over
  // the live list could then skip adder.
  Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(&self, &Listener::On));
  Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(&adder, &Listener::On));
  Send::SendMsg(SendType::MoneyChange, 1.0);
  // self ran once and is gone; late was registered during the dispatch and did not run in it.
  EXPECT_EQ(j, (std::vector<std::string>{"self:1", "adder:1"}));
  j.clear();
  // adder registers late once more here, but late is already on the list, so it still runs once.
  Send::SendMsg(SendType::MoneyChange, 1.0);
  EXPECT_EQ(j, (std::vector<std::string>{"adder:1", "late:1"}));
}

TEST_F(BusTest, HandlerUnregisteredByAnotherDuringDispatchStillRunsThatDispatch) {
  std::vector<std::string> j;
  struct Remover {
    BroadcastCallBack victim;
    std::vector<std::string>* j;
    void On(const Objs&) {
      j->push_back("remover");
      Send::UnregisterMsg(SendType::WorldChange, victim);
    }
  };
  Listener v{&j, "victim"};
  Remover r{BroadcastCallBack(&v, &Listener::On), &j};
  // The remover has to be registered first. Only then is the victim still to be called at the
  // moment it is taken off the list.
  Send::RegisterMsg(SendType::WorldChange, BroadcastCallBack(&r, &Remover::On));
  Send::RegisterMsg(SendType::WorldChange, BroadcastCallBack(&v, &Listener::On));
  Send::SendMsg(SendType::WorldChange);
  EXPECT_EQ(j, (std::vector<std::string>{"remover", "victim:0"}));  // empty array, not missing
  j.clear();
  Send::SendMsg(SendType::WorldChange);
  EXPECT_EQ(j, (std::vector<std::string>{"remover"}));
}

TEST_F(BusTest, NoHandlersAndEmptiedListAreSilent) {
  Send::SendMsg(SendType::SaveGame);
  std::vector<std::string> j;
  Listener a{&j, "a"};
  Send::RegisterMsg(SendType::SaveGame, BroadcastCallBack(&a, &Listener::On));
  Send::UnregisterMsg(SendType::SaveGame, BroadcastCallBack(&a, &Listener::On));
  Send::SendMsg(SendType::SaveGame);
  EXPECT_TRUE(j.empty());
  EXPECT_TRUE(Send::Instance()->HasList(SendType::SaveGame));  // the list stays in the table
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(BusTest, NestedSendsRunToCompletionInsideTheHandler) {
  std::vector<std::string> j;
  struct Chain {
    std::vector<std::string>* j;
    void Outer(const Objs&) {
      j->push_back("outer-begin");
      // SendMsg returns after Inner has run, so its entry lands between the two outer ones. A bus
      // that queued messages would put it after "outer-end".
      Send::SendMsg(SendType::DiamondChange, 2.0);
      j->push_back("outer-end");
    }
    void Inner(const Objs& o) { j->push_back("inner:" + std::to_string(o[0].As<double>())); }
  } c{&j};
  Send::RegisterMsg(SendType::MoneyChange, BroadcastCallBack(&c, &Chain::Outer));
  Send::RegisterMsg(SendType::DiamondChange, BroadcastCallBack(&c, &Chain::Inner));
  Send::SendMsg(SendType::MoneyChange, 1.0);
  EXPECT_EQ(j, (std::vector<std::string>{"outer-begin", "inner:2.000000", "outer-end"}));
}

TEST_F(BusTest, TypedBoxedArguments) {
  // int64_t is long on x86-64 and long long on wasm32: the line names it as the platform does.
  ExpectErrors({"Bus argument of type " + eng::SimpleTypeName(typeid(int64_t)) + " read as int"});
  enum class MissionKind : int32_t { Earn = 200 };
  Objs got;
  struct Catch {
    Objs* got;
    // Copies the arguments so that the test can read them after the send has returned.
    void On(const Objs& o) { *got = o; }
  } c{&got};
  Send::RegisterMsg(SendType::MissionValueAdd, BroadcastCallBack(&c, &Catch::On));
  // Each argument keeps the exact type it was passed with: the enum stays MissionKind and does not
  // decay to its int32_t base.
  Send::SendMsg(SendType::MissionValueAdd, MissionKind::Earn, 50.0, -1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[0].Is<MissionKind>());
  EXPECT_EQ(got[0].As<MissionKind>(), MissionKind::Earn);
  EXPECT_TRUE(got[1].Is<double>());
  EXPECT_DOUBLE_EQ(got[1].As<double>(), 50.0);
  EXPECT_TRUE(got[2].Is<int>());
  EXPECT_EQ(got[2].As<int>(), -1);
  // Lenient numeric reads across types; a wrong exact read logs and gives the default.
  Send::SendMsg(SendType::MissionValueAdd, int64_t{100}, 2.5f, true);
  EXPECT_EQ(got[0].ToLong(), 100);
  EXPECT_DOUBLE_EQ(got[1].ToDouble(), 2.5);
  EXPECT_TRUE(got[2].ToBool());
  // The 100 was boxed as int64_t, so the exact read as int fails although the number would fit. It
  // gives 0 and logs the error announced at the top of the test.
  EXPECT_EQ(got[0].As<int>(), 0);
  EXPECT_TRUE(log->ContainsPart("read as int"));
}

}  // namespace
