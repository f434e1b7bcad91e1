#include "platform/nav/nav_system.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_geometry_source.h"
#include "platform/nav/nav_input_geometry.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace tp {
namespace {

// Metres an arrived agent may be shoved past its stopping distance before it walks back: next to
// nothing, so that an arrived agent always reports a remaining distance within its stopping distance.
constexpr float kPushedOff = 0.005f;

uint64_t settingsKey(const NavBuildSettings& s) {
  uint64_t h = 1469598103934665603ULL;
  auto mix = [&](float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ULL;
  };
  for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.tileSize,
                  s.maxEdgeLength, s.minRegionArea, static_cast<float>(s.partition)})
    mix(v);
  return h;
}

// Cache files are named after the scene and keyed by everything the mesh is built from (the
// walkable geometry, the obstacles, the settings): "navmesh_01_sunny_bay_<key>.bin". A scene never
// reads another scene's file, and a changed scene looks for a new key.
std::string cachePrefix(const std::string& sceneFile) {
  std::string stem = sceneFile.empty() ? "scene" : std::filesystem::path(sceneFile).stem().string();
  for (char& c : stem)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
  return "navmesh_" + stem + "_";
}

// A scene whose geometry changes as the game goes on (areas opening) leaves a file per state: the
// newest few of each scene are kept, with no leftovers of interrupted writes.
constexpr size_t kCacheFilesPerScene = 8;

void pruneCache(const std::string& dir, const std::string& prefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    // the rest is the key and ".bin" (so "01_bay_" never takes the files of "01_bay_2_"), or that
    // and the ".tmp<pid>" of a write that was cut off
    const std::string rest = name.substr(prefix.size());
    if (rest.size() < 20 || rest.find_first_not_of("0123456789abcdef") != 16 ||
        rest.compare(16, 4, ".bin") != 0)
      continue;
    std::error_code fe;
    const auto written = it->last_write_time(fe);
    if (fe) continue;
    if (rest.size() == 20)
      files.emplace_back(written, it->path());
    else if (rest.compare(20, 4, ".tmp") == 0 &&
             fs::file_time_type::clock::now() - written > std::chrono::minutes(1))
      fs::remove(it->path(), fe);
  }
  if (files.size() <= kCacheFilesPerScene) return;
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = kCacheFilesPerScene; i < files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace

NavSystem::NavSystem(World& world, NavSystemConfig config) : world_(world), config_(std::move(config)) {
  active_ = config_.build;
  agents_.reserve(static_cast<size_t>(config_.maxAgents));
}

NavSystem::~NavSystem() {
  for (NavAgent* a : agents_) {
    a->system_ = nullptr;
    a->crowdIndex_ = a->slot_ = -1;
  }
}

// ---- building ----

void NavSystem::gather(NavInputGeometry& out) {
  out.clear();
  for (NavGeometrySource* s : world_.findComponents<NavGeometrySource>())
    if (auto* c = dynamic_cast<Component*>(s); c && c->isActiveAndEnabled()) s->collect(out);
  for (auto& c : collectors_) c(world_, out);
}

void NavSystem::watchGeometry(GeometryVersion version) {
  const uint64_t now = version();
  watches_.push_back({std::move(version), now});
}

bool NavSystem::watchedChanged() const {
  for (const Watch& w : watches_)
    if (w.version() != w.built) return true;
  return false;
}

