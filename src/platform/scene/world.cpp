/*
 * Runs one game world: it owns the objects, wakes and destroys their components, and drives the
 * frame. Objects are built dormant, outside activation and scene replacement, until wake settles
 * the activity flags of the tree and runs onCreate and onEnable. The first onStart comes later
 * from a queue, and only then does a component enter the sorted tick lists that frame walks.
 * Destruction has two phases: hooks run and things are flagged first, and memory is freed after
 * the lists have dropped their pointers. A scene switch uses both paths, building the new scene
 * dormant before it destroys the old one.
 */
#include "platform/scene/world.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <utility>

#include "platform/input/input.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_registry.h"
#include "platform/time/time.h"

namespace tp {

// The one order of every hook kind: execution order of the type, then objects in creation order,
// then components in attach order (both folded into seq_, unique per component). A total order,
// so std::sort needs no stable buffer and the batches sort without allocating.
bool World::runsBefore(const Component* a, const Component* b) {
  // Lower order_ goes first and seq_ breaks ties: order 0 with seq 9 runs before order 5 with seq
  // 2, while at equal order seq 2 runs before seq 9.
  return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
}

World::World(WorldConfig config, TypeRegistry* types)
    : config_(std::move(config)), types_(types ? types : &TypeRegistry::global()) {
  assert(!current_ && "one World at a time");
  current_ = this;
  Time::reset();  // a new World is a new launch
  Input::reset();
  assets_ = std::make_unique<Assets>(config_.assetsDir);
  Time::fixedDelta = config_.fixedStep;
  Time::maxDelta = config_.maxDelta;
  ticks_.reserve(1024);
}

World::~World() {
  // The application is going: every live component sees onDisable and onDestroy while the
  // systems it may talk to still exist.
  destroyNow(roots());
  // roots() leaves out dormant objects, so a tree that was never woken gets no hooks and is simply
  // freed with objects_. The lists that hold raw component pointers are emptied before their
  // owner.
  fixedTicks_.clear();
  ticks_.clear();
  lateTicks_.clear();
  startQueue_.clear();
  byType_.clear();
  objects_.clear();
  systemOf_.clear();  // nothing may find a system that is going
  systems_.clear();
  // A lookup made by a system's destructor can put entries back into the table, so it is emptied
  // once more.
  systemOf_.clear();
  if (current_ == this) current_ = nullptr;
}

// ---- objects ----
SceneObject* World::createDormant(std::string name, SceneObject* parent) {
  // Appending with a rising number keeps objects_ in creation order, which the searches by name
  // and guid and discardDormantSince rely on.
  auto o = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), nextSeq_++));
  SceneObject* raw = o.get();
  objects_.push_back(std::move(o));
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
  }
  return raw;
}

SceneObject* World::createObject(std::string name, SceneObject* parent) {
  SceneObject* o = createDormant(std::move(name), parent);
  // Under an inactive parent this ends the dormancy but runs no hooks; they wait until the parent
  // is activated.
  wake(o);
  return o;
}

SceneObject* World::instantiate(std::string_view templateName, SceneObject* parent) {
  std::string error;
  const Template* t = assets_->findTemplate(templateName, &error);
  if (!t) {
    spdlog::error("cannot instantiate: {}", error);
    return nullptr;
  }
  return instantiate(*t, parent);
}

SceneObject* World::instantiate(std::string_view templateName, SceneObject* parent, const Vec3& position,
                                const Quat& rotation) {
  std::string error;
  const Template* t = assets_->findTemplate(templateName, &error);
  if (!t) {
    spdlog::error("cannot instantiate: {}", error);
    return nullptr;
  }
  return instantiate(*t, parent, position, rotation);
}

// Turns a LoadError into a log line and null, so the instantiate overloads need only a null check.
// The tree comes back dormant and the caller must wake it.
static SceneObject* buildInstance(World& w, const Template& t, SceneObject* parent) {
  SceneBuilder builder(w, t.file);
  try {
    return builder.buildTemplate(t, parent);
  } catch (const LoadError& e) {
    spdlog::error("cannot instantiate template \"{}\": {}", t.name, e.what());
    return nullptr;
  }
}

