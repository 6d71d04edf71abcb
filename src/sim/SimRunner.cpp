/*
 * Checks a parsed script against the registered scenes, then plays it on a headless platform and
 * writes the world as JSON. ValidateSimScript comes first: it builds the scenes in scratch worlds,
 * and RunSimScript relies on its finding that at least one scene exists. RunSimScript walks the
 * steps in order and, within each run, feeds the actions due at a frame to the platform or the
 * world before that frame is played. Dumps are written after the frame, through DumpWorld, and
 * what could not be carried out becomes a remark while the run goes on.
 */
#include "sim/SimRunner.h"

#include <map>
#include <set>

#include "platform/Camera.h"
#include "platform/ContentCheck.h"
#include "platform/GameObject.h"
#include "platform/State.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace gloop {

namespace {

// Walks the whole subtree and takes buttons that are switched off too, since a scene may show them
// later in the run. Names shared by several objects collapse in the set.
void CollectControls(const GameObject& o, std::set<std::string>& names) {
  if (o.Get<UiButton>()) names.insert(o.name());
  for (const GameObject* c : o.children()) CollectControls(*c, names);
}

// Writes only the fields that belong to the event's kind. A kind not listed here still gets its
// frame and kind, so a new one needs its own branch to show more.
void WriteEvent(StateWriter& w, const RecordedEvent& e) {
  w.BeginObject();
  w.Field("frame", static_cast<long long>(e.frame));
  w.Field("kind", e.kind);
  if (e.kind == "sound") {
    w.Field("clip", e.clip);
    w.Field("player", e.player);
    w.Field("pitch", e.pitch);
  } else if (e.kind == "vibrate") {
    w.Field("ms", e.ms);
  } else if (e.kind == "vibratePattern") {
    w.BeginArray("pattern");
    for (long ms : e.pattern) w.Value(static_cast<long long>(ms));
    w.EndArray();
    w.Field("repeat", e.repeat);
  } else if (e.kind == "log") {
    w.Field("line", e.text);
  } else if (e.kind == "url") {
    w.Field("url", e.text);
  } else if (e.kind == "ad") {
    w.Field("call", e.text);
    w.Field("detail", e.detail);
  } else if (e.kind == "volume") {
    w.Field("volume", e.volume);
  } else if (e.kind == "scene") {
    w.Field("index", e.scene);
  } else if (e.kind == "background" || e.kind == "foreground") {
    w.Field("by", e.text);
  }
  w.EndObject();
}

}  // namespace

UiButton* FindControl(World& world, const std::string& name) {
  UiButton* fallback = nullptr;
  for (GameObject* o : world.objects()) {
    if (o->destroyed() || o->name() != name) continue;
    if (auto* b = o->Get<UiButton>()) {
      if (o->activeInHierarchy()) return b;
      // The first switched-off match is kept in case no active one follows. Objects of that name
      // without a button are passed over.
      if (!fallback) fallback = b;
    }
  }
  return fallback;
}

bool ValidateSimScript(const SimScript& script, const SceneRegistration& registerScenes, SimParseError& error) {
  SceneRegistry registry;
  registerScenes(registry);
  if (registry.all().empty()) {
    error = {script.sceneLine, "no scenes are registered"};
    return false;
  }
  if (script.scene && !registry.Find(*script.scene)) {
    std::string known;
    for (const auto& [index, entry] : registry.all()) known += (known.empty() ? "" : ", ") + std::to_string(index);
    error = {script.sceneLine, "unknown scene " + std::to_string(*script.scene) + " (registered: " + known + ")"};
    return false;
  }
  // Every scene is built once, so a picture or clip without a recipe shows before the run.
  std::set<std::string> controls;
  for (const auto& [index, entry] : registry.all()) {
    // Each scene gets a fresh platform and world, so nothing one scene leaves behind can affect
    // the check of the next. The world refers to the platform and must be declared after it, to be
    // destroyed first.
    HeadlessPlatform scratchPlatform;
    World scratch(scratchPlatform, script.seed);
    registerScenes(scratch.scenes());
    try {
      scratch.LoadSceneNow(index);
    } catch (const UnknownContentError& e) {
      error = {script.sceneLine, "scene " + std::to_string(index) + ": " + e.what()};
      return false;
    }
    // Starting from the root objects alone is enough, as CollectControls goes down to the children
    // itself.
    for (GameObject* o : scratch.objects())
      if (!o->parent()) CollectControls(*o, controls);
  }
  // The names of all scenes are pooled, so a control passes even if it belongs to another scene
  // than the one showing at that frame. Such a press is met by a remark during the run.
  for (const auto& a : script.actions) {
    if (a.kind == SimAction::Kind::Press && !controls.count(a.control)) {
      error = {a.line, "unknown control '" + a.control + "'"};
      return false;
    }
  }
  return true;
}

