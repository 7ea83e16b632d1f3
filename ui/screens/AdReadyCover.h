#pragma once
// On a button that plays a rewarded ad: while no ad is ready to show, the button wears its
// disabled cover (the child named by "cover", "noAd" unless the prefab says otherwise), as a price
// the balance does not reach does. The button keeps its taps, which then say that no ad is ready.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class Node;
}

class AdReadyCover : public eng::ComponentT<AdReadyCover> {
 public:
  std::string cover = "noAd";

  void LoadFields(const eng::Fields& f) override;

 protected:
  void Update() override;
};
