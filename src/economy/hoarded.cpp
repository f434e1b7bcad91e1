/*
 * Sums amounts under one name and hands the total to OnRelease when the name changes, the quiet
 * time ends or the owner flushes.
 */
#include "economy/hoarded.h"

#include "platform/time/time.h"

namespace tp {

void Hoarded::Add(int Amount, std::string_view name) {
  if (name != CurrentName && TotalAmount > 0) {
    release();
    TotalAmount = 0;
  }
  if (name != CurrentName) CurrentName.assign(name);
  TotalAmount += Amount;
  // Each Add restarts the quiet time, so steady additions keep a batch open.
  PreUpdateTime = Time::time;
}

void Hoarded::CheckRelease() {
  if (TotalAmount > 0 && Time::time - PreUpdateTime >= MaxInterval) {
    release();
    TotalAmount = 0;
    CurrentName.clear();
  }
}

void Hoarded::ReleaseNow() {
  if (TotalAmount <= 0) return;
  release();
  TotalAmount = 0;
  CurrentName.clear();
}

void Hoarded::release() {
  if (OnRelease) OnRelease(TotalAmount, CurrentName);
}

}  // namespace tp
