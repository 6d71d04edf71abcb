#pragma once
// The drawing model, independent of any backend: sprites with a swappable picture and a tint,
// shared materials, world-space text. Backends draw what these components describe.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

/// A picture, named by what it shows; backends rasterise the recipe of that name.
struct Picture {
  std::string name;
  bool operator==(const Picture&) const = default;
};

/// A colour shared by several renderers (all bars use one).
struct Material {
  std::string name;
  Color color{1, 1, 1, 1};
};
using MaterialRef = std::shared_ptr<Material>;
inline MaterialRef MakeMaterial(std::string name, Color c) {
  return std::make_shared<Material>(Material{std::move(name), c});
}

/// Draws a picture centred on its object, `size` world units at scale 1.
class SpriteRenderer : public Component {
 public:
  GLOOP_COMPONENT(SpriteRenderer)
  Picture picture;
  /// Multiplies the picture's colour; components above 1 glow where bloom is on.
  Color color{1, 1, 1, 1};
  /// Optional shared material whose colour also multiplies the picture.
  MaterialRef material;
  Vec2 size{1, 1};
  /// Higher orders draw on top.
  int sortingOrder = 0;
  /// Drawn after the interface layer, over it (still by `sortingOrder` among such sprites): a
  /// world object flying onto an interface element stays in sight as it crosses the interface.
  bool overInterface = false;
  /// The tint the backend draws with: the colour times the material's colour.
  Color finalColor() const { return material ? color * material->color : color; }
  void ListContent(ContentNames& names) const override { names.pictures.push_back(picture.name); }
};

enum class TextAlign { Left, Center, Right };

/// World-space text centred on its object.
class TextLabel : public Component {
 public:
  GLOOP_COMPONENT(TextLabel)
  std::string text;
  Color color{1, 1, 1, 1};
  /// Height of a line, world units.
  float fontSize = 1;
  TextAlign align = TextAlign::Center;
  int sortingOrder = 10;
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