SceneObject* World::instantiate(const Template& t, SceneObject* parent) {
  SceneObject* root = buildInstance(*this, t, parent);
  if (root) wake(root);
  return root;
}

SceneObject* World::instantiate(const Template& t, SceneObject* parent, const Vec3& position,
                                const Quat& rotation) {
  SceneObject* root = buildInstance(*this, t, parent);
  if (!root) return nullptr;
  // The pose is set while the tree is still dormant, so the first onCreate already finds the root
  // in its requested place.
  root->setPosition(position);
  root->setRotation(rotation);
  wake(root);
  return root;
}

// Queues the object for runDestruction; null and repeated requests are ignored. Children are not
// flagged here, so a child may be queued as well, and destroyNow passes over it if its parent took
// it along.
void World::destroy(SceneObject* o) {
  if (!o || o->destroying_) return;
  o->destroying_ = true;
  destroyObjects_.push_back(o);
}

// The flag hides the component from the find queries at once, but live_ is left alone, so it can
// still tick in the current frame until something refreshes it.
void World::destroy(Component* c) {
  if (!c || c->destroying_) return;
  destroyComponents_.push_back(c);
  c->destroying_ = true;  // its onDisable and onDestroy run at the end of the frame
}

// ---- lifecycle ----
std::vector<Component*>& World::scratch() {
  // Works as a stack of reusable vectors: a hook that starts another batch gets the next one, and
  // growing the deque at its end leaves references to earlier ones valid. Pair it with
  // releaseScratch in reverse order, and do not use the reference after that.
  if (scratchDepth_ >= static_cast<int>(scratch_.size())) scratch_.emplace_back();
  auto& v = scratch_[scratchDepth_++];
  v.clear();
  return v;
}

// ---- the per-type lists ----
void World::listComponent(Component* c) {
  const ComponentTypeId id = c->typeId_;
  if (id >= byType_.size()) {
    byType_.resize(id + 1);
    staleType_.resize(id + 1, 0);
  }
  auto& row = byType_[id];
  const bool first = row.empty();
  // Insertion by seq_ keeps the row in creation order, which lets firstOfType stop early and
  // forEachOfType skip sorting when one class matches.
  row.insert(std::upper_bound(row.begin(), row.end(), c,
                              [](const Component* a, const Component* b) { return a->seq_ < b->seq_; }),
             c);
  // A row that already had a component was judged when the query was first answered or when the
  // row was last empty, so the stored answers need no change.
  if (!first) return;
  // A class with components again: the queries already answered may have to include it.
  for (ComponentTypeId want : queried_) {
    auto& entry = classesOf_[want];
    // A class stays in the answer after its row empties, so its return must not add the id twice.
    if (std::find(entry.ids.begin(), entry.ids.end(), id) != entry.ids.end()) continue;
    if (component_type_detail::derives(id, want, entry.probe, c)) entry.ids.push_back(id);
  }
}

void World::markListStale(const Component* c) {
  const ComponentTypeId id = c->typeId_;
  // An id beyond the table was never listed. The flag keeps an id from entering staleTypes_ twice,
  // so a thousand destroyed components of one class cost one sweep of its row.
  if (id >= staleType_.size() || staleType_[id]) return;
  staleType_[id] = 1;
  staleTypes_.push_back(id);
}

// Must run while the flagged components are still allocated, because it reads destroying_ through
// the stored pointers. Rows of unmarked classes are not touched.
void World::unlistDestroyed() {
  for (ComponentTypeId id : staleTypes_) {
    std::erase_if(byType_[id], [](const Component* c) { return c->destroying_; });
    staleType_[id] = 0;
  }
  staleTypes_.clear();
}

const std::vector<ComponentTypeId>& World::classesOf(ComponentTypeId want,
                                                     component_type_detail::Probe probe) const {
  // The returned reference points into this table, so it must not be kept across a later query,
  // which may grow the table and move its entries.
  if (want >= classesOf_.size()) classesOf_.resize(want + 1);
  auto& entry = classesOf_[want];
  // A stored probe marks the query as answered, even when no class matched. From then on
  // listComponent keeps the answer up to date, so the scan over the classes happens once per
  // queried type.
  if (!entry.probe) {
    entry.probe = probe;
    queried_.push_back(want);
    for (ComponentTypeId id = 0; id < byType_.size(); ++id)
      if (!byType_[id].empty() && component_type_detail::derives(id, want, probe, byType_[id].front()))
        entry.ids.push_back(id);
  }
  return entry.ids;
}

