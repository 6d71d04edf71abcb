#pragma once
// Pictures as recipes: an ordered stack of anti-aliased shapes, each with its colour and its
// shading, painted in two layers (one the sprite's colour tints, one drawn untinted on top).
// The game fills a library of them by name; a backend turns a recipe into pixels at the size it
// draws, so no backend needs to know what a picture shows.
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace gloop {

/// How a shape's colour changes across it: `change` is added to its grey levels (or to its
/// alpha) in full beyond `to`, eased in smoothly from `from`. Distances are in the shape's units.
struct Shade {
  enum class Kind {
    Flat,
    Radial,            // by the distance from the shape's centre
    Vertical,          // by the height above the centre (negative below it)
    VerticalMirrored,  // by the distance above or below the centre
    Facets,            // a cut stone: four flat greys, see `facets`
  };
  Kind kind = Kind::Flat;
  float from = 0, to = 1;
  float change = 0;
  bool onAlpha = false;
  /// Facets: the greys below the falling diagonal left and right of the vertical axis, then
  /// above it left and right.
  float facets[4] = {1, 1, 1, 1};
};

/// One shape of a picture. Round shapes (circle, ellipse, rhombus, ring, lobes, halo) are
/// measured in units of the picture's radius, the smaller half side of the sprite's rectangle
/// less `margin` pixels, and centred on the picture; boxes are measured in units of their own
/// smaller half side and fill the sprite's rectangle less `margin` and `inset`.
struct Shape {
  // Halo: a soft light, see `HaloShape`.
  enum class Kind { Circle, Ellipse, Rhombus, Ring, Lobes, RoundBox, Box, Halo };
  Kind kind = Kind::Circle;
  Color color{1, 1, 1, 1};
  Shade shade;
  /// Pixels left clear at the picture's edges, each way.
  Vec2 margin{1, 1};
  Vec2 centre{0, 0};
  /// Circle, ring, lobes: the (outer) radius in x. Ellipse: the radii. Rhombus: half diagonals.
  Vec2 size{1, 1};
  /// Ring: half the band's width, at least `minWidthPixels`. RoundBox: the corner radius.
  /// Lobes: how deep the lobes cut in, as a share of the radius. Halo: the radius where it is
  /// brightest.
  float width = 0;
  float minWidthPixels = 0;
  /// Boxes: how far in from the edges they stand, at least `minInsetPixels`; never so far that
  /// the box is narrower than its corners.
  float inset = 0, minInsetPixels = 0;
  /// Lobes: how many.
  int lobes = 0;
  /// Ring: a disc painted under the band, up to its middle (alpha 0: none).
  Color inside{1, 1, 1, 0};
  /// Only the part below this height is painted.
  float below = std::numeric_limits<float>::infinity();
  /// Only the part within this distance of the picture's centre is painted, in units of the
  /// picture's radius: a pattern stays inside the round body it lies on.
  float within = std::numeric_limits<float>::infinity();
};

/// A grey level with an alpha, the usual colour of a tinted layer.
constexpr Color Grey(float v, float alpha = 1) { return {v, v, v, alpha}; }

/// A circle of radius `r` at `centre`.
Shape CircleShape(Vec2 centre, float r, Color color);
/// An ellipse with radii `radii` at `centre`.
Shape EllipseShape(Vec2 centre, Vec2 radii, Color color);
/// A rhombus with half diagonals `half` at `centre`.
Shape RhombusShape(Vec2 centre, Vec2 half, Color color);
/// A thin ring of outer radius `r`, its band `halfWidth` each side of its middle.
Shape RingShape(Vec2 centre, float r, float halfWidth, Color color);
/// A box filling the picture with rounded corners of radius `corner`.
Shape RoundBoxShape(float corner, Color color);
/// A soft light around `centre`: `color` in full at `core` units from it (0: at the centre, 1: a
/// ring's band), falling off quadratically to nothing `spread` units further out and, for a
/// core above 0, as far in. Lets a picture look lit without any post-effect.
Shape HaloShape(Vec2 centre, float core, float spread, Color color);

// Composite looks several pictures share.

/// A round body in the sprite's colour with a rim `rimDarkening` darker, so it reads as round.
Shape RoundBody(float rimDarkening);
/// The white highlight on a round body's upper left: an oval and a small dot.
std::vector<Shape> Gloss(float alpha);
/// A capsule filling the picture: ends rounded by `roundness` (1: half circles) and the lower
/// part `bottomShade` darker.
Shape Capsule(float roundness, float bottomShade);
/// A capsule's shine: a thin light stripe along its upper half.
Shape CapsuleGloss(float alpha);

/// How a picture is made.
struct PictureRecipe {
  /// Painted in order, then multiplied by the sprite's colour.
  std::vector<Shape> tinted;
  /// Painted in order and drawn untinted over the tinted layer (empty: none).
  std::vector<Shape> overlay;
  /// Pictures whose rounded ends must not stretch are made again at each size they are drawn;
  /// the others are made square and stretched.
  bool keepsShape = false;
  /// How far the picture reaches past its sprite's rectangle, as a factor around its centre:
  /// above 1 leaves room for a halo. The shapes are still measured against the rectangle, so
  /// the body keeps its size and only the light spills over.
  float reach = 1;
};

/// Every picture the game shows, by name.
class PictureLibrary {
 public:
  /// Adds (or replaces) the recipe called `name`.
  void Add(std::string name, PictureRecipe recipe) { recipes_[std::move(name)] = std::move(recipe); }
  /// The recipe called `name`, or nullptr; valid until the recipe is replaced or the library dies.
  const PictureRecipe* Find(const std::string& name) const {
    auto it = recipes_.find(name);
    return it == recipes_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, PictureRecipe>& all() const { return recipes_; }
  /// Gives `kept` room for the largest of these recipes, so that `CopyRecipe` fills it from any
  /// of them without an allocation (a copy a picture is made from while play goes on).
  void ReserveRoomForAny(PictureRecipe& kept) const;

 private:
  std::map<std::string, PictureRecipe> recipes_;
};

/// `from` copied into `to`, in the room `to` already has.
void CopyRecipe(const PictureRecipe& from, PictureRecipe& to);

}  // namespace gloop
