#pragma once
// The random player: at random moments it puts the finger down at a random place, moves it
// about at random and lifts it. Hanging, that is a pull of random strength and direction;
// flying, the touch is a tap at a random moment.
#include <cstdint>

#include "app/bot/BotPolicy.h"
#include "platform/Random.h"

namespace gloop::bot {

class RandomPolicy : public Policy {
 public:
  explicit RandomPolicy(uint32_t seed) : random_(seed) {}
  Finger Play(const Sight& sight) override;

 private:
  Random random_;
  Gesture gesture_;
  int wait_ = -1;
};

}  // namespace gloop::bot
