/*
 * Turns authored fog distances and the current room's length into a box of global shader
 * properties. Both controllers subscribe while enabled and recompute when a room enters its pre
 * phase, taking the length from the chapter's bounds and ending in `FogBox::Publish`. They write
 * the same global keys, so the box published last is the one in effect.
 */
#include "fx/lighting/fog_controllers.h"

#include "core/services/director.h"
#include "engine/gfx/material.h"
#include "engine/reflect/register.h"
#include "rooms/bounds/room_bounds.h"
#include "run/chapter_director.h"

QUOR_REGISTER(FogController) {
    QUOR_FIELDS(m_FogBoxInnerExtents, m_FogBoxOutterExtents, m_FogBoxInnerOffset, m_FogBoxOuterOffset, m_FogHeight,
                FogColor, m_DefaultLength);
}
QUOR_REGISTER(FogController2) {
    QUOR_FIELDS(m_FogColor, m_ShadowColor, m_IsInventoryScene, m_ExitFogStart, m_ExitFogEnd, m_EntranceFogStart,
                m_EntranceFogEnd, m_SideFogStart, m_SideFogEnd, m_UpperFogStart, m_UpperFogEnd, m_LowerFogStart,
                m_LowerFogEnd, m_FogOpacity, m_DefaultWidth, m_DefaultLength);
}

namespace {

Vector4 Point(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}

/// The length of the room that a run plays now, when there is one.
std::optional<float> RunRoomLength() {
    const auto chapter = Director::Get<ChapterDirector>();
    const Ref<RoomBounds> bounds = chapter ? chapter->Bounds() : nullptr;
    if (!bounds) return std::nullopt;
    return static_cast<float>(bounds->Length());
}

} // namespace

void FogBox::Publish(const Color& fogColor) const {
    engine::PropertyBlock& globals = engine::Material::Globals();
    globals.Vectors["_FogBoxCenter"] = Point(Center);
    globals.Vectors["_FogBoxSize"] = Point(Size);
    globals.Vectors["_FogBoxSharpnessMin"] = Point(SharpnessMin);
    globals.Vectors["_FogBoxSharpnessMax"] = Point(SharpnessMax);
    globals.Colors["_CustomFogColor"] = fogColor;
}

void FogController::OnEnable() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged, Bind(this, &FogController::OnRoomState));
}

void FogController::OnRoomState(const BattleMessage::RoomStateChangedData& data) {
    if (data.State == RoomStates::Pre) UpdateFog();
}

FogBox FogController::Compute(std::optional<float> roomLength) const {
    Vector3 inner = m_FogBoxInnerExtents;
    Vector3 outer = m_FogBoxOutterExtents;
    if (roomLength) {
        // Both boxes grow by the same amount, so the gap between them, and with it the sharpness,
        // is the same for every room length: authored for 15, a room of 20 adds 5 to each.
        inner.z += *roomLength - static_cast<float>(m_DefaultLength);
        outer.z += *roomLength - static_cast<float>(m_DefaultLength);
    }
    const Vector3 half = (outer - inner) / 2.0f;
    // The offset moves the inner box off centre, which widens the gap on the min side and narrows
    // it on the max side. A half gap of 3 with an offset of 1 gives 1/4 and 1/2.
    const Vector3 n = m_FogBoxInnerOffset;
    return {.Center = m_FogBoxOuterOffset + Vector3(0, inner.y / 2, 0),
            .Size = outer,
            .SharpnessMin = Vector3(1) / (half + n),
            .SharpnessMax = Vector3(1) / (half - n)};
}

void FogController::UpdateFog() {
    Compute(RunRoomLength()).Publish(FogColor);
}

void FogController2::OnEnable() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged, Bind(this, &FogController2::OnRoomState));
    if (m_IsInventoryScene) UpdateFog();
}

void FogController2::OnRoomState(const BattleMessage::RoomStateChangedData& data) {
    if (data.State == RoomStates::Pre) UpdateFog();
}

void FogController2::Compute(std::optional<float> roomLength, Box& inner, Box& outer) const {
    const float a = roomLength.value_or(m_DefaultLength) / 2;
    // The room is centred on the origin, so `a` is its half length. Exit, entrance and side are
    // distances beyond it, while upper and lower are signed heights. With length 15, exit 4 and
    // entrance 2, z runs from -9.5 to 11.5: centre 1, extent 10.5.
    const auto box = [a](float exit, float entrance, float side, float upper, float lower) {
        const float north = a + exit;
        const float south = -entrance - a;
        Box result;
        result.Center = {0, (upper + lower) / 2, (north + south) / 2};
        // Across the room the fog keeps half the room's length, not its width.
        result.Extents = {a + side, upper - result.Center.y, north - result.Center.z};
        return result;
    };
    inner = box(m_ExitFogStart, m_EntranceFogStart, m_SideFogStart, m_UpperFogStart, m_LowerFogStart);
    outer = box(m_ExitFogEnd, m_EntranceFogEnd, m_SideFogEnd, m_UpperFogEnd, m_LowerFogEnd);
}

void FogController2::UpdateFog() {
    Box inner;
    Box outer;
    Compute(RunRoomLength(), inner, outer);
    const Vector3 d = outer.Extents - inner.Extents;
    // `d + c` is the gap between the boxes on the min side and `d - c` the one on the max side.
    // Inner z from -9.5 to 11.5 within outer -17.5 to 17.5 gives d = 7 and c = 1, so gaps of 8 and
    // 6.
    const Vector3 c = inner.Center - outer.Center;
    FogBox{.Center = outer.Center,
           .Size = outer.Extents * 2.0f,
           .SharpnessMin = Vector3(1) / (d + c),
           .SharpnessMax = Vector3(1) / (d - c)}
        .Publish(m_FogColor);
    engine::Material::Globals().Colors["_CustomShadowColor"] = m_ShadowColor;
    engine::Material::Globals().Floats["_FogOpacity"] = m_FogOpacity;
}
