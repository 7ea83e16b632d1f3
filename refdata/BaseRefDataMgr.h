#pragma once
// Generic table loader: one record type's table from "refdata/<name>" into its map.
#include <string>
#include <typeinfo>

#include "base/LocalAssetMgr.h"
#include "base/Singleton.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefTable.h"

template <class T>
class BaseRefDataMgr : public Singleton<T> {
 public:
  // Tables requested and not finished yet.
  static inline int32_t pendings = 0;

  template <class TKey, class TRef>
  void LoadGeneric(RefTable<TKey, TRef>& _table) {
    pendings += 1;
    const std::string name = D2TableMgr::TableNameOf(typeid(TRef));
    eng::Log::Info("LoadTable:<" + name + "> start ...");
    LocalAssetMgr::Instance()->Load_RefData(name, [&_table](const eng::TextAsset* resource) {
      TableInfo rows = D2TableMgr::LoadTable(resource, 2, 3);
      if (D2TableMgr::LoadByTable(_table, rows)) pendings -= 1;
    });
  }

  // The same as a delayed routine: requests the table, then waits frame by frame until every
  // requested table has finished.
  template <class TKey, class TRef>
  eng::Routine Co_LoadGeneric(RefTable<TKey, TRef>& _table) {
    LoadGeneric(_table);
    while (pendings > 0) co_await eng::NextFrame{};
  }
};
