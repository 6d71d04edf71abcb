#include "scenes/MenuArt.h"

namespace gloop {

namespace {

// A flat fill of the whole rectangle: the backdrop that dims the game under a panel.
PictureRecipe Backdrop() {
  Shape fill = RoundBoxShape(0, Grey(1));
  fill.kind = Shape::Kind::Box;
  fill.margin = {0, 0};
  PictureRecipe p;
  p.tinted = {fill};
  return p;
}

// The band behind the top bar: solid over its upper part, fading out towards its lower edge, so
// the course slides under the bar's words without a hard line.
PictureRecipe TopBand() {
  Shape fill = RoundBoxShape(0, Grey(1));
  fill.kind = Shape::Kind::Box;
  fill.margin = {0, 0};
  fill.shade = {.kind = Shade::Kind::Vertical, .from = 0.1f, .to = -1, .change = -1, .onAlpha = true};
  PictureRecipe p;
  p.tinted = {fill};
  return p;
}

// A card with round corners and a lit rim, the panel's face.
PictureRecipe Card(float corner) {
  Shape face = RoundBoxShape(corner, Grey(1));
  face.shade = {.kind = Shade::Kind::Vertical, .from = -1, .to = 1, .change = 0.08f};
  Shape rim = RoundBoxShape(corner, Grey(1.25f));
  PictureRecipe p;
  p.tinted = {rim, face};
  p.tinted[1].inset = 0.04f;
  p.tinted[1].minInsetPixels = 2;
  p.keepsShape = true;
  return p;
}

// A round key, lit from above.
PictureRecipe Key() {
  Shape disc = CircleShape({0, 0}, 1, Grey(1));
  disc.shade = {.kind = Shade::Kind::Vertical, .from = -1, .to = 1, .change = 0.12f};
  PictureRecipe p;
  p.tinted = {CircleShape({0, 0}, 1, Grey(0.7f)), disc};
  p.tinted[1].size = {0.93f, 0.93f};
  return p;
}

// Two upright bars.
PictureRecipe PauseIcon() {
  PictureRecipe p;
  p.tinted = {EllipseShape({-0.36f, 0}, {0.2f, 0.78f}, Grey(1)), EllipseShape({0.36f, 0}, {0.2f, 0.78f}, Grey(1))};
  return p;
}

// The "off" mark laid over a dimmed icon: a red disc with a white bar across it.
void AddOffBadge(PictureRecipe& p) {
  p.overlay.push_back(CircleShape({0.52f, -0.52f}, 0.42f, {0.9f, 0.25f, 0.25f, 1}));
  p.overlay.push_back(EllipseShape({0.52f, -0.52f}, {0.27f, 0.07f}, Grey(1)));
}

// A loudspeaker, with its sound waves when on.
PictureRecipe Speaker(bool on) {
  const float g = on ? 1 : 0.55f;
  PictureRecipe p;
  p.tinted = {EllipseShape({-0.55f, 0}, {0.17f, 0.24f}, Grey(g)), RhombusShape({-0.38f, 0}, {0.3f, 0.52f}, Grey(g))};
  if (on) {
    p.tinted.push_back(EllipseShape({0.12f, 0}, {0.07f, 0.3f}, Grey(1)));
    p.tinted.push_back(EllipseShape({0.4f, 0}, {0.07f, 0.5f}, Grey(1)));
    p.tinted.push_back(EllipseShape({0.68f, 0}, {0.07f, 0.7f}, Grey(1)));
  } else {
    AddOffBadge(p);
  }
  return p;
}

// A phone, shaking when on.
PictureRecipe Phone(bool on) {
  const float g = on ? 1 : 0.55f;
  PictureRecipe p;
  p.tinted = {EllipseShape({0, 0}, {0.34f, 0.7f}, Grey(g)), EllipseShape({0, 0.02f}, {0.24f, 0.52f}, Grey(g * 0.35f))};
  if (on) {
    for (float side : {-1.0f, 1.0f}) {
      p.tinted.push_back(EllipseShape({side * 0.56f, 0}, {0.05f, 0.34f}, Grey(1)));
      p.tinted.push_back(EllipseShape({side * 0.74f, 0}, {0.05f, 0.22f}, Grey(1)));
    }
  } else {
    AddOffBadge(p);
  }
  return p;
}

// A five-pointed star for the rating key.
PictureRecipe Star() {
  Shape star = CircleShape({0, 0}, 0.85f, Grey(1));
  star.kind = Shape::Kind::Lobes;
  star.lobes = 5;
  star.width = 0.3f;
  PictureRecipe p;
  p.tinted = {star};
  p.overlay = {CircleShape({-0.15f, 0.15f}, 0.12f, Grey(1, 0.5f))};
  return p;
}

// A fingertip seen from above, with the ring of its touch.
PictureRecipe Finger() {
  PictureRecipe p;
  p.tinted = {EllipseShape({0, -0.25f}, {0.36f, 0.72f}, Grey(1)), CircleShape({0, 0.25f}, 0.36f, Grey(1))};
  p.overlay = {EllipseShape({0, 0.36f}, {0.2f, 0.16f}, {0.85f, 0.72f, 0.7f, 0.9f}),
               RingShape({0, 0.25f}, 0.58f, 0.05f, Grey(1, 0.7f))};
  return p;
}

}  // namespace

void RegisterMenuArt(PictureLibrary& library) {
  library.Add("menuBackdrop", Backdrop());
  library.Add("menuCard", Card(0.12f));
  library.Add("topBand", TopBand());
  library.Add("menuButton", Card(0.45f));
  library.Add("menuKey", Key());
  library.Add("pauseIcon", PauseIcon());
  library.Add("soundOn", Speaker(true));
  library.Add("soundOff", Speaker(false));
  library.Add("vibrationOn", Phone(true));
  library.Add("vibrationOff", Phone(false));
  library.Add("star", Star());
  library.Add("finger", Finger());
}

}  // namespace gloop
