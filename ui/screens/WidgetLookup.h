#pragma once
// Small helpers the windows share: widgets by child path (a missing one is a content error and
// says so), pictures from the UI atlas, and world positions for flying coins.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace eng {
class Image;
}

class WidgetLookup {
 public:
  // The T on the node at `path` below `from`; nullptr, with an error line naming the path, when
  // the node or the component is missing.
  template <class T>
  static T* Find(const eng::Node* from, std::string_view path) {
    eng::Node* n = FindNode(from, path);
    if (!n) return nullptr;
    T* t = n->GetComponent<T>();
    if (!t) ReportMissing(from, path, eng::TypeNameOf<T>());
    return t;
  }
  // The node at `path` below `from`; nullptr, with an error line, when missing.
  static eng::Node* FindNode(const eng::Node* from, std::string_view path);

  // The sprite of that name from the atlas on the image; a missing sprite logs
  // "Sprite is null <atlas>/<name>" and clears the picture. setNative sizes the image to the sprite.
  static void SetSprite(eng::Image* image, const std::string& spriteName, const std::string& atlasName, bool setNative);

  // World position of a node (the zero vector for none).
  static eng::Vec3 WorldPosition(const eng::Node* node);

 private:
  static void ReportMissing(const eng::Node* from, std::string_view path, std::string_view what);
};
