#pragma once
// Clones scene-object templates on demand and keeps recycled clones for reuse, so that enemies,
// projectiles, effects and the camera are made once and reused for the rest of the run.
//
// Every clone is named template name + "(Clone)"; recycled clones wait, inactive, in poolDic
// under that name and are reused oldest first. Templates load once through
// LocalAssetMgr::Load_Mold and are remembered by template name alone, so two templates of the
// same name in different folders share whichever loaded first.
//
// Plain objects (not scene objects) follow the same scheme through GetObj / RecycleObj: recycled
// ones wait in allPoolDic under the name they were handed out with and are reused oldest first.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/Singleton.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

// The recycled clones of one name, oldest first: a ring that keeps its room, so that taking and
// giving back clones allocates nothing once it has grown to the most that wait at once.
class PoolQueue {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  eng::Weak<eng::Node>& front() { return ring_[head_]; }
  void pop_front() {
    ring_[head_].reset();
    if (++head_ == ring_.size()) head_ = 0;
    --count_;
  }
  void emplace_back(eng::Node* node);

 private:
  std::vector<eng::Weak<eng::Node>> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
};

class ObjectPool : public Singleton<ObjectPool> {
 public:
  // Weak handles: a pooled clone or template destroyed elsewhere simply drops out.
  std::map<std::string, PoolQueue> poolDic;
  std::map<std::string, eng::Weak<eng::Node>> GODic;
  // A recycled plain object and its type: a name holds objects of one type in practice, and a
  // GetObj of another type passes over them.
  struct PlainObj {
    std::type_index type;
    std::shared_ptr<void> obj;
  };
  std::map<std::string, std::deque<PlainObj>> allPoolDic;

  // Creates the pool root "Pool" in the current scene.
  void Init();
  eng::Node* PoolTrans() const { return poolTrans.get(); }
  eng::Node* GetTrans() const { return poolTrans.get(); }

  // An active clone of the template `moldName` from the folder "Mold/" + path (path may be empty)
  // under parent (nullptr: a scene root). isResetPos zeroes its local position and rotation.
  // nullptr when the template is missing (LocalAssetMgr logs it).
  eng::Node* GetGO(const std::string& path, const std::string& moldName, eng::Node* parent, bool isResetPos);
  eng::Node* Get(const std::string& moldName, eng::Node* parent, bool isResetPos);
  eng::Node* Get(const std::string& moldName, bool isResetPos);
  eng::Node* Get(const std::string& path, const std::string& moldName, eng::Node* parent, bool isResetPos);
  eng::Node* Get(const std::string& path, const std::string& moldName, bool isResetPos);

  // Stores a clone for reuse, inactive; isResetParent moves it under the pool root. Returns obj.
  eng::Node* Recycle(eng::Node* obj, bool isResetParent);

  // A plain T for the name moldName: the oldest recycled one, or a new one, made from
  // (path, moldName) when T can be made so, else default-made.
  template <class T>
  std::shared_ptr<T> GetObj(const std::string& path, const std::string& moldName) {
    std::shared_ptr<T> t;
    auto it = allPoolDic.find(moldName);
    if (it != allPoolDic.end()) {
      auto& list = it->second;
      for (auto e = list.begin(); e != list.end(); ++e) {
        if (e->type != std::type_index(typeid(T))) continue;
        t = std::static_pointer_cast<T>(e->obj);
        list.erase(e);
        break;
      }
    }
    if (!t) {
      if constexpr (std::is_constructible_v<T, const std::string&, const std::string&>)
        t = std::make_shared<T>(path, moldName);
      else
        t = std::make_shared<T>();
    }
    ForgetDropped();
    handedOut_[std::weak_ptr<void>(t)] = moldName;
    return t;
  }
  // Stores t for reuse under the name it was handed out with. One the pool did not hand out (or
  // has taken back already) is not stored: a warning says so.
  template <class T>
  void RecycleObj(std::shared_ptr<T> t) {
    if (!t) return;
    auto it = handedOut_.find(std::weak_ptr<void>(t));
    if (it == handedOut_.end()) {
      WarnNotHandedOut();
      return;
    }
    allPoolDic[it->second].push_back(PlainObj{std::type_index(typeid(T)), std::move(t)});
    handedOut_.erase(it);
  }

  // Forgets every pooled clone, template and plain object (the objects themselves are left alone).
  void Clear();

 private:
  // What GetGO needs of a template name, found by one hashed lookup: the clone name (template
  // name + "(Clone)") and the waiting list under it in poolDic, once there is one.
  struct Kind {
    std::string cloneName;
    PoolQueue* waiting = nullptr;
  };
  Kind& KindOf(const std::string& moldName);
  // The waiting list in poolDic for a clone name.
  PoolQueue& WaitingFor(const std::string& cloneName);
  static void WarnNotHandedOut();
  // Drops the names of handed-out objects that their holders let go without recycling.
  void ForgetDropped();
  eng::Weak<eng::Node> poolTrans;
  // Plain objects out of the pool, with their names.
  std::map<std::weak_ptr<void>, std::string, std::owner_less<std::weak_ptr<void>>> handedOut_;
  size_t sweepAt_ = 64;
  // Lookups for the maps above, by hash; they point into poolDic, whose entries stay where they
  // are until Clear, which forgets these too.
  std::unordered_map<std::string, Kind> kinds_;
  std::unordered_map<std::string, PoolQueue*> waitingByName_;
};
