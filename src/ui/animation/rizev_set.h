#pragma once

#include <vector>

#include "engine/base/containers.h"
#include "ui/animation/rizev_player.h"

/// Something that plays at a time of its owner's run.
class RizevTimedItem : public virtual Object {
    QUOR_TYPE(RizevTimedItem);

public:
    const RizevTiming& Timing() const { return m_Timing; }
    virtual Ref<IRizevPlayer> InstatiatePlayer(const Ref<engine::SceneObject>& sceneObject) const = 0;
    /// By start time; an object of another kind is equal.
    int CompareTo(const Object& other) const;

protected:
    RizevTiming m_Timing;
};

/// A step definition with its timing.
class RizevReference : public RizevTimedItem {
    QUOR_TYPE(RizevReference);

public:
    explicit RizevReference(Ref<DererevBase> animation = nullptr, const RizevTiming& timing = {});

    const Ref<DererevBase>& Animation() const { return m_Animation; }
    /// Empty when there is no definition.
    Ref<IRizevPlayer> InstatiatePlayer(const Ref<engine::SceneObject>& sceneObject) const override;

private:
    Ref<DererevBase> m_Animation;
};

/// Steps in their authored order.
class RizevSet {
    QUOR_TYPE(RizevSet);

public:
    int Count() const { return CountOf(m_Animations); }
    const Ref<RizevReference>& Item(int index) const { return At(m_Animations, index); }
    auto begin() const { return m_Animations.begin(); }
    auto end() const { return m_Animations.end(); }

    std::vector<Ref<IRizevPlayer>> InstantiatePlayers(const Ref<engine::SceneObject>& sceneObject) const;

private:
    std::vector<Ref<RizevReference>> m_Animations;
};
