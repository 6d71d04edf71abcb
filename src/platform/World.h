#pragma once
// The world: the scene's objects, their lifecycle and the frame loop that drives their
// components, on one thread. See ARCHITECTURE.md for the frame order. The timed sequences
// (Scheduler.h), the trigger sweep (Physics.h) and the interface presses (Ui.h) have their own
// homes; the world calls them at their places in the frame.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ClassLevel.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Scenes.h"
#include "platform/Scheduler.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "platform/Ui.h"

namespace gloop {

class Platform;
class AudioOut;
class Services;
class Store;
class Camera;
class Animator;
class ParticleEmitter;

/// A template object: a builder that creates a fresh hierarchy and returns its root.
/// Every reference the builder sets points into the new copy.
using Template = std::function<GameObject&(World&)>;

class World {
 public:
  explicit World(Platform& platform, uint32_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- class-level state
  /// Makes this the world whose class-level state the class-level entry points of this thread
  /// reach. A world does so itself as it is made and whenever it runs component routines (a
  /// frame, a scene load, a wake, enable or disable); call it to reach a world between frames
  /// when another one on the thread ran last.
  void MakeCurrent();
  /// The world current on the calling thread, or nullptr.
  static World* Current();
  /// This world's values of the class-level fields; they live as long as the world.
  ClassState& classState() { return classState_; }

  // ---- objects
  /// Creates an empty object (active, at the parent's origin). Outside a scene build the
  /// wake and enable routines of components added to it run as they are added. The object lives
  /// until the end of the frame in which it is destroyed, or the scene's end.
  GameObject& Create(std::string name, GameObject* parent = nullptr);
  /// Spawns a copy of a template at a world position and rotation (degrees), optionally under
  /// a parent. Its wake and enable routines run at once; its start before its first frame step.
  GameObject& Spawn(const Template& tmpl, Vec3 position, Vec3 eulerAngles = {}, GameObject* parent = nullptr);
  /// Spawns a copy of a template keeping the template's own placement: the local position,
  /// rotation and scale its builder gave it, now relative to `parent` (the world without one).
  GameObject& SpawnInPlace(const Template& tmpl, GameObject* parent = nullptr);
  /// Destroys the object and its children at the end of this frame, or `delaySeconds` of game
  /// time from now.
  void Destroy(GameObject& object, float delaySeconds = 0);
  /// Removes one component at the end of this frame.
  void Destroy(Component& component);
  /// The first live root-level or nested object with this path of names ("Canvas/Gems"). The
  /// pointer is valid until the end of the frame in which that object is destroyed.
  GameObject* Find(std::string_view path) const;
  /// Every object in build order, doomed ones until their end of frame. The list changes when
  /// an object is created or freed: do not keep the reference across a routine that may do so.
  const std::vector<GameObject*>& objects() const { return order_; }
  /// How many objects have been created since the world began (freed ones included).
  uint64_t objectsCreated() const { return nextOrder_; }
  /// Counts every object and component made, doomed or freed: while it stands still, every
  /// object found earlier is still there with the same components, so a reader may keep what
  /// it looked up.
  uint64_t shapeChanges() const { return shapeChanges_; }

  // ---- scenes
  /// The scenes with their picture and sound recipes; valid for the world's lifetime.
  SceneRegistry& scenes() { return scenes_; }
  const SceneRegistry& scenes() const { return scenes_; }
  /// Asks for the scene at `index`; it replaces the current one at the end of the frame. A
  /// scene load returns once the store has saved what both scenes stored.
  void LoadScene(int index);
  /// Loads a scene at once (before the first frame, or from tests between frames); false
  /// when no scene has that index. Asked for from inside a frame or a scene build, it waits
  /// for the end of the frame like LoadScene.
  bool LoadSceneNow(int index);
  /// Build index of the active scene, -1 before the first.
  int activeScene() const { return activeScene_; }
  /// Scene builders call nothing special: objects they create are woken after the builder.
  void BeginBuild() { ++building_; }
  void EndBuild();

  // ---- the frame
  /// Runs one rendered frame (fixed steps, starts, frame steps, sequences, animations, late
  /// frame steps, drawing, end-of-frame destruction and scene load).
  void Frame();
  /// Tells the active scene's components that the app leaves (true) or returns to (false) the
  /// foreground, synchronously; on leaving, returns once the store has saved what they stored.
  void NotifyForeground(bool leaving);

  /// The clock, the touches of the frame and the random source live as long as the world; the
  /// values they hold change from frame to frame.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Random& random() { return random_; }
  /// A second generator for draws that change only what is shown (which line a text says, which
  /// way it moves), seeded from the world's seed: drawing from it never changes the course that
  /// `random()` lays out. It lives as long as the world, so it runs on across scene loads.
  Random& effectsRandom() { return effectsRandom_; }
  /// The backend and its outputs; they outlive the world.
  Platform& platform() { return platform_; }
  const Platform& platform() const { return platform_; }
  AudioOut& audio();
  Services& services();
  Store& store();
  /// The first active, enabled camera marked main, or nullptr; valid until that camera's object
  /// is destroyed.
  Camera* mainCamera() const;

  // ---- used by the engine's own components
  /// Animators and emitters that the world advances each frame while they are enabled.
  void RegisterTicker(Animator* a, bool on);
  void RegisterTicker(ParticleEmitter* p, bool on);
  /// The scene's timed sequences; lives as long as the world.
  SequenceScheduler& sequences() { return scheduler_; }
  /// The scene's colliders and trigger volumes; lives as long as the world.
  TriggerSweep& triggers() { return triggers_; }
  /// Resets the sweep of every collider under `root`: its next trigger test starts from where
  /// it stands, so a jump (a row shift, a re-parenting) passes through nothing.
  void WarpColliders(GameObject& root) { triggers_.Warp(root); }
  /// Runs the trigger test now, outside the fixed steps: call it just before a jump, so the real
  /// motion since the last fixed step is swept before `WarpColliders` forgets it.
  void TestTriggersNow() { triggers_.Test(); }
  /// Number of sequences still running (for tests: none may leak).
  size_t runningSequences() const { return scheduler_.count(); }
  void ComponentAttached(Component& c);
  void ComponentEnabledChanged(Component& c);
  void ObjectActiveChanged(GameObject& o, bool wasActiveInHierarchy);

 private:
  struct DelayedDestroy {
    GameObject* object;
    double at;
  };
  template <class F>
  void ForEachRunning(F&& f);  // calls f on every active, enabled component in build order
  template <class F>
  void ForEachStepping(const std::vector<Component*>& steppers, F&& f);  // the same, of one step's list
  void Wake(Component& c);
  void RunPendingStarts();
  void EndOfFrame();
  void MarkDestroyed(GameObject& o);
  void DestroyNow(std::span<GameObject* const> roots);
  bool ReplaceScene(int index);
  void UnloadAll();
  void CallDisable(Component& c);
  void CallEnable(Component& c);
  // Drops every engine reference to the components and objects marked `freeing_`.
  void Forget(bool objects);
  void ShowStoreKeeping(bool always);

  // First, so it is freed last: the scene's components clear their entries in it as they go.
  ClassState classState_;
  Platform& platform_;
  Random random_;
  Random effectsRandom_;
  Time time_;
  Input input_;
  SceneRegistry scenes_;
  int activeScene_ = -1;
  StoreKeeping shownKeeping_{};  // what the scene shows of the store, as last told to the watch
  int pendingScene_ = -1;
  int building_ = 0;
  uint64_t nextOrder_ = 0;
  uint64_t shapeChanges_ = 0;
  std::vector<GameObject*> order_;
  std::vector<Component*> toWake_;
  std::vector<Component*> toStart_;
  // The wakes and starts being run, swapped with the queues so both keep their room.
  std::vector<Component*> waking_, starting_;
  std::vector<GameObject*> toDestroy_;
  std::vector<Component*> componentsToDestroy_;
  std::vector<DelayedDestroy> delayed_;
  // The room of the end of frame's own lists, kept from one destruction to the next: the
  // components whose removal is being run, and the hierarchy being freed (a destruction asked
  // for by a routine of another takes its lists out, and the inner one starts without room).
  std::vector<Component*> removing_;
  std::vector<GameObject*> freeing_;
  // The children an activation walks, each nested walk's above its parent's.
  std::vector<GameObject*> activeWalk_;
  std::vector<Animator*> animators_;
  std::vector<ParticleEmitter*> emitters_;
  // The started components that take part in each step, in the order the steps visit them.
  std::vector<Component*> fixedSteppers_, frameSteppers_, lateSteppers_;
  // Reused each frame for the walks of the lists that the walk itself may change.
  std::vector<Animator*> animatorWalk_;
  std::vector<ParticleEmitter*> emitterWalk_;
  TriggerSweep triggers_;
  UiPressDispatch presses_;
  int inFrame_ = 0;
  // Declared last, so torn down first: a sequence's locals may still reach the members above.
  SequenceScheduler scheduler_;
};

}  // namespace gloop
