#pragma once
// Clones scene-object templates on demand and keeps recycled clones for reuse, so that enemies,
// projectiles, effects and the camera are made once and reused for the rest of the run.
//
// Every clone is named template name + "(Clone)"; recycled clones wait, inactive, in poolDic
// under that name and are reused oldest first. Templates load once through
// LocalAssetMgr::Load_Mold and are remembered by template name alone, so two templates of the
// same name in different folders share whichever loaded first.
#include <deque>
#include <map>
#include <string>

#include "base/Singleton.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

class ObjectPool : public Singleton<ObjectPool> {
 public:
  // Weak handles: a pooled clone or template destroyed elsewhere simply drops out.
  std::map<std::string, std::deque<eng::Weak<eng::Node>>> poolDic;
  std::map<std::string, eng::Weak<eng::Node>> GODic;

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

  // Forgets every pooled clone and template (the objects themselves are left alone).
  void Clear();

 private:
  eng::Weak<eng::Node> poolTrans;
};
