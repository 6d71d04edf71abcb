#pragma once
// Draws a world with SDL's renderer: the camera's background, sprites, particles and world
// text in sorting order, the glow of over-bright colours when the camera's bloom is on, then
// the interface layer on top.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Math.h"
#include "platform/Ui.h"
#include "platform/sdl/Bloom.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/TextCache.h"

namespace gloop {

class World;

class SceneDrawer {
 public:
  /// The background where no camera draws, and the colour of the bands around the view.
  static constexpr Color kDefaultBackground = kNoCameraBackground;
  static constexpr Color kBorderColor{0.02f, 0.02f, 0.03f, 1};

  SceneDrawer(SDL_Renderer* renderer, const std::string& fontPath);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  /// Draws `world` into the game view `view` (renderer output pixels): the whole output on a
  /// screen of a shape the camera fills, else the rest of it is a dark band.
  /// `exact`: a frame that is kept (a screenshot) draws every picture at its own size, however
  /// long that takes.
  void Draw(World& world, SDL_Rect view, bool exact = false);
  /// Whether the renderer is SDL's software one, which draws into pixels in memory.
  bool software() const { return software_; }
  /// The software renderer's pixels (32 bits each), which the glow is added into directly;
  /// null: the glow is spread by the renderer itself.
  void SetPixels(SDL_Surface* pixels) {
    pixels_ = software_ && pixels && pixels->format->BytesPerPixel == 4 ? pixels : nullptr;
  }
  /// Clears the output to what `world`'s frame is drawn on: its background in `view`, the
  /// bands around it. Nothing of the world itself is drawn.
  void DrawBackground(const World& world, SDL_Rect view);
  /// Draws `world` as `Draw` does, to make its pictures and texts, and keeps them until they
  /// are drawn again; the renderer's output is left for the next frame to clear.
  void Prepare(World& world, SDL_Rect view);
  const std::string& fontPath() const { return text_.fontPath(); }
  const TextCache& texts() const { return text_; }
  /// Pictures made so far: textures for pictures, prints, texts and the veil, and the glow's
  /// small copies. A frame that makes none shows nothing it had not shown before.
  uint64_t picturesMade() const {
    return pictures_.texturesMade() + text_.texturesMade() + veilsMade_ + bloom_.picturesMade();
  }

 private:
  // Draws the laid-out pictures and texts in list order.
  void DrawOps(const std::vector<DrawOp>& ops);
  void DrawPicture(const std::string& name, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, Color c);
  // Draws what needs no texture of the caller's (a flat fill, a software print) and is true,
  // or hands back the layers to copy; false when there is nothing to draw.
  bool DrawLayers(const std::string& name, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, Color c,
                  SDL_Texture*& layer, SDL_Texture*& gloss);
  // The software renderer's upright copy: one print, its opaque middle unblended. False when
  // there is no print to draw (the layered copy serves).
  bool DrawPrint(const std::string& name, const SDL_FRect& dst, SDL_RendererFlip flip, Color c);
  // The software renderer's large translucent fill.
  void FillVeil(const SDL_FRect& part, SDL_Color color);
  void DrawText(const std::string& text, float pixels, float x, float y, TextAlign align, Color c);
  // The output cleared to `background` in `view` and the bands' colour around it; the
  // viewport left on the view.
  void ClearView(Color background, SDL_Rect view);
  SDL_Renderer* renderer_;
  bool software_ = false;
  PictureCache pictures_;
  std::vector<PrintPiece> pieces_;
  // The veil's strip: opaque, of the fill's colour, as wide as the view.
  static constexpr int kVeilStripRows = 64;
  static constexpr float kVeilArea = 0.25f;  // of the view: smaller fills are filled as they are
  SDL_Texture* veilStrip_ = nullptr;
  int veilW_ = 0;
  Uint32 veilRgb_ = 0;
  uint64_t veilsMade_ = 0;
  std::vector<Uint32> veilPixels_;
  const PictureLibrary* library_ = nullptr;  // the drawn world's, during Draw
  TextCache text_;
  bool preparing_ = false;  // while Prepare draws
  // The software renderer's pixels, which the glow is added into; null on a GPU.
  SDL_Surface* pixels_ = nullptr;
  SdlBloom bloom_;
  // The view's size while a frame is drawn: pictures are cut to it.
  float viewW_ = 0, viewH_ = 0;
  // A frame's lists, kept so that drawing a frame allocates nothing once they have grown.
  DrawFrameBuilder frames_;
};

}  // namespace gloop
