/*
 * Frees objects through BeforeDestruction and then delete, and keeps ownership lists: a component
 * joins its owner's list when made and leaves it when destroyed.
 */
#include "ui/components/Component.h"

#include <algorithm>

// The loop ends because each freed component's destructor erases it from this list.
void TComponent::DestroyComponents() {
  while (!components_.empty()) Free(components_.back());  // each one leaves the list
}

void Free(TObject* object) {
  if (!object) return;
  object->BeforeDestruction();
  delete object;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}