bool NavSystem::rebuild() {
  dirty_ = false;
  for (Watch& w : watches_) w.built = w.version();
  NavInputGeometry geo;
  gather(geo);
  active_ = config_.build.overridden(sceneOverrides_, sceneFile_);
  resetCrowd();
  if (geo.empty()) {
    mesh_.clear();
    return false;
  }
  if (!buildOrLoad(geo)) return false;
  crowd_ = std::make_unique<NavCrowd>();
  float maxRadius = active_.agentRadius;
  for (NavAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
  if (!crowd_->init(mesh_, config_.maxAgents, std::max(maxRadius, 1.0f))) {
    spdlog::error("nav: the crowd for {} agents could not be made; agents stay where they are",
                  config_.maxAgents);
    crowd_.reset();
  }
  return true;
}

bool NavSystem::buildOrLoad(const NavInputGeometry& geo) {
  const auto started = std::chrono::steady_clock::now();
  const uint64_t key = geo.hash() ^ (settingsKey(active_) * 31);
  std::string cacheFile;
  if (!config_.cacheDir.empty()) {
    const std::string prefix = cachePrefix(sceneFile_);
    cacheFile =
        (std::filesystem::path(config_.cacheDir) / fmt::format("{}{:016x}.bin", prefix, key)).string();
    if (mesh_.load(cacheFile, key, active_)) {
      std::error_code ec;  // a file in use counts as new when the oldest are dropped
      std::filesystem::last_write_time(cacheFile, std::filesystem::file_time_type::clock::now(), ec);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      spdlog::info("nav mesh loaded from {} in {:.1f} ms", cacheFile, ms);
      return true;
    }
    if (std::error_code ec; std::filesystem::exists(cacheFile, ec))
      spdlog::warn("nav mesh cache {} is damaged or from another version; the mesh is built again",
                   cacheFile);
  }
  std::string error;
  if (!mesh_.build(geo, active_, &error)) {
    spdlog::error(
        "{}: the nav mesh did not build ({}); agents will not walk: check the NavSurface objects and the "
        "\"nav\" settings",
        sceneFile_.empty() ? "scene" : sceneFile_, error);
    return false;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  spdlog::info("nav mesh built: {} triangles, {} obstacles, {} polygons in {:.1f} ms", geo.triangleCount(),
               geo.obstacles.size(), mesh_.polygonCount(), ms);
  if (!cacheFile.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(config_.cacheDir, ec);
    if (mesh_.save(cacheFile, key))
      pruneCache(config_.cacheDir, cachePrefix(sceneFile_));
    else
      spdlog::warn("nav mesh cache {} could not be written; it is rebuilt next time", cacheFile);
  }
  return true;
}

void NavSystem::resetCrowd() {
  crowd_.reset();
  for (NavAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->arrived_ = a->driving_ = false;
    if (a->hasDestination_) a->pending_ = true;  // plans again once it stands on the new mesh
  }
}

void NavSystem::beforeSceneUnload() {
  resetCrowd();
  mesh_.clear();
}

void NavSystem::afterSceneLoad(const SceneInfo& scene) {
  sceneFile_ = scene.file;
  sceneOverrides_ = nlohmann::json::object();
  if (auto it = scene.settings.find("nav"); it != scene.settings.end()) sceneOverrides_ = *it;
  rebuild();
}

// ---- agents ----

void NavSystem::join(NavAgent& a) {
  assert(a.slot_ < 0);
  a.slot_ = static_cast<int>(agents_.size());
  a.crowdIndex_ = -1;
  agents_.push_back(&a);
}

void NavSystem::leave(NavAgent& a) {
  if (a.slot_ < 0) return;
  if (crowd_ && a.crowdIndex_ >= 0) crowd_->remove(a.crowdIndex_);
  a.crowdIndex_ = -1;
  // Swap-remove keeps the list dense; the order stays a function of the game's own calls.
  NavAgent* last = agents_.back();
  agents_[static_cast<size_t>(a.slot_)] = last;
  last->slot_ = a.slot_;
  agents_.pop_back();
  a.slot_ = -1;
  // A disabled agent forgets where it was going: pools hand it a new errand when it comes back.
  a.hasDestination_ = a.pending_ = a.hasPath_ = a.arrived_ = a.driving_ = false;
  a.status_ = NavPathStatus::Invalid;
}

void NavSystem::fail(NavAgent& a) {
  if (!a.pending_) return;
  a.pending_ = a.hasPath_ = a.hasDestination_ = false;
  a.status_ = NavPathStatus::Invalid;
}

bool NavSystem::enterCrowd(NavAgent& a) {
  SceneObject& o = a.object();
  a.applied_ = a.params();
  a.crowdIndex_ = crowd_->add(o.position(), a.applied_);
  if (a.crowdIndex_ < 0) {
    if (!a.warnedOffMesh_)
      spdlog::warn(
          "NavAgent on '{}': ({:.1f}, {:.1f}, {:.1f}) is {}; it waits until it is moved onto walkable ground",
          o.name(), o.position().x, o.position().y, o.position().z,
          agents_.size() > static_cast<size_t>(config_.maxAgents) ? "beyond the crowd's maxAgents"
                                                                  : "off the nav mesh");
    a.warnedOffMesh_ = true;
    return false;
  }
  a.warnedOffMesh_ = false;
  a.stoppedApplied_ = false;
  a.arrived_ = a.driving_ = false;
  o.setPosition(crowd_->position(a.crowdIndex_));  // snapped onto the mesh
  a.writtenVersion_ = o.transformVersion();
  if (a.hasDestination_) a.pending_ = true;
  return true;
}

void NavSystem::warp(NavAgent& a, const Vec3& onMesh) {
  a.object().setPosition(onMesh);
  if (crowd_ && a.crowdIndex_ >= 0) {
    crowd_->remove(a.crowdIndex_);
    a.crowdIndex_ = -1;
    if (a.slot_ >= 0) enterCrowd(a);
  }
}

void NavSystem::stopNow(NavAgent& a) {
  if (crowd_ && a.crowdIndex_ >= 0) crowd_->stop(a.crowdIndex_);
}

float NavSystem::remaining(const NavAgent& a) const {
  if (!crowd_ || a.crowdIndex_ < 0) return std::numeric_limits<float>::infinity();
  if (a.arrived_ || a.driving_) return glm::distance(crowd_->position(a.crowdIndex_), a.pathEnd_);
  return crowd_->remaining(a.crowdIndex_);
}

Vec3 NavSystem::velocity(const NavAgent& a) const {
  return crowd_ && a.crowdIndex_ >= 0 ? crowd_->velocity(a.crowdIndex_) : Vec3(0);
}

void NavSystem::plan(NavAgent& a) {
  a.status_ = crowd_->setPath(a.crowdIndex_, a.destination_, a.pathEnd_);
  a.pending_ = false;
  a.arrived_ = a.driving_ = false;
  a.hasPath_ = a.status_ != NavPathStatus::Invalid;
  if (!a.hasPath_) a.hasDestination_ = false;
  if (a.isStopped) crowd_->stop(a.crowdIndex_);
  a.stoppedApplied_ = a.isStopped;
}

// Before the crowd steps: agents get onto the mesh, follow teleports and new settings, plan paths.
void NavSystem::prepare(NavAgent& a) {
  SceneObject& o = a.object();
  if (a.crowdIndex_ < 0) {
    if (!enterCrowd(a)) {
      fail(a);
      return;
    }
  } else if (o.transformVersion() != a.writtenVersion_) {
    crowd_->remove(a.crowdIndex_);  // game code moved the object: the agent goes with it
    if (!enterCrowd(a)) {
      fail(a);
      return;
    }
  }
  if (const NavAgentParams p = a.params(); !(p == a.applied_)) {
    crowd_->setParams(a.crowdIndex_, p);
    a.applied_ = p;
  }
  if (a.pending_) {
    plan(a);
  } else if (a.isStopped != a.stoppedApplied_) {
    a.stoppedApplied_ = a.isStopped;
    if (a.isStopped)
      crowd_->stop(a.crowdIndex_);
    else if (a.hasPath_ && !a.arrived_)
      plan(a);  // walks on from where it was halted
  }
}

// After the crowd stepped: the object follows its agent; arrivals stop.
void NavSystem::follow(NavAgent& a) {
  if (a.crowdIndex_ < 0) return;
  SceneObject& o = a.object();
  const Vec3 p = crowd_->position(a.crowdIndex_);
  o.setPosition(p);
  a.writtenVersion_ = o.transformVersion();
  if (!a.hasPath_ || a.isStopped) return;
  const float stopAt = std::max(a.stoppingDistance, NavAgent::kArriveDistance);
  if (a.arrived_) {
    // Pushed off its spot by the others: it walks back.
    if (glm::distance(p, a.pathEnd_) > stopAt + kPushedOff) plan(a);
    return;
  }
  bool direct = false;
  const float d =
      a.driving_ ? glm::distance(p, a.pathEnd_) : crowd_->nearEndDistance(a.crowdIndex_, a.pathEnd_, &direct);
  if (d < 0) return;  // the end is not in sight yet
  const float stepLength = a.driving_ ? a.speed * Time::delta : 0.0f;
  if (d <= std::max(stopAt, stepLength)) {
    crowd_->stop(a.crowdIndex_);
    a.arrived_ = true;
    a.driving_ = false;
    return;
  }
  if (!a.autoBraking && (a.driving_ || (direct && d <= 2.0f * a.radius + stopAt))) {
    // The crowd always brakes over its last two radii; without auto-braking the agent keeps its
    // speed straight at the end instead.
    Vec3 to = a.pathEnd_ - p;
    to.y = 0;
    const float len = glm::length(to);
    if (len > 1e-4f) crowd_->drive(a.crowdIndex_, to / len * a.speed);
    a.driving_ = true;
  }
}

void NavSystem::afterTick(float dt) {
  if (watchedChanged()) dirty_ = true;
  if (dirty_ && config_.autoRebuild) rebuild();
  if (!crowd_) {
    for (NavAgent* a : agents_) fail(*a);  // no mesh: nothing to plan on
    return;
  }
  if (agents_.size() > static_cast<size_t>(config_.maxAgents) && !warnedFull_) {
    spdlog::warn("nav: {} agents but the crowd holds {}; raise NavSystemConfig::maxAgents", agents_.size(),
                 config_.maxAgents);
    warnedFull_ = true;
  }
  for (NavAgent* a : agents_) prepare(*a);
  if (dt > 0) crowd_->update(dt);
  for (NavAgent* a : agents_) follow(*a);
}

void NavSystem::debugView(NavDebugView& out) const {
  out.clear();
  mesh_.outlines(out.outlines);
  if (!crowd_) return;
  std::vector<Vec3> corners;
  for (const NavAgent* a : agents_) {
    if (a->crowdIndex_ < 0 || !a->hasPath_ || a->arrived_) continue;
    corners.clear();
    crowd_->corners(a->crowdIndex_, corners);
    for (size_t i = 1; i < corners.size(); ++i) out.paths.push_back({corners[i - 1], corners[i]});
  }
}

// ---- Navigation ----

NavSystem* Navigation::system() {
  World* w = World::current();
  return w ? w->system<NavSystem>() : nullptr;
}

NavPathStatus Navigation::calculatePath(const Vec3& from, const Vec3& to, NavPath& out) {
  if (NavSystem* s = system()) return s->calculatePath(from, to, out);
  out.clear();
  return out.status;
}

bool Navigation::closestPoint(const Vec3& p, Vec3& out) {
  NavSystem* s = system();
  return s && s->closestPoint(p, out);
}

}  // namespace tp
