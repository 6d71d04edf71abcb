#pragma once
// What a frame draws, worked out once for every backend that shows the game: the background,
// the world's pictures and texts in sorting order, the interface in its drawing order, and the
// world objects that fly over it, each placed in view pixels. A backend only turns these into
// its own drawing calls.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ui.h"

namespace gloop {

class Component;
class World;
struct PictureRecipe;
enum class TextAlign;

/// One picture or line of text, in view pixels with the origin at the top-left, y down.
struct DrawOp {
  enum class Kind { Picture, Text };
  Kind kind = Kind::Picture;
  /// The picture's name, or the text itself.
  const std::string* name = nullptr;
  /// Picture: its sprite's rectangle (a recipe's reach goes past it, around the same centre).
  float x = 0, y = 0, w = 0, h = 0;
  /// Picture: clockwise turn on the screen, degrees; mirrored across its vertical and
  /// horizontal middle lines.
  double angle = 0;
  bool flipX = false, flipY = false;
  /// Text: the line height in pixels, the anchor point (x as `align` says, y the middle).
  float pixels = 0;
  TextAlign align{};
  Color color;
};

/// One frame's drawing, valid until the world changes.
struct DrawFrame {
  /// The colour the view is cleared to (the main camera's, opaque).
  Color background;
  /// The world passes are drawn only through an active main camera.
  bool worldVisible = false;
  /// The camera's bloom: over-bright colours glow when on.
  bool bloom = false;
  float bloomIntensity = 1;
  /// The world under the interface, the interface, the world over the interface.
  std::vector<DrawOp> world, interface, over;
};

/// The background where no camera draws.
constexpr Color kNoCameraBackground{0.06f, 0.06f, 0.09f, 1};

/// The pixel size a picture drawn `w` x `h` pixels is rasterised at: a few sizes serve all,
/// so a cache keeps few copies (a round picture one square copy for a range of sizes).
struct RasterSize {
  int w, h;
};
/// `shapeStep`: the pixel step a picture that keeps its shape is sized in (a renderer that
/// copies pictures one texel to a pixel wants every size).
RasterSize RasterSizeFor(const PictureRecipe& recipe, float w, float h, int shapeStep = 2);

/// Lays out what a world shows, frame after frame, in lists it keeps, made with room for a busy
/// scene (a burst of confetti over the course): a frame allocates nothing unless it shows more
/// than that.
class DrawFrameBuilder {
 public:
  DrawFrameBuilder();
  /// What `world` shows on a view of `viewW` x `viewH` pixels. The frame stays valid until the
  /// next call or until the world changes.
  const DrawFrame& Build(const World& world, float viewW, float viewH);

  /// A world picture, particle system or text, before it is laid out.
  struct Item {
    enum class Kind { Sprite, Particles, Text };
    Kind kind;
    int order;
    size_t seq;
    const Component* c;
  };

 private:
  DrawFrame frame_;
  std::vector<Item> items_, over_;
  UiDrawOrder uiOrder_;
};

}  // namespace gloop
