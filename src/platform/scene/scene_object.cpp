/*
 * Keeps an object's place in the tree, its local transform and its components, and derives the
 * world transform only when it is read. Setters write local values and call markDirty(), which
 * flags the subtree and queues watched objects; a later read calls refresh(), which updates dirty
 * ancestors first. World-space setters convert into the parent's space and reuse the local ones.
 * Activation, destruction and newly attached components are passed on to the World.
 */
#include "platform/scene/scene_object.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cassert>

#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp {

SceneObject::SceneObject(World& world, std::string name, uint64_t seq)
    : world_(&world), seq_(seq), name_(std::move(name)) {}

// The list holds raw pointers, so an object still queued must leave it before its memory goes.
SceneObject::~SceneObject() {
  if (watch_ && queued_) std::erase(watch_->objects, this);
}

void SceneObject::setLayer(int layer) {
  assert(layer >= 0 && layer < 32);
  const int was = layer_;
  layer_ = std::clamp(layer, 0, 31);
  // The layer is no part of the world transform, so the object is queued without being marked
  // dirty.
  if (layer_ != was) queueForWatch();
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!dormant_) world_->refreshActivation(this);
}

void SceneObject::destroy() {
  world_->destroy(this);
}

// ---- hierarchy ----
void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // Walks from the new parent to its root; meeting this object means the link would close a cycle,
  // and upward walks such as root() would never end.
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) {
      spdlog::error("object \"{}\" cannot become a child of its own descendant \"{}\"", name_, parent->name_);
      return;
    }
  // Read before the link changes, as these values come through the old parent. Reading also clears
  // the dirty flag, so markDirty() below does its full work.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    if (parent_) {
      const Vec3 ps = parent_->lossyScale();
      localPosition_ = parent_->inverseTransformPoint(wp);
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      // A world scale of 6 under a parent scale of 2 gives a local 3; where the parent's scale is
      // 0 the world value is kept, avoiding a division by zero.
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                         ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  markDirty();
  if (!dormant_) world_->refreshActivation(this);
}

int SceneObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void SceneObject::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  // The index counts the siblings without this object: in A, B, C, moving A to 1 gives B, A, C.
  // Clamping lets setAsLastSibling() pass a huge number.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

// Resolves one name per round, so "Body/Hand" finds Body, then Hand under it. An empty path gives
// this object. Among children sharing a name the first not being destroyed is taken, and the
// others are not tried.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* o = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto* c : o->children_)
      if (c->name_ == part && !c->destroying_) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    o = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(o);
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* p = this; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

// ---- transform ----
void SceneObject::markDirty() const {
  if (dirty_) return;  // a dirty object's descendants are dirty (and queued) already
  dirty_ = true;
  // Several writes with no read between them count as one change.
  ++version_;
  queueForWatch();
  for (auto* c : children_) c->markDirty();
}

void SceneObject::refresh() const {
  // translation * rotation * scale, written out: the rotation's columns scaled, the position last
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  Mat4 local;
  local[0] = Vec4(r[0] * localScale_.x, 0);
  local[1] = Vec4(r[1] * localScale_.y, 0);
  local[2] = Vec4(r[2] * localScale_.z, 0);
  local[3] = Vec4(localPosition_ + 0.0f, 1);  // + 0 as the product gives it: -0 turns into 0
  if (parent_) {
    // A clean child under a dirty parent would go stale, because markDirty() stops at the dirty
    // parent and would not reach it.
    if (parent_->dirty_) parent_->refresh();
    world_matrix_ = parent_->world_matrix_ * local;
    world_rotation_ = glm::normalize(parent_->world_rotation_ * localRotation_);
    world_scale_ = parent_->world_scale_ * localScale_;
  } else {
    world_matrix_ = local;
    world_rotation_ = localRotation_;
    world_scale_ = localScale_;
  }
  dirty_ = false;
}

void SceneObject::watchTransform(TransformWatchList& list) {
  assert(!watch_ || watch_ == &list);
  watch_ = &list;
  ++watchCount_;
  // Needed for an object that is already dirty, since markDirty() returns early and would not
  // queue it.
  queueForWatch();
}

void SceneObject::unwatchTransform() {
  assert(watchCount_ > 0);
  if (watchCount_ == 0 || --watchCount_ > 0) return;
  if (queued_) std::erase(watch_->objects, this);
  queued_ = false;
  watch_ = nullptr;
}

void SceneObject::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  markDirty();
}
void SceneObject::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  markDirty();
}
void SceneObject::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markDirty();
}

void SceneObject::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void SceneObject::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// The first call leaves the object dirty and the second reads only the parent's rotation, so the
// version goes up at most once.
void SceneObject::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

void SceneObject::translate(const Vec3& d, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void SceneObject::rotate(const Vec3& euler, Space space) {
  const Quat r = quatFromEuler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void SceneObject::lookAt(const Vec3& target, const Vec3& up) {
  const Vec3 d = target - position();
  if (glm::dot(d, d) < 1e-12f) return;
  setRotation(lookRotation(d, up));
}

// ---- components ----
Component* SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo* type, ComponentTypeId id,
                               int order, uint8_t hooks) {
  // The sequence number set below holds the object's number above 16 bits of attach count: the
  // third component of object 5 gets 5 * 65536 + 2 = 327682. Counts past 65535 share that last
  // value.
  Component* raw = c.get();
  raw->object_ = this;
  raw->type_ = type;
  raw->typeId_ = id;
  raw->order_ = order;
  raw->hooks_ = hooks;
  // objects in creation order, then components in attach order
  raw->seq_ = (seq_ << 16) | std::min<uint32_t>(nextAttach_++, 0xFFFF);
  components_.push_back(std::move(c));
  // Comes last because hooks may run inside this call and need the component's fields set.
  world_->componentAttached(raw);
  return raw;
}

Component* SceneObject::attachTyped(std::unique_ptr<Component> c, std::type_index type, ComponentTypeId id,
                                    uint8_t hooks) {
  const TypeInfo* t = TypeRegistry::global().find(type);
  return attach(std::move(c), t, id, t ? t->order : 0, hooks);
}

Component* SceneObject::addComponent(std::string_view typeName) {
  const TypeInfo* t = world_->types().find(typeName);
  if (!t) {
    spdlog::error("object \"{}\": unknown component type \"{}\"", name_, typeName);
    return nullptr;
  }
  return attach(t->create(), t, t->id, t->order, t->hooks);
}

}  // namespace tp
