#include "platform/World.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Platform.h"
#include "platform/Refusal.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/Ui.h"

namespace gloop {

namespace {

// The order the steps visit components in: by object in build order, then as they were added.
bool StepsBefore(const Component* a, const Component* b) {
  const GameObject& oa = a->gameObject();
  const GameObject& ob = b->gameObject();
  if (&oa != &ob) return oa.order() < ob.order();
  for (const auto& c : oa.components()) {
    if (c.get() == a) return true;
    if (c.get() == b) return false;
  }
  return false;
}

void AddStepper(std::vector<Component*>& steppers, Component* c) {
  steppers.insert(std::upper_bound(steppers.begin(), steppers.end(), c, StepsBefore), c);
}

// A queue of wakes or starts is run as a batch of its own, since the routines may queue more.
// The batch takes the queue's room and the queue the room a finished batch gave back, so in
// a steady run neither is allocated again; a batch taken inside another starts without room.
std::vector<Component*> TakeBatch(std::vector<Component*>& queue, std::vector<Component*>& spare) {
  std::vector<Component*> batch;
  batch.swap(spare);
  batch.clear();
  batch.swap(queue);
  return batch;
}

void GiveBack(std::vector<Component*>& batch, std::vector<Component*>& spare) {
  batch.clear();
  if (batch.capacity() > spare.capacity()) spare.swap(batch);
}

// Stable, by object in build order. A frame's few are sorted in place (a stable sort takes a
// buffer from the heap); a scene's many with the library's sort.
void SortInBuildOrder(std::vector<Component*>& batch) {
  if (batch.size() > 64) {
    std::stable_sort(batch.begin(), batch.end(), BuiltBefore);
    return;
  }
  for (size_t i = 1; i < batch.size(); ++i)
    for (size_t j = i; j > 0 && BuiltBefore(batch[j], batch[j - 1]); --j) std::swap(batch[j], batch[j - 1]);
}
}  // namespace

namespace {
thread_local World* tCurrentWorld = nullptr;
}  // namespace

ClassState& CurrentClassState() {
  if (tCurrentWorld) return tCurrentWorld->classState();
  thread_local ClassState own;
  return own;
}

ClassState& ClassStateOf(World& world) { return world.classState(); }

size_t NewClassLevelKey() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void World::MakeCurrent() { tCurrentWorld = this; }
World* World::Current() { return tCurrentWorld; }

World::World(Platform& platform, uint32_t seed)
    : platform_(platform), random_(seed), effectsRandom_(seed ^ 0x9e3779b9u) {
  // Room for the largest hierarchy play destroys at once (a menu, the title), so a frame that
  // destroys one allocates nothing.
  freeing_.reserve(256);
  removing_.reserve(16);
  activeWalk_.reserve(256);
  // The wake and start queues, for an object switched on the first time in play.
  for (auto* queue : {&toWake_, &waking_, &toStart_, &starting_}) queue->reserve(64);
  // And for more animations and emitters running at once than a scene has.
  animators_.reserve(64);
  animatorWalk_.reserve(64);
  emitters_.reserve(64);
  emitterWalk_.reserve(64);
  MakeCurrent();
  platform_.Attach(*this);
}

World::~World() {
  MakeCurrent();
  UnloadAll();
  tCurrentWorld = nullptr;
}

AudioOut& World::audio() { return platform_.audio(); }
Services& World::services() { return platform_.services(); }
Store& World::store() { return platform_.store(); }

Camera* World::mainCamera() const {
  for (GameObject* o : order_) {
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    if (auto* c = o->Get<Camera>(); c && c->enabled() && c->isMain) return c;
  }
  return nullptr;
}

// ---------------------------------------------------------------- objects

GameObject& World::Create(std::string name, GameObject* parent) {
  auto* o = new GameObject(*this, std::move(name), nextOrder_++);
  ++shapeChanges_;
  order_.push_back(o);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return *o;
}

GameObject& World::Spawn(const Template& tmpl, Vec3 position, Vec3 eulerAngles, GameObject* parent) {
  BeginBuild();
  GameObject& root = tmpl(*this);
  if (parent) root.SetParent(parent, false);
  root.SetPosition(position);
  root.localEulerAngles = eulerAngles;
  EndBuild();
  return root;
}

GameObject& World::SpawnInPlace(const Template& tmpl, GameObject* parent) {
  BeginBuild();
  GameObject& root = tmpl(*this);
  if (parent) root.SetParent(parent, false);
  EndBuild();
  return root;
}

void World::Destroy(GameObject& object, float delaySeconds) {
  if (object.destroyed_) return;
  if (delaySeconds > 0) {
    delayed_.push_back({&object, time_.time + delaySeconds});
    return;
  }
  // The whole hierarchy stops at once: no step of a doomed object runs, however deep.
  MarkDestroyed(object);
  toDestroy_.push_back(&object);
}

void World::MarkDestroyed(GameObject& o) {
  ++shapeChanges_;
  o.destroyed_ = true;
  for (GameObject* c : o.children_) MarkDestroyed(*c);
}

void World::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  ++shapeChanges_;
  componentsToDestroy_.push_back(&component);
}