std::string DumpWorld(World& world, const std::vector<RecordedEvent>& events) {
  world.MakeCurrent();  // the components' class-level fields are read as this world's
  StateWriter w;
  w.BeginObject();
  w.Field("frame", static_cast<long long>(world.time().frameCount));
  w.Field("time", world.time().time);
  w.Field("scene", world.activeScene());
  w.BeginObject("store");
  for (const auto& [k, v] : world.store().All()) w.Field(k, static_cast<int>(v));
  w.EndObject();
  w.BeginArray("events");
  for (const auto& e : events) WriteEvent(w, e);
  w.EndArray();
  w.BeginArray("objects");
  for (GameObject* o : world.objects()) {
    if (o->destroyed()) continue;
    w.BeginObject();
    w.Field("path", o->Path());
    w.Field("active", o->activeInHierarchy());
    w.Field("position", o->position());
    w.Field("scale", o->localScale);
    w.BeginObject("components");
    std::map<std::string, int> seen;
    for (const auto& c : o->components()) {
      std::string name(c->ClassName());
      // The first component of a class keeps the plain name and later ones are numbered from 2:
      // three of class X become X, X#2 and X#3. Without this the JSON object would hold the same
      // key twice.
      int n = ++seen[name];
      if (n > 1) name.append("#").append(std::to_string(n));  // two of a kind on one object stay apart
      w.BeginObject(name);
      c->DumpState(w);
      w.EndObject();
    }
    w.EndObject();
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return w.str();
}

void RunSimScript(const SimScript& script, const SceneRegistration& registerScenes, std::ostream& dumps,
                  std::ostream& remarks, std::unique_ptr<Store> store, const SimFrameHook& afterFrame) {
  if (!store) store = std::make_unique<MemoryStore>();
  // Done before the world exists, so the first scene already finds these values. They replace
  // values the given store holds under the same keys.
  for (const auto& [k, v] : script.store) store->SetInt(k, v);
  HeadlessPlatform platform(1.0f / 60.0f, std::move(store));
  if (script.screen) platform.SetScreenSize(*script.screen);
  platform.SetSafeArea(script.safeArea);
  World world(platform, script.seed);
  registerScenes(world.scenes());
  // Without a `scene` command the first registered entry is played. This reads begin() unchecked,
  // so the registry must not be empty.
  int first = script.scene ? *script.scene : world.scenes().all().begin()->first;
  world.LoadSceneNow(first);

  // Index of the first action not yet played. It lives outside the steps so that a later `run`
  // goes on where the last one stopped, and it depends on the actions being sorted by frame.
  size_t next = 0;
  float frameSeconds = 1.0f / 60.0f;  // the timeline's duration, which an `at F dt` overrides once
  auto apply = [&](const SimAction& a) {
    Vec2 p = a.point;
    // The conversion uses the camera as it stands just before the frame is played, not as it stood
    // when the script was read.
    if (a.world) {
      if (Camera* cam = world.mainCamera())
        p = cam->WorldToScreen({a.point.x, a.point.y, 0}).xy();
      else
        remarks << "line " << a.line << ": frame " << a.frame << ": no camera to convert a world point\n";
    }
    switch (a.kind) {
      case SimAction::Kind::Down:
      case SimAction::Kind::Move:
        platform.TouchDown(p);
        break;
      case SimAction::Kind::Up:
        platform.TouchUp();
        break;
      case SimAction::Kind::Press:
        // A control that is missing or refuses the press leaves a remark with the script line, and
        // the run continues.
        if (UiButton* b = FindControl(world, a.control); !b || !b->Press())
          remarks << "line " << a.line << ": frame " << a.frame << ": control '" << a.control
                  << "' is not on screen or not interactable\n";
        break;
      case SimAction::Kind::Background:
      case SimAction::Kind::Foreground: {
        // The same routine as the window's focus events: the scene stores what must survive.
        const bool leaving = a.kind == SimAction::Kind::Background;
        platform.RecordForeground(leaving, a.frame);
        world.NotifyForeground(leaving);
        break;
      }
      case SimAction::Kind::FrameDuration:
        platform.SetFrameDuration(a.seconds);
        break;
      case SimAction::Kind::Screen:
        platform.SetScreenSize(a.point);
        break;
      case SimAction::Kind::Video:
        if (!platform.CloseAd(a.result))
          remarks << "line " << a.line << ": frame " << a.frame << ": no video is showing\n";
        break;
      case SimAction::Kind::Dump:
        break;
    }
  };
  for (const SimStep& step : script.steps) {
    switch (step.kind) {
      case SimStep::Kind::FrameDuration:
        frameSeconds = step.seconds;
        platform.SetFrameDuration(step.seconds);
        break;
      case SimStep::Kind::AdsWait:
        platform.SetAdsWait(step.ready);
        break;
      case SimStep::Kind::AdsReady:
        platform.SetAdReady(step.ready);
        break;
      case SimStep::Kind::AdsResult:
        platform.SetAdResult(step.result);
        break;
      case SimStep::Kind::Run:
        for (int64_t k = 0; k < step.frames; ++k) {
          // The number of the frame about to be played, which is what the script's `at` lines
          // name.
          const int64_t frame = world.time().frameCount + 1;
          size_t dumpsFrom = next;
          // Dumps are stepped over here and picked up after the frame. With a press and a dump at
          // frame 5, `next` moves past both, only the press is applied, and the loop below finds
          // the dump between dumpsFrom and next.
          for (; next < script.actions.size() && script.actions[next].frame == frame; ++next)
            if (script.actions[next].kind != SimAction::Kind::Dump) apply(script.actions[next]);
          world.Frame();
          // Undoes an `at F dt` after its one frame. After `dt 0.02`, an `at 7 dt 0.05` makes
          // frame 7 last 0.05 seconds and frame 8 lasts 0.02 again.
          platform.SetFrameDuration(frameSeconds);
          // The hook runs before the dumps, so it still finds the events that a dump of this frame
          // would clear.
          if (afterFrame) afterFrame(world, frame);
          for (size_t i = dumpsFrom; i < next; ++i) {
            if (script.actions[i].kind != SimAction::Kind::Dump) continue;
            // A dump reports what was recorded since the last, and the record starts afresh, so a
            // long run keeps only what its next dump will report.
            dumps << DumpWorld(world, platform.events()) << '\n';
            platform.ClearEvents();
          }
        }
        break;
    }
  }
  dumps.flush();
  if (!platform.store().Flush()) remarks << "the store could not save everything the run stored\n";
}

}  // namespace gloop
