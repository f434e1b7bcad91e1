#pragma once
// What the UI manager asks of the panels other parts of the game build (upgrade shops, the
// legendary collection, the idle reward screen, rate-us, the showcase panel) and of the flying
// reward icons. A panel is a component that also implements one of these; the manager holds it
// by weak handle and finds the interface at the call, so a panel not built (yet) is simply absent.
//
// The pop-ups (idle reward, rate-us, showcase) also say what Esc or a controller's B does while
// they are up: Dismiss does what their way-out button does, and answers false when the panel is
// not up or has no way out right now (the showcase while its free bonus must be taken).

#include <functional>

#include "core/item_type.h"
#include "platform/scene/math.h"

namespace tp {

class SceneObject;

class IShopPanel {
 public:
  virtual ~IShopPanel() = default;
  virtual void InitShop() = 0;
  virtual void Open(bool open) = 0;
  virtual void ReapplyButtonInfo() = 0;
};

class ICollectionPanel {
 public:
  virtual ~ICollectionPanel() = default;
  virtual void Initiate() = 0;
  virtual void OnOpen() = 0;
};

class IIdleRewardPanel {
 public:
  virtual ~IIdleRewardPanel() = default;
  virtual void Initiate() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  /// Collects the offer as the collect button does.
  virtual bool Dismiss() = 0;
};

class IRateUsPanel {
 public:
  virtual ~IRateUsPanel() = default;
  virtual void Initiate() = 0;
  /// `onHide` runs when the panel goes away.
  virtual void Show(std::function<void()> onHide) = 0;
  /// Goes away unrated, as "Later" does.
  virtual bool Dismiss() = 0;
};

class IShowCasePanel {
 public:
  virtual ~IShowCasePanel() = default;
  /// Presents a newly bought kind `Type` after `Delay` seconds, then points at `target`.
  virtual void Activate(ItemType Type, float Delay, SceneObject* target) = 0;
  /// Closes as its OK button does, while that button shows.
  virtual bool Dismiss() = 0;
};

/// A HUD icon that flies from one canvas point to another (origin at the canvas centre) and then
/// reports its amount.
class IFlyingIcon {
 public:
  using Arrived = std::function<void(ItemType type, int value)>;
  virtual ~IFlyingIcon() = default;
  virtual void Fly(Vec3 from, Vec3 to, int value, Arrived callBack, ItemType type, float delay) = 0;
};

}  // namespace tp
