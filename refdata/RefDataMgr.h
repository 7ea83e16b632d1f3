#pragma once
// The game's registry of reference tables, loaded once at start-up.
#include <functional>
#include <vector>

#include "engine/routine/Routine.h"
#include "refdata/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
 public:
  // Every table, synchronously, in a fixed order (the order of the load log).
  void InitBasic();

  // The delayed form: runs the routines of its list one after another on the delegator. The list
  // is empty: start-up loads everything through InitBasic.
  eng::Routine Init();

  // Forgets every loaded record of the eleven tables (tests that load tables of their own).
  static void ClearTables();

 private:
  std::vector<std::function<eng::Routine()>> InitRoutines();
};