GameObject* World::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* o : order_) {
    if (o->destroyed_ || o->parent_ || o->name_ != head) continue;
    if (slash == std::string_view::npos) return o;
    if (GameObject* f = o->Find(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void World::ComponentAttached(Component& c) {
  MakeCurrent();
  ++shapeChanges_;
  if (building_ > 0)
    toWake_.push_back(&c);
  else
    Wake(c);
}

void World::Wake(Component& c) {
  if (c.awoken_ || c.destroyPending_) return;
  c.awoken_ = true;
  c.Awake();
  if (c.isActiveAndEnabled()) CallEnable(c);
  toStart_.push_back(&c);
}

void World::EndBuild() {
  if (--building_ > 0) return;
  MakeCurrent();
  std::vector<Component*> batch = TakeBatch(toWake_, waking_);
  // Object by object in build order; components in the order they were added.
  SortInBuildOrder(batch);
  for (Component* c : batch) Wake(*c);
  GiveBack(batch, waking_);
}

void World::CallEnable(Component& c) {
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  c.OnEnable();
}

void World::CallDisable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

void World::ComponentEnabledChanged(Component& c) {
  if (!c.awoken_) return;
  MakeCurrent();
  if (c.isActiveAndEnabled()) {
    CallEnable(c);
    if (!c.started_) toStart_.push_back(&c);
  } else {
    CallDisable(c);
  }
}

void World::ObjectActiveChanged(GameObject& o, bool /*wasActiveInHierarchy*/) {
  MakeCurrent();
  // Enable and disable routines may add components or children: walk by index and snapshot.
  // The snapshots of the whole walk share one kept list, each nested one above its parent's.
  for (size_t k = 0; k < o.components_.size(); ++k) ComponentEnabledChanged(*o.components_[k]);
  const size_t from = activeWalk_.size();
  activeWalk_.insert(activeWalk_.end(), o.children_.begin(), o.children_.end());
  const size_t to = activeWalk_.size();
  for (size_t i = from; i < to; ++i)
    if (GameObject* ch = activeWalk_[i]; ch->parent_ == &o) ObjectActiveChanged(*ch, false);
  activeWalk_.resize(from);
}

void World::RunPendingStarts() {
  if (toStart_.empty()) return;
  std::vector<Component*> batch = TakeBatch(toStart_, starting_);
  SortInBuildOrder(batch);
  for (Component* c : batch) {
    // An inactive component is queued again by its enable routine when it first becomes active.
    if (c->started_ || c->destroyPending_ || c->object_->destroyed_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    // Only now does a step reach it; it stays on the lists until it is destroyed.
    if (c->steps_ & Component::kFixedStep) AddStepper(fixedSteppers_, c);
    if (c->steps_ & Component::kFrameStep) AddStepper(frameSteppers_, c);
    if (c->steps_ & Component::kLateStep) AddStepper(lateSteppers_, c);
    c->Start();
  }
  GiveBack(batch, starting_);
}

template <class F>
void World::ForEachRunning(F&& f) {
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject* o = order_[i];
    if (o->destroyed_ || !o->activeInHierarchy_) continue;
    const size_t m = o->components_.size();
    for (size_t j = 0; j < m && j < o->components_.size(); ++j) {
      Component* c = o->components_[j].get();
      if (c->enabled_ && c->started_ && !c->destroyPending_) f(*c);
      if (o->destroyed_ || !o->activeInHierarchy_) break;
    }
  }
}

// The lists change only as start routines run and as components are freed, never inside a
// step, so the walk sees each component at most once.
template <class F>
void World::ForEachStepping(const std::vector<Component*>& steppers, F&& f) {
  for (size_t i = 0; i < steppers.size(); ++i) {
    Component* c = steppers[i];
    const GameObject* o = c->object_;
    if (c->enabled_ && !c->destroyPending_ && !o->destroyed_ && o->activeInHierarchy_) f(*c);
  }
}

// ---------------------------------------------------------------- the frame

void World::Frame() {
  MakeCurrent();
  ++inFrame_;
  // What the frame stores reaches the disk together, at its end: a kill leaves the store as it
  // was before the frame or after it, never half of what one moment of play changed.
  Store& store = platform_.store();
  store.HoldChanges();
  // The writer (a thread, or the browser's storage) only records that a save failed; the scene
  // hears of it here, on the game's thread, at the first frame after.
  ShowStoreKeeping(false);
  float dt = platform_.BeginFrame();
  platform_.PollInput(input_);
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;

  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + kTimeEpsilon) {
    time_.fixedTime += time_.fixedDeltaTime;
    ForEachStepping(fixedSteppers_, [](Component& c) { c.FixedUpdate(); });
    triggers_.Test();
  }
  RunPendingStarts();
  presses_.Dispatch(*this, input_, platform_.ScreenSize());
  ForEachStepping(frameSteppers_, [](Component& c) { c.Update(); });
  scheduler_.Run(time_, [](const Component& c) { return c.destroyPending_ || c.gameObject().destroyed(); });
  animatorWalk_.assign(animators_.begin(), animators_.end());  // events may add or remove animators
  for (Animator* a : animatorWalk_)
    if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) a->Advance(time_.deltaTime);
  ForEachStepping(lateSteppers_, [](Component& c) { c.LateUpdate(); });
  // An emitter leaves the list when its last particle dies: walk a copy so none is skipped.
  emitterWalk_.assign(emitters_.begin(), emitters_.end());
  for (ParticleEmitter* p : emitterWalk_)
    if (std::find(emitters_.begin(), emitters_.end(), p) != emitters_.end()) p->Simulate(time_.deltaTime);
  platform_.Present(*this);
  EndOfFrame();
  store.Apply();
  --inFrame_;
}

void World::ShowStoreKeeping(bool always) {
  const SceneRegistry::StoreWatch& watch = scenes_.storeWatch();
  if (!watch || activeScene_ < 0) return;
  const StoreKeeping now = platform_.store().Keeping();
  if (!always && now == shownKeeping_) return;
  shownKeeping_ = now;
  watch(*this, now);
}

void World::NotifyForeground(bool leaving) {
  MakeCurrent();
  ForEachRunning([leaving](Component& c) {
    if (leaving)
      c.OnLeaveForeground();
    else
      c.OnReturnForeground();
  });
  // The app may be killed once this returns: what the scene stored must be on disk by then.
  if (leaving) platform_.store().Flush();
}

void World::RegisterTicker(Animator* a, bool on) { ToggleInBuildOrder(animators_, a, on); }
void World::RegisterTicker(ParticleEmitter* p, bool on) { ToggleInBuildOrder(emitters_, p, on); }

// ---------------------------------------------------------------- end of frame

void World::EndOfFrame() {
  if (!delayed_.empty()) {
    // Marking an object doomed changes no delayed entry, so the due ones go in one walk.
    const auto due = [this](const DelayedDestroy& d) { return d.at <= time_.time + kTimeEpsilon; };
    for (const DelayedDestroy& d : delayed_)
      if (due(d)) Destroy(*d.object);
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), due), delayed_.end());
  }
  while (!componentsToDestroy_.empty() || !toDestroy_.empty()) {
    // The removals asked for so far run now; those their routines ask for, in the next round
    // (the queue takes the room the last round gave back).
    std::vector<Component*> comps;
    comps.swap(removing_);
    comps.clear();
    comps.swap(componentsToDestroy_);
    for (Component* c : comps) {
      GameObject& o = *c->object_;
      if (o.destroyed_) continue;  // goes with its object below
      CallDisable(*c);
      c->OnDestroy();
      scheduler_.Remove(c);
      c->freeing_ = true;
      Forget(false);
      auto& v = o.components_;
      v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
              v.end());
    }
    comps.clear();
    if (comps.capacity() > removing_.capacity()) removing_.swap(comps);
    // One at a time from the queue: destroying an object takes its queued descendants out of
    // the queue with it, so none is destroyed twice.
    if (!toDestroy_.empty()) {
      GameObject* o = toDestroy_.front();
      toDestroy_.erase(toDestroy_.begin());
      DestroyNow({&o, 1});
    }
  }
  if (pendingScene_ >= 0) {
    int index = pendingScene_;
    pendingScene_ = -1;
    ReplaceScene(index);
  }
}

