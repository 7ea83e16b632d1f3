#pragma once
// Placeholder: the floor's level-up panel; the floor panels replace this file. The floor creates,
// refreshes and clears it at the points where the real panel will act.
namespace eng {
class Node;
}
class RoadControl;

class RoadUI {
 public:
  RoadUI(int _bh, eng::Node* _Obj, RoadControl* _roadControl) : bh(_bh), Obj(_Obj), roadControl(_roadControl) {}
  int bh;
  eng::Node* Obj;
  RoadControl* roadControl;
  int views = 0;
  bool cleared = false;
  void SetView() { ++views; }
  void Clear() { cleared = true; }
};
