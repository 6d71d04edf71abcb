#pragma once
// The slime colours the shop sells and the game scene dresses the slime in: one list, so the
// shop's items and the slime's theme can never disagree about what colour an index is.
//
// Index order is tier order: 0-9 plain, 10-14 glowing, 15-19 crystal, 20-24 patterned.
// Prices: a practiced player earns about 120 gems a minute of play (the course's gems, combos,
// milestones and videos), so the first colour comes within the first few minutes, the plain
// ones within the first hour or two, the glowing ones over a few evenings, and the whole
// catalogue (90,155 gems) only after some 12 hours of play.
#include "platform/Math.h"

namespace gloop::slime_catalogue {

struct SlimeColour {
  const char* name;
  /// The theme colour. Glowing colours go above 1, so the bloom lights them.
  Color color;
  /// In gems; 0 for the colour every player starts with.
  int price;
};

constexpr int plainFirst = 0, glowingFirst = 10, crystalFirst = 15, patternedFirst = 20, count = 25;

constexpr SlimeColour colours[count] = {
    // ---- plain
    {"Lime", {0.45f, 0.95f, 0.42f, 1}, 0},
    {"Bubblegum", {1.0f, 0.52f, 0.78f, 1}, 210},
    {"Sky", {0.42f, 0.74f, 1.0f, 1}, 280},
    {"Tangerine", {1.0f, 0.62f, 0.25f, 1}, 350},
    {"Grape", {0.66f, 0.45f, 0.98f, 1}, 420},
    {"Lemon", {1.0f, 0.92f, 0.35f, 1}, 525},
    {"Cherry", {0.95f, 0.3f, 0.32f, 1}, 630},
    {"Mint", {0.45f, 0.98f, 0.82f, 1}, 700},
    {"Cloud", {0.93f, 0.94f, 0.98f, 1}, 840},
    {"Ink", {0.36f, 0.4f, 0.62f, 1}, 1050},
    // ---- glowing
    {"Neon Green", {0.6f, 1.6f, 0.5f, 1}, 1750},
    {"Hot Pink", {1.7f, 0.55f, 1.2f, 1}, 2100},
    {"Plasma", {0.55f, 1.1f, 1.8f, 1}, 2450},
    {"Lava", {1.8f, 0.7f, 0.3f, 1}, 2800},
    {"Ultraviolet", {1.0f, 0.5f, 1.9f, 1}, 3150},
    // ---- crystal
    {"Quartz", {0.85f, 0.9f, 1.0f, 1}, 4200},
    {"Ruby", {1.0f, 0.25f, 0.4f, 1}, 4900},
    {"Emerald", {0.25f, 0.95f, 0.55f, 1}, 5600},
    {"Sapphire", {0.3f, 0.5f, 1.0f, 1}, 6300},
    {"Amethyst", {0.75f, 0.4f, 1.0f, 1}, 7000},
    // ---- patterned
    {"Spotted", {1.0f, 0.8f, 0.4f, 1}, 8000},
    {"Striped", {0.5f, 0.85f, 1.0f, 1}, 8500},
    {"Starry", {0.5f, 0.54f, 1.0f, 1}, 9000},
    {"Checked", {1.0f, 0.55f, 0.55f, 1}, 9500},
    {"Swirl", {0.7f, 1.0f, 0.6f, 1}, 9900},
};

}  // namespace gloop::slime_catalogue