namespace {
void Collect(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (GameObject* c : o.children()) Collect(*c, out);
}
}  // namespace

void World::DestroyNow(std::span<GameObject* const> roots) {
  std::vector<GameObject*> subtree;
  subtree.swap(freeing_);
  subtree.clear();
  for (GameObject* root : roots) Collect(*root, subtree);
  for (GameObject* o : subtree) o->destroyed_ = true;
  for (GameObject* o : subtree)
    for (auto& c : o->components_) CallDisable(*c);
  for (GameObject* o : subtree)
    for (size_t k = 0; k < o->components_.size(); ++k) o->components_[k]->OnDestroy();
  for (GameObject* o : subtree) {
    o->freeing_ = true;
    for (auto& c : o->components_) {
      scheduler_.Remove(c.get());
      c->freeing_ = true;
    }
  }
  Forget(true);
  for (GameObject* root : roots) {
    if (!root->parent_) continue;
    auto& sib = root->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
    root->parent_ = nullptr;
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) delete *it;
  subtree.clear();
  if (subtree.capacity() > freeing_.capacity()) freeing_.swap(subtree);
}

void World::Forget(bool objects) {
  ++shapeChanges_;
  auto gone = [](const Component* c) { return c->freeing_; };
  toStart_.erase(std::remove_if(toStart_.begin(), toStart_.end(), gone), toStart_.end());
  toWake_.erase(std::remove_if(toWake_.begin(), toWake_.end(), gone), toWake_.end());
  componentsToDestroy_.erase(std::remove_if(componentsToDestroy_.begin(), componentsToDestroy_.end(), gone),
                             componentsToDestroy_.end());
  triggers_.Forget(gone);
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(), gone), animators_.end());
  emitters_.erase(std::remove_if(emitters_.begin(), emitters_.end(), gone), emitters_.end());
  for (auto* steppers : {&fixedSteppers_, &frameSteppers_, &lateSteppers_})
    steppers->erase(std::remove_if(steppers->begin(), steppers->end(), gone), steppers->end());
  presses_.Forget(gone);
  if (!objects) return;
  auto freed = [](const GameObject* o) { return o->freeing_; };
  order_.erase(std::remove_if(order_.begin(), order_.end(), freed), order_.end());
  toDestroy_.erase(std::remove_if(toDestroy_.begin(), toDestroy_.end(), freed), toDestroy_.end());
  delayed_.erase(
      std::remove_if(delayed_.begin(), delayed_.end(), [&](const DelayedDestroy& d) { return freed(d.object); }),
      delayed_.end());
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(int index) { pendingScene_ = index; }

