/*
 * Turns the callbacks of a live session into script text as they arrive. The constructor fills
 * head_ with the setup commands, each callback appends `at FRAME ...` lines to body_, and Script
 * joins the two with a closing `run`. frames_ keeps the highest frame a callback named, so that
 * run reaches every `at` line. screen_ and touches_ hold the last values seen, against which the
 * next ones are compared.
 */
#include "sim/SimRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/State.h"

namespace gloop {

namespace {

// The shortest text that reads back as the same float, in any locale (the dumps' own form).
std::string Number(float v) { return StateWriter::Number(v); }

std::string Pixels(Vec2 screen) {
  return std::to_string(static_cast<long long>(screen.x)) + " " + std::to_string(static_cast<long long>(screen.y));
}

// A store key the script's `store KEY=VALUE` reads back: no blank, no comment, no control.
bool Spellable(const std::string& key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    // Without the cast, the bytes of a non-ASCII key would be negative where char is signed, and
    // fail the test against the blank.
    const auto u = static_cast<unsigned char>(c);
    return u > ' ' && u != 0x7f && c != '#';
  });
}

bool SameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Touch& x, const Touch& y) {
    return x.fingerId == y.fingerId && x.position.x == y.position.x && x.position.y == y.position.y;
  });
}

}  // namespace

SimRecorder::SimRecorder(const Start& start) : screen_(start.screen) {
  head_ = "# a session recorded by gloop --record: gloop sim plays it again\n";
  head_ += "seed " + std::to_string(start.seed) + "\n";
  for (const auto& [key, value] : start.store) {
    if (Spellable(key))
      head_ += "store " + key + "=" + std::to_string(value) + "\n";
    else
      Warn("the store key '" + key + "' cannot be written in a script: the replay starts without it");
  }
  head_ += "scene " + std::to_string(start.scene) + "\n";
  head_ += "screen " + Pixels(start.screen) + "\n";
  const SafeInsets& s = start.safeArea;
  // With no inset the line is left out, as zero is the script's default. Negative insets become 0,
  // the least the parser accepts.
  if (s.left > 0 || s.top > 0 || s.right > 0 || s.bottom > 0) {
    auto px = [](float v) { return std::to_string(std::lround(std::max(v, 0.0f))); };
    head_ += "safearea " + px(s.left) + " " + px(s.top) + " " + px(s.right) + " " + px(s.bottom) + "\n";
  }
  // The window's video stays open until its viewer closes it: the replay closes it where it did.
  head_ += start.adsReady ? "ads wait\n" : "ads notready\n";
}

void SimRecorder::Warn(const std::string& line) {
  if (std::find(warnings_.begin(), warnings_.end(), line) == warnings_.end()) warnings_.push_back(line);
}

void SimRecorder::FrameBegins(int64_t frame, float seconds, Vec2 screen) {
  frames_ = std::max(frames_, frame);
  const std::string at = "at " + std::to_string(frame);
  if (screen.x != screen_.x || screen.y != screen_.y) {
    screen_ = screen;
    body_ += at + " screen " + Pixels(screen) + "\n";
  }
  // Written for every frame, changed or not, because an `at F dt` holds for that one frame.
  body_ += at + " dt " + Number(seconds) + "\n";
}

void SimRecorder::TouchesRead(int64_t frame, const std::vector<Touch>& touches) {
  frames_ = std::max(frames_, frame);
  if (SameTouches(touches, touches_)) return;
  // A script has one finger, finger 0: the one finger a player of this game uses.
  std::vector<Touch> held;
  for (const Touch& t : touches)
    if (t.fingerId == 0) held.push_back(t);
  if (held.size() != touches.size()) Warn("a second finger touched the screen: the replay leaves it out");
  const std::string at = "at " + std::to_string(frame);
  const bool wasDown = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.fingerId == 0; });
  // Compares finger 0 now with the last read: new at 10 20 gives `down 10 20`, still there at 12
  // 20 gives `move 12 20`, gone gives `up`. When only other fingers came or went, nothing is
  // written.
  if (held.empty()) {
    if (wasDown) body_ += at + " up\n";
  } else {
    body_ +=
        at + (wasDown ? " move " : " down ") + Number(held[0].position.x) + " " + Number(held[0].position.y) + "\n";
  }
  touches_ = touches;
}

void SimRecorder::ForegroundChanged(int64_t frame, bool leaving) {
  frames_ = std::max(frames_, frame);
  body_ += "at " + std::to_string(frame) + (leaving ? " background\n" : " foreground\n");
}

void SimRecorder::VideoClosed(int64_t frame, AdResult result) {
  frames_ = std::max(frames_, frame);
  body_ += "at " + std::to_string(frame) + " video " + AdResultName(result) + "\n";
}

std::string SimRecorder::Script() const { return head_ + body_ + "run " + std::to_string(frames_) + "\n"; }

}  // namespace gloop
