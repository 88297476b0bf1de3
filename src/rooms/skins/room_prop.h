#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/asset.h"
#include "engine/scene/behaviour.h"
#include "rooms/room_controllable.h"

class SORoomItemSkin;
class SOTrapModel;

/// A test of the room being played, for dressing that shows only in some rooms.
class SORoomCondition : public engine::DataAsset {
    QUOR_TYPE(SORoomCondition);

public:
    /// False outside a run.
    bool Evaluate() const;

protected:
    virtual bool OnEvaluate() const = 0;
};

/// Holds in rooms of the types whose bits are set: bit n for the room type of value n.
class SORoomConditionType : public SORoomCondition {
    QUOR_TYPE(SORoomConditionType);

public:
    int32_t m_Types = 0;

protected:
    bool OnEvaluate() const override;
};

/// A place in an endcap or an item's template that shows a model of the current skin. It takes part in the room for as
/// long as it is enabled.
class RoomProp : public engine::Behaviour, public IRoomControllable {
    QUOR_TYPE(RoomProp);

public:
    /// A copy of the skin's art for the model, under the prop; none, with a developer error, when the skin lacks it.
    Ref<engine::SceneObject> SpawnProp(const SORoomItemSkin& skin);
    const Ref<engine::SceneObject>& Instance() const { return m_Instance; }

    void RoomSetup() override;
    bool IsSetupComplete() const override { return true; }

    Ref<SORoomCondition> m_Condition;
    Ref<SOTrapModel> m_Model;
    /// The skin that the layout editor previews it in.
    std::string m_TestSkin;

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<engine::SceneObject> m_Instance;
};
