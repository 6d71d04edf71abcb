#pragma once
// The desktop's stand-in for a rewarded video (`SimulatedVideo`), drawn with SDL's renderer.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/SimulatedVideo.h"

namespace gloop {

class TextCache;

class AdPanel : public SimulatedVideo {
 public:
  AdPanel();
  ~AdPanel();
  AdPanel(const AdPanel&) = delete;
  AdPanel& operator=(const AdPanel&) = delete;

  /// The close control's rectangle in view pixels (origin bottom-left, y up): x, y, w, h.
  SDL_FRect CloseRect(float viewW, float viewH) const;
  /// Draws the panel over the view `view` (renderer output pixels).
  void Draw(SDL_Renderer* renderer, SDL_Rect view, const std::string& fontPath);

 private:
  std::unique_ptr<TextCache> text_;
  SDL_Renderer* textRenderer_ = nullptr;
};

}  // namespace gloop
