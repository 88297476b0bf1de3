#pragma once

#include "core/messaging/message_subscriptions.h"
#include "engine/base/color.h"
#include "engine/scene/behaviour.h"
#include "run/battle_message.h"

/// A fog box: where it is centred, how big it is, and how sharply it closes in towards each side of each axis.
struct FogBox {
    Vector3 Center{0};
    Vector3 Size{0};
    Vector3 SharpnessMin{0};
    Vector3 SharpnessMax{0};

    /// Writes the box and its colour as the global shader properties that the shaders read.
    void Publish(const Color& fogColor) const;
};

/// Publishes a fog box around the current room from authored inner and outer extents, stretched along z to the
/// room's length, whenever a room enters its pre phase.
class FogController : public engine::Behaviour {
    QUOR_TYPE(FogController);

public:
    void UpdateFog();
    /// The box for a room of `roomLength`, or as authored without one.
    FogBox Compute(std::optional<float> roomLength) const;

private:
    void OnEnable() override;
    void OnDisable() override { m_Subscriptions.Clear(); }
    void OnRoomState(const BattleMessage::RoomStateChangedData& data);

    Vector3 m_FogBoxInnerExtents{1};
    Vector3 m_FogBoxOutterExtents{1};
    Vector3 m_FogBoxInnerOffset{0};
    Vector3 m_FogBoxOuterOffset{0};
    float m_FogHeight = 0;
    Color FogColor = Color::Black;
    /// The room length that the extents were authored for.
    int32_t m_DefaultLength = 15;
    MessageSubscriptions m_Subscriptions;
};

/// Publishes a fog box around the current room from the distances at which the fog starts and ends beyond each side.
class FogController2 : public engine::Behaviour {
    QUOR_TYPE(FogController2);

public:
    static constexpr float MAX = 40;

    /// One box: its centre and its half size.
    struct Box {
        Vector3 Center{0};
        Vector3 Extents{0};
    };

    void UpdateFog();
    /// The inner box, where the fog starts, and the outer one, where it is whole, for a room of `roomLength`.
    void Compute(std::optional<float> roomLength, Box& inner, Box& outer) const;

private:
    void OnEnable() override;
    void OnDisable() override { m_Subscriptions.Clear(); }
    void OnRoomState(const BattleMessage::RoomStateChangedData& data);

    Color m_FogColor = Color::Black;
    Color m_ShadowColor = Color::White;
    bool m_IsInventoryScene = false;
    float m_ExitFogStart = 4;
    float m_ExitFogEnd = 10;
    float m_EntranceFogStart = 4;
    float m_EntranceFogEnd = 10;
    float m_SideFogStart = 0;
    float m_SideFogEnd = 5;
    float m_UpperFogStart = 10;
    float m_UpperFogEnd = 15;
    float m_LowerFogStart = -10;
    float m_LowerFogEnd = -15;
    float m_FogOpacity = 1;
    float m_DefaultWidth = 11;
    float m_DefaultLength = 15;
    MessageSubscriptions m_Subscriptions;
};