Component* World::firstOfType(ComponentTypeId want, component_type_detail::Probe probe,
                              bool includeInactive) const {
  // Takes the lowest seq_ across the matching rows. With rows 3, 9 and 5, 6, the first gives 3 if
  // it is findable, and the second is left at 5 without testing its components.
  Component* best = nullptr;
  for (ComponentTypeId id : classesOf(want, probe))
    for (Component* c : byType_[id]) {
      if (best && c->seq_ >= best->seq_) break;  // the row is in seq order: nothing earlier follows
      if (findable(c, includeInactive)) {
        best = c;
        break;
      }
    }
  return best;
}

void World::componentAttached(Component* c) {
  listComponent(c);
  SceneObject& o = *c->object_;
  if (o.dormant_ || !o.activeInHierarchy_) return;  // its onCreate waits for the activation
  // Set before the hook, so an activation triggered from inside onCreate does not create the
  // component again.
  c->created_ = true;
  c->onCreate();
  refreshLive(c);
}

// Brings live_ into line with the conditions behind it and runs a hook only on a change, so it can
// be called after any of them may have changed.
void World::refreshLive(Component* c) {
  const bool should = c->created_ && c->enabled_ && !c->destroying_ && c->object_->activeInHierarchy_;
  if (should == c->live_) return;
  // live_ changes before the hook runs, so a nested call from onEnable or onDisable compares
  // against the new state instead of repeating the hook.
  c->live_ = should;
  if (should) {
    c->onEnable();
    // onEnable may have turned the component off again, hence the second look at live_.
    // startQueued_ keeps it to one entry in the queue when it is toggled before its start.
    if (c->live_ && !c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      startQueue_.push_back(c);
    }
  } else {
    c->onDisable();
  }
}

void World::wake(SceneObject* root) {
  SceneObject* const one[] = {root};
  wake(one);
}

void World::wake(std::span<SceneObject* const> roots) {
  // the whole tree leaves dormancy first, so that activation sees it as one batch
  std::vector<SceneObject*> stack = std::move(spareWalk_);
  stack.assign(roots.begin(), roots.end());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->dormant_ = false;
    for (auto* ch : o->children_) stack.push_back(ch);
  }
  // Handed back before activate runs hooks, so an object woken from a hook can reuse the grown
  // vector.
  spareWalk_ = std::move(stack);
  activate(roots);
}

// Compares the wanted state with the stored one and does nothing if they agree. The parent's
// activeInHierarchy_ must already be correct, since it is read here and not worked out up the
// chain.
void World::refreshActivation(SceneObject* o) {
  const bool should =
      !o->dormant_ && !o->gone_ && o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
  if (should == o->activeInHierarchy_) return;
  if (should) {
    SceneObject* const one[] = {o};
    activate(one);
    return;
  }
  auto& batch = scratch();
  auto collect = [&](auto& self, SceneObject* x) -> void {
    // Flags are cleared through the whole active part of the subtree before any onDisable, so a
    // hook does not meet a half-disabled tree. Routines are stopped here and nothing in the later
    // activation restarts them.
    x->activeInHierarchy_ = false;
    routines_.stopAll(x->routines_);
    for (auto& c : x->components_) batch.push_back(c.get());
    for (auto* ch : x->children_)
      if (ch->activeInHierarchy_) self(self, ch);
  };
  collect(collect, o);
  // With the object inactive, refreshLive yields onDisable for the live components, parents before
  // children and not in execution order.
  for (Component* c : batch) refreshLive(c);
  releaseScratch();
}