void World::UnloadAll() {
  // The whole scene goes together: every disable routine, then every destroy routine, then the
  // memory, so a routine that reaches another object of the scene finds it still there. What
  // those routines spawn goes too (a few rounds, in case a spawn spawns again).
  for (int round = 0; round < 8 && !order_.empty(); ++round) {
    std::vector<GameObject*> roots;
    for (GameObject* o : order_)
      if (!o->parent_) roots.push_back(o);
    DestroyNow(roots);
  }
  toDestroy_.clear();
  delayed_.clear();
  componentsToDestroy_.clear();
  presses_.Reset();
}

bool World::LoadSceneNow(int index) {
  if (!scenes_.Find(index)) {
    ReportRefusal("loading scene " + std::to_string(index) + ", which no builder is registered for");
    return false;
  }
  if (inFrame_ > 0 || building_ > 0) {
    // Replacing the scene under the routine that asked would pull its object from under it:
    // the load waits for the end of the frame.
    pendingScene_ = index;
    return true;
  }
  return ReplaceScene(index);
}

bool World::ReplaceScene(int index) {
  const SceneRegistry::Entry* entry = scenes_.Find(index);
  if (!entry) {
    ReportRefusal("loading scene " + std::to_string(index) + ", which no builder is registered for");
    return false;
  }
  MakeCurrent();
  UnloadAll();
  activeScene_ = index;
  BeginBuild();
  entry->build(*this);
  ShowStoreKeeping(true);
  EndBuild();
  platform_.OnSceneLoaded(index);
  RunPendingStarts();
  // A scene change is a pause the player expects: what the old scene stored on its way out and
  // what the new one stored on its way in are saved before play goes on.
  platform_.store().Flush();
  return true;
}

}  // namespace gloop
