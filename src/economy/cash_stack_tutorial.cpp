/*
 * Gates a cash pile's collecting behind a tutorial step: preparation turns the trigger off, and
 * startStep, reached from targeting or a later note, turns it back on.
 */
#include "economy/cash_stack_tutorial.h"

#include "platform/physics/collider.h"

namespace tp {

Vec2 CashStack_Tutorial::PointerAreaSize() const {
  return Vec2(Size.x * static_cast<float>(CellsCount.x) + 1, Size.z * static_cast<float>(CellsCount.z) + 1);
}

void CashStack_Tutorial::TutorialPrepare() {
  if (Collider* c = CollectCol.get()) c->setEnabled(false);
}

void CashStack_Tutorial::OnTutorialTargeted() {
  const Vec3 c = CenterPoint();
  Center = Vec3(c.x, 0, c.z);
  CheckCash = true;
  // Notes may land before targeting; without this check a pile already at 20 would wait for
  // another.
  if (CashAmount >= kNeededCash) startStep();
}

void CashStack_Tutorial::AddCash(Cash& target) {
  CashStack::AddCash(target);
  if (CheckCash && CashAmount >= kNeededCash) startStep();
}

void CashStack_Tutorial::startStep() {
  CheckCash = false;
  onTutorialStart_();
  if (Collider* c = CollectCol.get()) c->setEnabled(true);
}

void CashStack_Tutorial::FullDeplete() {
  CashStack::FullDeplete();
  onTutorialComplete_();
}

}  // namespace tp
