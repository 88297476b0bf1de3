#pragma once

#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace Rooms {

class RoomItem;

/// One placed item of a layout: which template to build, where, and under which ID. Kinds of item that need settings
/// of their own have entry kinds of their own.
class RoomItemDataRef : public virtual Object {
    QUOR_TYPE(RoomItemDataRef);

public:
    int32_t ID() const { return m_ID; }
    void SetID(int32_t id) { m_ID = id; }
    Vector3 Position() const { return m_Position; }
    Quaternion Rotation() const { return m_Rotation; }
    void SetPose(Vector3 position, Quaternion rotation) {
        m_Position = position;
        m_Rotation = rotation;
    }
    void SetPrefab(const Ref<RoomItem>& prefab) { m_Prefab = prefab; }

    /// The template to build, or none.
    virtual Ref<RoomItem> GetRoomItemPrefab() const { return m_Prefab; }
    /// Whether an entry without a template is to be skipped silently.
    virtual bool IsNullPrefabAcceptable() const { return false; }

    /// For messages.
    std::string name;

private:
    int32_t m_ID = 0;
    Ref<RoomItem> m_Prefab;
    Vector3 m_Position{0.0f};
    Quaternion m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Rooms
