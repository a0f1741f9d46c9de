// The root of every object the module builds: components with a name, an owner and a tag.
//
// Ownership: a component is destroyed with its owner (owned components go last-created
// first). Destroying a component yourself is fine at any time outside its own handlers; it
// leaves its owner's list on the way. Inside a handler of the component, use DeleteLater.
#pragma once

#include <memory>
#include <vector>

#include "AnsiString.h"

class TObject {
public:
    virtual ~TObject() = default;
    // The exact class name, as the platform gives it ("TEdit", "TPanel", ...). Every class
    // overrides it, and so do the module's own forms and controls.
    virtual AnsiString ClassName() const { return "TObject"; }
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    AnsiString ClassName() const override { return "TComponent"; }

    AnsiString Name() const { return name_; }
    // Names are not checked for uniqueness; FindComponent gives the first match.
    virtual void SetName(const AnsiString& name) { name_ = name; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
    // Owned component by name, letters compared without case as the platform does; null if none.
    TComponent* FindComponent(const AnsiString& name) const;
    // Moves `component` into this owner's list (out of its former owner's).
    void InsertComponent(TComponent* component);
    // Takes `component` out of this owner's list; it then has no owner.
    void RemoveComponent(TComponent* component);
    // Destroys every owned component, last-created first.
    void DestroyComponents();

    // Schedules destruction for the loop: the next time the application's loop (or
    // ProcessMessages, or AdvanceTime) gets control back. Safe from the component's own
    // handlers. Calling it twice is harmless.
    void DeleteLater();

    // A weak handle that expires when the component is destroyed; dispatch code keeps one
    // across handler calls, since a handler may destroy its sender.
    std::weak_ptr<const void> LifeToken() const { return alive_; }

private:
    AnsiString name_;
    TComponent* owner_ = nullptr;
    int tag_ = 0;
    std::vector<TComponent*> components_;
    std::shared_ptr<const void> alive_;
};

// Runs the scheduled deletions (DeleteLater). The loop calls it; tests may too.
void ProcessDeferredDeletes();