void World::activate(std::span<SceneObject* const> roots) {
  auto& batch = scratch();
  // flags first for every subtree, hooks afterwards, so a hook sees a settled tree
  auto collect = [&](auto& self, SceneObject* x) -> void {
    x->activeInHierarchy_ = true;
    for (auto& c : x->components_) batch.push_back(c.get());
    for (auto* ch : x->children_)
      if (ch->activeSelf_ && !ch->dormant_ && !ch->gone_ && !ch->activeInHierarchy_) self(self, ch);
  };
  // The state is tested again for each root, so one listed twice, or already reached through its
  // parent, is not collected a second time.
  for (SceneObject* o : roots) {
    const bool should =
        !o->dormant_ && !o->gone_ && o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    if (should && !o->activeInHierarchy_) collect(collect, o);
  }
  std::sort(batch.begin(), batch.end(), runsBefore);
  // The checks are repeated per component because an earlier onCreate may have switched an object
  // off or destroyed a component. One skipped for inactivity gets its onCreate at a later
  // activation.
  for (Component* c : batch)
    if (!c->created_ && !c->destroying_ && c->object_->activeInHierarchy_) {
      c->created_ = true;
      c->onCreate();
    }
  // A separate pass, so in this batch the onCreate calls are done before the first onEnable,
  // unless a hook itself refreshes a component. Components skipped above stay off because created_
  // is false.
  for (Component* c : batch) refreshLive(c);
  releaseScratch();
}

// Called once per component, after its onStart. The sorted insertion keeps the lists in runsBefore
// order without sorting them every frame; a component with two hook bits goes into two lists.
void World::insertTicking(Component* c) {
  auto insert = [c](std::vector<Component*>& list) {
    list.insert(std::upper_bound(list.begin(), list.end(), c, runsBefore), c);
  };
  if (c->hooks_ & Component::kFixedTick) insert(fixedTicks_);
  if (c->hooks_ & Component::kTick) insert(ticks_);
  if (c->hooks_ & Component::kLateTick) insert(lateTicks_);
}

void World::runStarts() {
  // Repeats because onStart can create components that need a start too. The cap stops an endless
  // chain; after 64 rounds the remainder stays queued for the next frame.
  for (int round = 0; !startQueue_.empty() && round < 64; ++round) {
    startWork_.swap(startQueue_);  // components made by an onStart start in the next round
    std::sort(startWork_.begin(), startWork_.end(), runsBefore);
    for (Component* c : startWork_) {
      c->startQueued_ = false;
      if (c->started_ || !c->live_) continue;  // a disabled one is queued again when re-enabled
      // Set before the hook, so disabling and re-enabling from within onStart does not queue a
      // second start.
      c->started_ = true;
      c->onStart();
      // Inserted even if onStart switched it off: tickList passes over components that are not
      // live, and re-enabling needs no new insertion.
      insertTicking(c);
    }
    startWork_.clear();
  }
}

void World::tickList(std::vector<Component*>& list, void (Component::*hook)()) {
  // The list never changes during the walk: starts insert before it, destruction compacts after.
  Component* const* items = list.data();
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    // Read at the moment of the call, so a component disabled by an earlier hook in this pass is
    // skipped.
    if (c->live_) (c->*hook)();
  }
}

// ---- the frame ----
using StatsClock = std::chrono::steady_clock;

static double secondsSince(StatsClock::time_point t) {
  return std::chrono::duration<double>(StatsClock::now() - t).count();
}

template <class F>
void World::eachSystem(WorldSystem::Hook which, F&& hook, bool drawing) {
  if (!stats_) {
    for (auto& s : systems_)
      if (!(s->idleHooks() & which)) hook(*s);
    return;
  }
  // one clock reading between neighbours: each system's time ends where the next one's begins;
  // a system that leaves this hook empty is passed over without reading the clock
  StatsClock::time_point mark;
  bool marked = false;
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i]->idleHooks() & which) continue;
    if (!marked) {
      mark = StatsClock::now();
      marked = true;
    }
    hook(*systems_[i]);
    const auto now = StatsClock::now();
    // With clock readings of 10.0, 10.2 and 10.5 ms, the first system is charged 0.2 ms and the
    // second 0.3 ms.
    const double took = std::chrono::duration<double>(now - mark).count();
    mark = now;
    stats_->addSystem(systemSlots_[i], took);
    // Drawing time goes to the system's own slot and to the draw total.
    if (drawing) stats_->addDraw(took);
  }
}

