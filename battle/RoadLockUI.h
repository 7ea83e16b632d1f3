#pragma once
// Placeholder: the floor's lock panel; the floor panels replace this file. The floor creates and
// clears it at the points where the real panel will act.
namespace eng {
class Node;
}
class RoadControl;

class RoadLockUI {
 public:
  RoadLockUI(int _bh, eng::Node* _Obj, RoadControl* _roadControl) : bh(_bh), Obj(_Obj), roadControl(_roadControl) {}
  int bh;
  eng::Node* Obj;
  RoadControl* roadControl;
  bool cleared = false;
  void SetView() {}
  void Clear() { cleared = true; }
};
