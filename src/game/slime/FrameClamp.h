#pragma once
// The frame-time clamp: the slime's motion, its springs and the camera's shake each step at most
// this long, seconds, so a long frame moves them as far as a frame of 1/30 s would.

namespace gloop {

inline constexpr float kFrameClamp = 1.0f / 30.0f;

}  // namespace gloop