void World::setStats(FrameStats* stats) {
  stats_ = stats;
  // Slots are matched to systems by index, so they must be rebuilt whenever systems_ is reordered,
  // as addSystem does.
  systemSlots_.clear();
  if (stats_)
    for (auto& s : systems_) systemSlots_.push_back(stats_->slot(s->statsName()));
}

void World::frame(float dt) {
  const auto frameBegan = stats_ ? StatsClock::now() : StatsClock::time_point{};
  current_ = this;
  inFrame_ = true;
  // A long frame (a hitch, a debugger stop) counts as maxDelta of game time so the simulation does
  // not leap; real time is the clock's own and keeps every second of it.
  Time::unscaledDelta = std::clamp(dt, 0.0f, Time::maxDelta);
  // With maxDelta at 1/3 and timeScale at 0.5, a frame of 2 seconds gives unscaledDelta 0.333 and
  // delta 0.167, while realtime moves on by the full 2 seconds.
  Time::delta = Time::unscaledDelta * Time::timeScale;
  Time::time += Time::delta;
  Time::realtime += std::max(dt, 0.0f);
  ++Time::frameCount;

  // 1. input
  Input::beginFrame(input_.get());
  eachSystem(WorldSystem::kAfterInput, [](WorldSystem& s) { s.afterInput(); });
  // 2. pending starts, so a new component starts before its first fixedTick or tick
  runStarts();
  // 3. fixed steps: fixedTick of all, then the physics step and its trigger and contact reports
  fixedAccumulator_ += Time::delta;
  // Time left over carries into the next frame. With steps of 0.02, a delta of 0.05 runs two steps
  // and leaves 0.01; a further 0.01 then completes a third. The small tolerance keeps rounding
  // from delaying a step that is due. Since maxDelta bounds the frame, it also bounds the number
  // of steps for a given timeScale.
  while (fixedAccumulator_ + 1e-9 >= Time::fixedDelta) {
    fixedAccumulator_ -= Time::fixedDelta;
    runFixedStep();
  }
  // 4. ticks, then the systems that follow them (navigation, animation)
  tickList(ticks_, &Component::tick);
  eachSystem(WorldSystem::kAfterTick, [](WorldSystem& s) { s.afterTick(Time::delta); });
  // 5. routines waiting for the next frame, for seconds or for a condition
  routines_.resumeFrameWaiters(Time::time, Time::realtime);
  // 6. due scheduled calls
  calls_.runDue(Time::time, Time::frameCount);
  // 7. late ticks
  tickList(lateTicks_, &Component::lateTick);
  eachSystem(WorldSystem::kAfterLateTick, [](WorldSystem& s) { s.afterLateTick(Time::delta); });
  // 8. draw
  eachSystem(
      WorldSystem::kDraw, [](WorldSystem& s) { s.draw(); }, true);
  // 9. routines waiting for the end of the frame
  routines_.resumeEndOfFrame();
  eachSystem(WorldSystem::kEndOfFrame, [](WorldSystem& s) { s.endOfFrame(); });
  // 10. deferred destruction, then a requested scene switch
  runDestruction();
  // Cleared before the switch, because loadSceneNow and loadSceneFile only postpone the request
  // while it is set.
  inFrame_ = false;
  if (pendingScene_ || pendingSceneFile_) switchScene();
  // The measured time includes destruction and a scene switch made at the end of this frame.
  if (stats_) stats_->addWorldFrame(secondsSince(frameBegan));
}

void World::runFixedStep() {
  const float frameDelta = Time::delta;
  // A fixedTick that reads Time::delta gets the step length, for example 0.02 in a frame of 0.016.
  // The frame's value must be put back afterwards, since the ticks and later systems use it.
  Time::delta = Time::fixedDelta;
  Time::fixedTime += Time::fixedDelta;
  Time::inFixedStep = true;
  tickList(fixedTicks_, &Component::fixedTick);
  eachSystem(WorldSystem::kAfterFixedTick, [](WorldSystem& s) { s.afterFixedTick(Time::fixedDelta); });
  Time::inFixedStep = false;
  Time::delta = frameDelta;
}

