#include "base/ObjectPool.h"

#include <algorithm>

#include "base/LocalAssetMgr.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

void ObjectPool::Init() {
  eng::Scene* scene = eng::Scene::Current();
  if (!scene) {
    eng::Log::Error("ObjectPool.Init: no current scene for the pool root");
    return;
  }
  // A second Init in the same scene keeps the root it already made rather than orphaning it.
  if (eng::Node* root = poolTrans.get(); root && root->scene() == scene && !root->destroyPending()) return;
  poolTrans.reset(scene->CreateNode("Pool"));
}

void PoolQueue::emplace_back(eng::Node* node) {
  if (count_ == ring_.size()) {
    // Full: unroll into a ring twice the size, oldest first.
    std::vector<eng::Weak<eng::Node>> grown(std::max<size_t>(4, 2 * ring_.size()));
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move(ring_[(head_ + i) % ring_.size()]);
    ring_ = std::move(grown);
    head_ = 0;
  }
  // head_ and count_ are each below the ring's size: one wrap at most.
  size_t at = head_ + count_;
  if (at >= ring_.size()) at -= ring_.size();
  ring_[at].reset(node);
  ++count_;
}

ObjectPool::Kind& ObjectPool::KindOf(const std::string& moldName) {
  auto [it, added] = kinds_.try_emplace(moldName);
  Kind& kind = it->second;
  if (added) kind.cloneName = moldName + "(Clone)";
  if (!kind.waiting) {
    // Until something has been recycled under the name there is no list to find.
    auto found = poolDic.find(kind.cloneName);
    if (found != poolDic.end()) kind.waiting = &found->second;
  }
  return kind;
}

PoolQueue& ObjectPool::WaitingFor(const std::string& cloneName) {
  auto [it, added] = waitingByName_.try_emplace(cloneName, nullptr);
  if (added) it->second = &poolDic[cloneName];
  return *it->second;
}

eng::Node* ObjectPool::GetGO(const std::string& path, const std::string& moldName, eng::Node* parent, bool isResetPos) {
  Kind& kind = KindOf(moldName);
  const std::string& cloneName = kind.cloneName;
  eng::Node* go = nullptr;

  if (PoolQueue* list = kind.waiting) {
    while (!list->empty() && !go) {
      go = list->front().get();  // oldest first; entries destroyed elsewhere are dropped
      list->pop_front();
      if (go && go->destroyPending()) go = nullptr;
    }
    if (go) go->SetParent(parent, true);
  }

  if (!go) {
    eng::Node* mold = nullptr;
    if (auto it = GODic.find(moldName); it != GODic.end()) mold = it->second.get();
    if (!mold) {
      mold = LocalAssetMgr::Instance()->Load_Mold(path.empty() ? moldName : path + "/" + moldName);
      if (!mold) return nullptr;
      GODic[moldName].reset(mold);
    }
    eng::Scene* scene = parent && parent->scene() ? parent->scene() : eng::Scene::Current();
    if (!scene) {
      eng::Log::Error("ObjectPool.GetGO: no scene to place " + cloneName + " in");
      return nullptr;
    }
    go = scene->Instantiate(*mold, parent);
  }

  if (go->name() != cloneName) go->SetName(cloneName);
  if (isResetPos) {
    go->SetLocalPosition(eng::Vec3(0.f));
    go->SetLocalEulerAngles(eng::Vec3(0.f));
  }
  go->SetActive(true);
  return go;
}

eng::Node* ObjectPool::Get(const std::string& moldName, eng::Node* parent, bool isResetPos) {
  return GetGO("", moldName, parent, isResetPos);
}

eng::Node* ObjectPool::Get(const std::string& moldName, bool isResetPos) {
  return GetGO("", moldName, poolTrans.get(), isResetPos);
}

eng::Node* ObjectPool::Get(const std::string& path, const std::string& moldName, eng::Node* parent, bool isResetPos) {
  return GetGO(path, moldName, parent, isResetPos);
}

eng::Node* ObjectPool::Get(const std::string& path, const std::string& moldName, bool isResetPos) {
  return GetGO(path, moldName, poolTrans.get(), isResetPos);
}

eng::Node* ObjectPool::Recycle(eng::Node* obj, bool isResetParent) {
  if (!obj) {
    eng::Log::Warning("ObjectPool.Recycle: nothing to recycle");
    return nullptr;
  }
  WaitingFor(obj->name()).emplace_back(obj);
  // Put away first, then moved: a clone that arrives inactive leaves the pool root's part of the
  // scene's frame lists as it was, so the next frame need not look through every waiting clone.
  obj->SetActive(false);
  if (isResetParent && poolTrans.get()) obj->SetParent(poolTrans.get(), true);
  return obj;
}

void ObjectPool::Clear() {
  kinds_.clear();
  waitingByName_.clear();
  poolDic.clear();
  GODic.clear();
  allPoolDic.clear();
  handedOut_.clear();
}

void ObjectPool::ForgetDropped() {
  // Now and then is enough: each time the list has doubled since the last sweep.
  if (handedOut_.size() < sweepAt_) return;
  std::erase_if(handedOut_, [](const auto& entry) { return entry.first.expired(); });
  sweepAt_ = std::max<size_t>(64, 2 * handedOut_.size());
}

void ObjectPool::WarnNotHandedOut() { eng::Log::Warning("RecycleObj: the object did not come from the pool"); }
