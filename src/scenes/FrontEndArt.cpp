#include "scenes/FrontEndArt.h"

namespace gloop {

namespace {

// The emblem: a drop of slime hanging from a bar by a thick neck, two drips falling off it; a
// face and a gloss on top. The body takes the tint, the bar and the face do not.
PictureRecipe Emblem() {
  PictureRecipe p;
  Shape body = CircleShape({0, -0.12f}, 0.6f, Grey(1));
  body.shade = {.kind = Shade::Kind::Radial, .from = 0.4f, .to = 0.62f, .change = -0.25f};
  Shape neck = EllipseShape({0, 0.42f}, {0.24f, 0.3f}, Grey(0.92f));
  p.tinted = {neck, body, CircleShape({-0.36f, -0.74f}, 0.1f, Grey(0.9f)),
              CircleShape({0.3f, -0.84f}, 0.07f, Grey(0.9f)), EllipseShape({-0.36f, -0.6f}, {0.05f, 0.1f}, Grey(0.9f))};
  const Color bar{0.86f, 0.88f, 0.96f, 1};
  Shape barShape = EllipseShape({0, 0.74f}, {0.92f, 0.1f}, bar);
  barShape.shade = {.kind = Shade::Kind::Vertical, .from = 0.7f, .to = 0.64f, .change = -0.2f};
  const Color eye{0.07f, 0.07f, 0.11f, 1};
  p.overlay = {barShape,
               EllipseShape({-0.24f, 0.04f}, {0.2f, 0.1f}, Grey(1, 0.5f)),
               EllipseShape({-0.18f, -0.1f}, {0.07f, 0.1f}, eye),
               EllipseShape({0.18f, -0.1f}, {0.07f, 0.1f}, eye),
               CircleShape({-0.16f, -0.06f}, 0.025f, Grey(1, 0.9f)),
               CircleShape({0.2f, -0.06f}, 0.025f, Grey(1, 0.9f))};
  Shape smile = RingShape({0, -0.22f}, 0.13f, 0.022f, eye);
  smile.below = -0.26f;
  p.overlay.push_back(smile);
  return p;
}

// A panel: a rounded card, a little darker towards its foot.
PictureRecipe Panel() {
  Shape card = RoundBoxShape(0.12f, Grey(1));
  card.shade = {.kind = Shade::Kind::Vertical, .from = 0.2f, .to = -1, .change = -0.12f};
  PictureRecipe p;
  p.tinted = {card};
  p.keepsShape = true;
  return p;
}

// A control: a capsule with a shine along its top.
PictureRecipe Button() {
  PictureRecipe p;
  p.tinted = {Capsule(1, 0.25f)};
  p.overlay = {CapsuleGloss(0.3f)};
  p.keepsShape = true;
  return p;
}

// A flat sheet, stretched over the whole view.
PictureRecipe Sheet() {
  Shape s = RoundBoxShape(0, Grey(1));
  s.kind = Shape::Kind::Box;
  s.margin = {0, 0};
  PictureRecipe p;
  p.tinted = {s};
  return p;
}

}  // namespace

void RegisterFrontEndArt(PictureLibrary& library) {
  library.Add("emblem", Emblem());
  library.Add("panel", Panel());
  library.Add("button", Button());
  library.Add("sheet", Sheet());
}

void RegisterFrontEndSounds(SoundLibrary& library) {
  // Yes: a bright upward chirp of two notes.
  library.Add("selectSound",
              {.seconds = 0.26,
               .parts = {{.length = 0.12, .from = 660, .to = 880, .amp = 0.6, .decay = 14, .overtone = 0.3},
                         {.start = 0.09, .length = 0.17, .from = 990, .to = 1320, .amp = 0.55, .decay = 12}},
               .peak = 0.55f});
  // Any other press: a soft low tick.
  library.Add("pressSound",
              {.seconds = 0.07,
               .parts = {{.length = 0.07, .from = 420, .to = 300, .amp = 0.6, .attack = 0.002, .decay = 35}},
               .peak = 0.4f});
}

}  // namespace gloop
