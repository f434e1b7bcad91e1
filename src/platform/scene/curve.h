#pragma once
// An authored float-to-float curve: keys of [time, value] or [time, value, inTangent, outTangent],
// evaluated as cubic Hermite segments (tangents default to flat) and held at the first and last
// value outside its keys. An empty curve evaluates to 0.

#include <vector>

namespace tp {

class Curve {
 public:
  struct Key {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
  };

  Curve() = default;
  explicit Curve(std::vector<Key> keys);  ///< keys are sorted by time
  static Curve constant(float value) { return Curve({{0, value, 0, 0}}); }
  static Curve linear(float t0, float v0, float t1, float v1);

  float evaluate(float t) const;
  const std::vector<Key>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<Key> keys_;
};

}  // namespace tp
