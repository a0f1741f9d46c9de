/*
 * Maintains the ownership tree and the queue of postponed deletions. owner_ and the owner's
 * components_ change together in InsertComponent and RemoveComponent, and destructors go through
 * the latter. DeleteLater queues a component with a weak handle, and ProcessDeferredDeletes
 * destroys what is still alive.
 */
#include "Component.h"

#include <algorithm>

namespace {

struct Deferred {
    TComponent* component;
    std::weak_ptr<const void> alive;
};

std::vector<Deferred>& DeferredList() {
    static std::vector<Deferred> list;
    return list;
}

}  // namespace

TComponent::TComponent(TComponent* owner) : alive_(std::make_shared<int>(0)) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
    if (name.IsEmpty()) return nullptr;
    const AnsiString wanted = name.LowerCase();
    for (TComponent* c : components_)
        if (c->name_.LowerCase() == wanted) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    // A component already in this list keeps its place, and so its turn in the destruction order.
    if (!component || component == this || component->owner_ == this) return;
    if (component->owner_) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) return;
    components_.erase(it);
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
    // Each destructor takes itself out of the list, so take from the end until it is empty.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        delete last;
        if (!components_.empty() && components_.back() == last) components_.pop_back();
    }
}

void TComponent::DeleteLater() {
    auto& list = DeferredList();
    // Expired entries do not count, since a new component may have the address of a destroyed one.
    for (const Deferred& d : list)
        if (d.component == this && !d.alive.expired()) return;
    list.push_back({this, alive_});
}

void ProcessDeferredDeletes() {
    auto& list = DeferredList();
    while (!list.empty()) {
        std::vector<Deferred> batch;
        // Destructors may queue more while the batch runs; those land in the emptied list and go
        // in the next round. The handle is checked just before each delete, because an earlier one
        // may have destroyed that component too.
        batch.swap(list);
        for (const Deferred& d : batch)
            if (!d.alive.expired()) delete d.component;
    }
}
