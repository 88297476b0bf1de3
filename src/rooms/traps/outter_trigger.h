#pragma once

#include <string>

#include "engine/base/delegate.h"
#include "engine/physics/collider.h"

/// What an outer trigger copies, whom it tells and whom it lets in.
struct OutterTriggerData {
    Ref<engine::Collider> SourceCollider;
    /// Scales the copied box on all three axes.
    float SizeMultiplier = 1;
    Ref<engine::Transform> TargetParent;
    /// Called with `NpcId` when a valid collider enters.
    Delegate<void(const std::string&)> OnTriggerAction;
    /// Switches the trigger off after its first valid entry.
    bool DisableOnTrigger = false;
    std::string NpcId;
    Delegate<bool(const Ref<engine::Collider>&)> IsValidCollider;
};

/// An enlarged trigger volume around another object's box, that reports the valid colliders that enter it.
class OutterTriggerBehavior : public engine::Behaviour, public engine::ITriggerListener {
    QUOR_TYPE(OutterTriggerBehavior);

public:
    void Setup(const OutterTriggerData& data, const Ref<engine::BoxCollider>& currentTrigger);
    void OnTriggerEnter(const Ref<engine::Collider>& other) override;

    const Ref<engine::BoxCollider>& Collider() const { return m_Collider; }

private:
    Ref<engine::BoxCollider> m_Collider;
    OutterTriggerData m_OutterTriggerData;
};

/// Builds outer triggers.
class OutterTriggerCreator {
public:
    /// A new object "OuterTriggerBehavior[<name>]" under the data's parent at the source's position, with a trigger box
    /// of the source's size times the multiplier and the source's centre. A source that is no live box collider is a
    /// developer error, and leaves the object bare.
    static Ref<OutterTriggerBehavior> CreateTrigger(const OutterTriggerData& data, const std::string& triggerName);
};