void World::addSystem(std::unique_ptr<WorldSystem> system) {
  systems_.push_back(std::move(system));
  // Lower priority values run first, and the stable sort keeps systems of equal priority in the
  // order they were added.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
  for (SystemOf& known : systemOf_) known = {};  // a new system may be the answer now
  setStats(stats_);                              // the slots follow the new order
}

WorldSystem* World::findSystem(SystemTypeId id, bool (*is)(const WorldSystem*)) const {
  WorldSystem* found = nullptr;
  for (auto& s : systems_)
    if (is(s.get())) {
      found = s.get();
      break;
    }
  if (id >= systemOf_.size()) systemOf_.resize(id + 1);
  // A miss is stored too, as null with known set, so asking for a system that is not installed
  // does not repeat the scan.
  systemOf_[id] = {found, true};
  return found;
}

namespace world_system_detail {
SystemTypeId next() {
  // Counting up from 0 keeps the ids small and dense, so they can index systemOf_ directly; the
  // atomic counter keeps them distinct across threads.
  static std::atomic<SystemTypeId> count{0};
  return count++;
}
}  // namespace world_system_detail

// ---- destruction ----
void World::destroyNow(SceneObject* root) {
  SceneObject* const one[] = {root};
  destroyNow(one);
}

// Takes whole trees through onDisable and onDestroy but frees nothing. The objects stay allocated,
// marked gone_, until runDestruction compacts, so pointers held in the queues can still be read.
void World::destroyNow(std::span<SceneObject* const> roots) {
  auto& batch = scratch();
  std::vector<SceneObject*> objs = std::move(spareObjects_);
  objs.clear();
  auto collect = [&](auto& self, SceneObject* x) -> void {
    // Covers a root listed along with its ancestor and an object already taken by an earlier call,
    // so hooks are not run twice for the same tree.
    if (x->gone_) return;
    x->gone_ = true;
    x->destroying_ = true;
    objs.push_back(x);
    for (auto* ch : x->children_) self(self, ch);
  };
  for (SceneObject* r : roots) collect(collect, r);
  for (SceneObject* x : objs) {
    routines_.stopAll(x->routines_);
    for (auto& c : x->components_) batch.push_back(c.get());
  }
  // every onDisable of the batch, then every onDestroy
  for (Component* c : batch) {
    // Must precede refreshLive: the flag is what makes a live component count as off and receive
    // its onDisable.
    c->destroying_ = true;
    markListStale(c);
    refreshLive(c);
  }
  // A component that was never created gets no onDestroy, which keeps the two hooks paired.
  for (Component* c : batch)
    if (c->created_) c->onDestroy();
  // Cancelling follows both hooks, so it can cover calls they schedule.
  for (Component* c : batch)
    if (c->hadCalls_) calls_.cancel(c);
  // Left until now so that the hooks still see their objects as active in the hierarchy.
  for (SceneObject* x : objs) x->activeInHierarchy_ = false;
  // Tells runDestruction to sweep even when its queues are empty, as happens when installScene
  // calls destroyNow directly.
  if (!objs.empty()) needsCompaction_ = true;
  objs.clear();
  spareObjects_ = std::move(objs);
  releaseScratch();
}

