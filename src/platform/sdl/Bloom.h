#pragma once
// The glow of over-bright colours on SDL's renderer: the glowing parts drawn at a quarter of the
// view's resolution, spread there, and added back over the view, only in the tiles their light
// reaches. The drawer that owns it hands in what a frame needs.
#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/DrawList.h"
#include "platform/GlowSpread.h"
#include "platform/Math.h"
#include "platform/sdl/PictureCache.h"

namespace gloop {

class SdlBloom {
 public:
  /// `software`: the renderer is SDL's software one, which stretches copies itself.
  SdlBloom(SDL_Renderer* renderer, bool software);
  ~SdlBloom();
  SdlBloom(const SdlBloom&) = delete;
  SdlBloom& operator=(const SdlBloom&) = delete;

  /// The over-bright part of each picture's colour in `ops`, to be spread next.
  void Collect(const std::vector<DrawOp>& ops, const PictureLibrary& library);
  /// Draws the collected glows small and spreads them; true when there is light to add. The
  /// render target is left as it was. `pixels`: the software renderer's pixels the light is
  /// added into directly, or null for the renderer to spread and add it; the same for the Add
  /// that follows.
  bool Spread(SDL_Rect view, float intensity, PictureCache& pictures, const PictureLibrary& library,
              SDL_Surface* pixels);
  /// Adds the spread glow over the view.
  void Add(SDL_Rect view, SDL_Surface* pixels);

 private:
  struct Glow {
    const std::string* picture;  // the drawn component's, alive for the frame
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    Color color;
  };
  // Draws the copies of `texture`'s texels (added, as its blend mode is set).
  void DrawCopies(SDL_Texture* texture);
  // The software renderer's spread, from the glows drawn small in the target (current);
  // `previous` is the target to go back to. Then added into its pixels.
  bool SpreadOnCpu(SDL_Rect view, SDL_Texture* previous, std::span<const GlowTap> taps);
  void AddOnCpu(SDL_Rect view, SDL_Surface* pixels);

  SDL_Renderer* renderer_;
  bool software_;
  // The glowing parts at a quarter of the view's resolution, and their spread, added over the
  // view in one copy.
  SDL_Texture* target_ = nullptr;
  SDL_Texture* spread_ = nullptr;
  int w_ = 0, h_ = 0;
  // The tiles, marked where glows are drawn and where they and their spread reach, and the
  // rectangles of each kind, in bloom texels.
  static constexpr int kTile = 4;
  static constexpr uint8_t kDrawnTile = 1, kLitTile = 2;
  std::vector<uint8_t> tiles_;
  std::vector<PixelRect> drawn_, lit_;
  // The copies of a spread or an enlargement: texels, where they land, at what alpha; and on a
  // GPU their corners, drawn at once.
  struct Copy {
    PixelRect from;
    SDL_FRect to;
    Uint8 alpha;
  };
  std::vector<Copy> copies_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  // The software renderer's spread: the glows read back and spread, the texels of each row
  // that are lit, and the view's pixels the light reaches.
  std::vector<uint32_t> in_, out_;
  std::vector<PixelRect> areas_;
  std::vector<std::pair<int, int>> litRows_;
  std::vector<Glow> glows_;
};

}  // namespace gloop
