#pragma once
// AdOverlay: the simulated advert as a person in the window sees it. While an advert is up it
// covers the whole screen and takes every touch: a countdown runs, then a rewarded advert offers
// "Collect reward" (the reward is granted) and an interstitial offers "Close"; a rewarded advert
// can be skipped at any time (no reward). The advert service owns the outcome; the overlay only
// asks it to end. Window only: headless runs let the service's mode decide.

#include "platform/scene/math.h"

namespace tp {

class SimulatedAds;

class AdOverlay {
 public:
  /// Makes the local advert service wait for this overlay's buttons (no-op with another service).
  /// The countdown lasts `countdownSeconds` of real time.
  void attach(float countdownSeconds = 3);
  /// Gives the service back its own timing.
  void detach();

  /// An advert is on screen: the game gets no pointer input.
  bool covering() const;
  /// Draws into the open ImGui frame and handles its buttons; `screen` in pixels.
  void draw(Vec2 screen);

 private:
  SimulatedAds* ads_ = nullptr;
  float savedShowSeconds_ = 1;
};

}  // namespace tp
