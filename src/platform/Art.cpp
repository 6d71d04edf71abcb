/*
 * Builds the shapes that picture recipes stack, and copies recipes into room set aside beforehand.
 * The builders chain: an ellipse starts as a circle, a rhombus as an ellipse, and each step
 * overwrites only what differs, so a change to the circle reaches the shapes built on it. A kept
 * recipe is first given room for the library's largest, then refilled by copying.
 */
#include "platform/Art.h"

#include <algorithm>

namespace gloop {

Shape CircleShape(Vec2 centre, float r, Color color) {
  Shape s;
  s.kind = Shape::Kind::Circle;
  s.centre = centre;
  s.size = {r, r};
  s.color = color;
  return s;
}

Shape EllipseShape(Vec2 centre, Vec2 radii, Color color) {
  Shape s = CircleShape(centre, radii.x, color);
  s.kind = Shape::Kind::Ellipse;
  s.size = radii;
  return s;
}

Shape RhombusShape(Vec2 centre, Vec2 half, Color color) {
  Shape s = EllipseShape(centre, half, color);
  s.kind = Shape::Kind::Rhombus;
  return s;
}

Shape RingShape(Vec2 centre, float r, float halfWidth, Color color) {
  Shape s = CircleShape(centre, r, color);
  s.kind = Shape::Kind::Ring;
  s.width = halfWidth;
  return s;
}

Shape RoundBoxShape(float corner, Color color) {
  Shape s;
  s.kind = Shape::Kind::RoundBox;
  s.margin = {0.5f, 0.5f};
  s.width = corner;
  s.color = color;
  return s;
}

Shape HaloShape(Vec2 centre, float core, float spread, Color color) {
  // The size is where the light ends, the width where it peaks: core 0.9 and spread 0.3 give 1.2
  // and 0.9.
  Shape s = CircleShape(centre, core + spread, color);
  s.kind = Shape::Kind::Halo;
  s.width = core;
  s.margin = {0, 0};
  return s;
}

Shape RoundBody(float rimDarkening) {
  Shape s = CircleShape({0, 0}, 1, Grey(1));
  // With `rimDarkening` 0.2 the grey stays 1 out to 0.86, then eases to 0.8 at the rim.
  s.shade = {.kind = Shade::Kind::Radial, .from = 0.86f, .to = 1, .change = -rimDarkening};
  return s;
}

std::vector<Shape> Gloss(float alpha) {
  return {EllipseShape({-0.36f, 0.46f}, {0.24f, 0.14f}, Grey(1, alpha)),
          CircleShape({-0.1f, 0.6f}, 0.06f, Grey(1, alpha))};
}

Shape Capsule(float roundness, float bottomShade) {
  Shape s = RoundBoxShape(roundness, Grey(1));
  // Heights below the centre are negative, so the shade runs downwards from -0.3 to -1.
  s.shade = {.kind = Shade::Kind::Vertical, .from = -0.3f, .to = -1, .change = -bottomShade};
  return s;
}

Shape CapsuleGloss(float alpha) {
  // Along the upper half, its ends well in from the capsule's round ends.
  Shape s = RoundBoxShape(0.2f, Grey(1, alpha));
  s.centre = {0, 0.42f};
  // Leaves about 0.2 of the half height, matching the corner radius, so the stripe's ends are
  // round.
  s.inset = 0.8f;
  return s;
}

void PictureLibrary::ReserveRoomForAny(PictureRecipe& kept) const {
  // Separate maxima, as the longest layers may belong to different recipes.
  size_t tinted = 0, overlay = 0;
  for (const auto& [name, r] : recipes_) {
    tinted = std::max(tinted, r.tinted.size());
    overlay = std::max(overlay, r.overlay.size());
  }
  kept.tinted.reserve(tinted);
  kept.overlay.reserve(overlay);
}

// `from` and `to` must be different recipes: a vector cannot be assigned from its own range.
void CopyRecipe(const PictureRecipe& from, PictureRecipe& to) {
  to.tinted.assign(from.tinted.begin(), from.tinted.end());
  to.overlay.assign(from.overlay.begin(), from.overlay.end());
  to.keepsShape = from.keepsShape;
  to.reach = from.reach;
}

}  // namespace gloop