void World::runDestruction() {
  // hooks may ask for more destruction; it is done in the same pass
  for (int round = 0; (!destroyObjects_.empty() || !destroyComponents_.empty()) && round < 64; ++round) {
    // Swapping leaves an empty queue for requests made by the hooks, so the vector being walked
    // does not change. If A's onDestroy destroys object B, B is handled in the next round.
    destroyObjectsWork_.swap(destroyObjects_);
    for (SceneObject* o : destroyObjectsWork_) destroyNow(o);
    destroyObjectsWork_.clear();

    destroyComponentsWork_.swap(destroyComponents_);
    for (Component* c : destroyComponentsWork_) {
      // The object can still be read here because nothing is freed until the rounds are over.
      if (c->object_->gone_) continue;  // went with its object
      refreshLive(c);                   // onDisable of a live one
      routines_.stopAllOf(c->object_->routines_, c);
      if (c->created_) c->onDestroy();
      if (c->hadCalls_) calls_.cancel(c);
      deadComponents_.push_back(c);
      markListStale(c);
      needsCompaction_ = true;
    }
    destroyComponentsWork_.clear();
  }
  // A frame without destruction ends here and avoids the sweeps over the lists and objects below.
  if (!needsCompaction_) return;
  needsCompaction_ = false;

  auto dead = [](Component* c) { return c->destroying_; };
  // The raw pointers must leave these lists before the components are freed further down, since
  // the test reads each component's own flag.
  std::erase_if(fixedTicks_, dead);
  std::erase_if(ticks_, dead);
  std::erase_if(lateTicks_, dead);
  std::erase_if(startQueue_, dead);
  unlistDestroyed();
  // Frees components destroyed on their own. Those whose object went later in the same pass are
  // left to be freed with it.
  for (Component* c : deadComponents_)
    if (!c->object_->gone_)
      std::erase_if(c->object_->components_,
                    [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  deadComponents_.clear();
  // A surviving parent must drop its pointer before the child is freed. Links between two gone
  // objects need no care, as both are erased next.
  for (auto& o : objects_)
    if (o->gone_ && o->parent_ && !o->parent_->gone_) std::erase(o->parent_->children_, o.get());
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->gone_; });
}

// ---- application events ----
void World::forEachLive(const std::function<void(Component&)>& fn) {
  // Works on a snapshot, so hooks may create objects without disturbing the walk. live_ is tested
  // again before each call because an earlier hook may have disabled the component.
  auto& batch = scratch();
  for (auto& o : objects_)
    if (o->activeInHierarchy_)
      for (auto& c : o->components_)
        if (c->live_) batch.push_back(c.get());
  // The components were gathered object by object, so the sort is needed to put them in execution
  // order.
  std::sort(batch.begin(), batch.end(), runsBefore);
  for (Component* c : batch)
    if (c->live_) fn(*c);
  releaseScratch();
}

void World::broadcastPause(bool paused) {
  forEachLive([paused](Component& c) { c.onPause(paused); });
}
void World::broadcastFocus(bool focused) {
  forEachLive([focused](Component& c) { c.onFocus(focused); });
}
void World::broadcastQuit() {
  forEachLive([](Component& c) { c.onQuit(); });
}

// ---- scenes ----
void World::loadScene(int number) {
  pendingSceneFile_.reset();  // the last request of the frame wins
  pendingScene_ = number;
}

// Expects one of the two requests to be set. Asking for a number clears a waiting file and the
// reverse, so they do not compete.
void World::switchScene() {
  std::string error;
  if (pendingSceneFile_) {
    const std::filesystem::path file = std::move(*pendingSceneFile_);
    pendingSceneFile_.reset();
    if (!loadSceneFile(file, &error)) spdlog::error("scene file {} was not loaded: {}", file.string(), error);
    return;
  }
  const int n = *pendingScene_;
  // Taken out before loading, so a loadScene called by a hook during the switch stays pending
  // until the end of the next frame.
  pendingScene_.reset();
  if (!loadSceneNow(n, &error)) spdlog::error("scene {} was not loaded: {}", n, error);
}

bool World::loadSceneNow(int number, std::string* error) {
  if (inFrame_) {  // mid-frame the switch waits for the end of the frame
    loadScene(number);
    // True here means that a file exists for the number, not that the scene has loaded; a later
    // failure is reported through sceneFailed and the log.
    return assets_->sceneFile(number).has_value();
  }
  auto file = assets_->sceneFile(number);
  if (!file) {
    const std::string why = fmt::format("no scene {} in {}", number, (assets_->root() / "scenes").string());
    if (error) *error = why;
    sceneFailed(number, why);
    return false;
  }
  // Passes the number on to loadSceneFile, which would otherwise report a failure with -1, as for
  // a path.
  requestedScene_ = number;
  const bool loaded = loadSceneFile(*file, error);
  requestedScene_ = -1;
  return loaded;
}

bool World::loadSceneFile(const std::filesystem::path& file, std::string* error) {
  if (inFrame_) {  // as loadScene: a hook asking mid-frame gets the switch at the end of the frame
    pendingScene_.reset();
    pendingSceneFile_ = file;
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(file, ec);
    if (!exists && error) *error = fmt::format("{}: cannot open the file", file.string());
    return exists;
  }
  const auto started = std::chrono::steady_clock::now();
  std::string message;
  // Read and cleared in one step, so a load by path started from a hook during this one does not
  // inherit the number.
  const int number = std::exchange(requestedScene_, -1);
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    sceneFailed(number, why);
    return false;
  };
  // Reading and building finish before the running scene is touched. A failure in either returns
  // through fail with the old scene still in place.
  auto doc = Assets::readJsonFile(file, &message);
  if (!doc) return fail(message);
  SceneInfo info;
  info.file = file.string();
  SceneBuilder builder(*this, file.string());
  std::vector<SceneObject*> roots;
  try {
    roots = builder.buildScene(*doc, info);
  } catch (const LoadError& e) {
    return fail(e.what());
  }
  // From here the old scene is torn down, and there is no way back to it.
  installScene(std::move(roots), std::move(info));
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  spdlog::info("scene {} \"{}\" loaded in {:.1f} ms", scene_.number, scene_.name, ms);
  return true;
}

bool World::installScene(std::vector<SceneObject*> roots, SceneInfo info) {
  for (auto& s : systems_) s->beforeSceneUnload();
  std::vector<SceneObject*> old;
  // Selects the roots to replace. The new ones are still dormant and so are not picked up, and a
  // root with survives_ set stays along with its children.
  for (auto& o : objects_)
    if (!o->parent_ && !o->dormant_ && !o->survives_ && !o->gone_) old.push_back(o.get());
  destroyNow(old);
  // Frees the old scene and carries out destruction its hooks asked for, before the new scene
  // wakes.
  runDestruction();
  // Replaced after the old hooks and before the new ones, so onDestroy still reads the old scene
  // information and onCreate reads the new.
  scene_ = std::move(info);
  wake(roots);
  // By now the new components have had onCreate and onEnable, but their onStart waits for the next
  // frame.
  for (auto& s : systems_) s->afterSceneLoad(scene_);
  return true;
}

std::vector<SceneObject*> World::roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->parent_ && !o->dormant_ && !o->gone_) out.push_back(o.get());
  return out;
}

SceneObject* World::findObject(std::string_view name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

SceneObject* World::findByGuid(std::string_view guid) const {
  // An empty guid is refused so that it cannot match an object whose own guid_ is empty. Unlike
  // findObject, the search below also returns dormant and inactive objects.
  if (guid.empty()) return nullptr;
  for (auto& o : objects_)
    if (!o->gone_ && o->guid_ == guid) return o.get();
  return nullptr;
}

// Only flags things, with no hooks. The caller must run unlistDestroyed before erasing the
// objects, or the per-type lists would keep dangling pointers.
void World::forgetDiscarded(SceneObject* o) {
  o->gone_ = true;
  for (auto& c : o->components_) {
    c->destroying_ = true;
    markListStale(c.get());
  }
}

// The caller notes nextSeq() before building. If that was 40, dormant objects numbered 40 and up
// are dropped, while an older dormant one numbered 39 stays.
void World::discardDormantSince(uint64_t seq) {
  for (auto& o : objects_)
    if (o->dormant_ && o->seq_ >= seq) forgetDiscarded(o.get());
  unlistDestroyed();
  for (auto& o : objects_)
    if (o->gone_ && o->parent_ && !o->parent_->gone_) std::erase(o->parent_->children_, o.get());
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->gone_; });
}

void World::discardDormant(SceneObject* root) {
  std::vector<SceneObject*> stack{root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    forgetDiscarded(o);
    for (auto* ch : o->children_) stack.push_back(ch);
  }
  unlistDestroyed();
  // Only the link from above the root has to be cut, because the links inside the tree disappear
  // with it.
  if (root->parent_) std::erase(root->parent_->children_, root);
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->gone_; });
}

}  // namespace tp
