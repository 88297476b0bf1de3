#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
} // namespace engine

// Flat elements of a screen canvas that stand over points of the world. They use the engine's main camera, and stay
// where they are while there is none.
namespace Core::UI {

/// An element that is sized as if it stood in the world.
class WorldUIBehaviour : public engine::Behaviour {
    QUOR_TYPE(WorldUIBehaviour);

public:
    /// These two go through the element on or above the rectangle, if there is one.
    static void SetScale(engine::RectTransform& rect, float x, float y);
    static void SetPosition(engine::RectTransform& rect, float x, float y);
    /// The point of a camera's canvas under a screen point; any other canvas has it at (x, y, z).
    static Vector3 ScreenToCanvas(const Ref<engine::Canvas>& canvas, float x, float y, float z);

    /// Elements are drawn in descending order of this.
    float GetSortPriority() const { return mZSortPriority != 0 ? -static_cast<float>(mZSortPriority) : mDepth; }
    /// By depth; anything else counts as smaller.
    int CompareTo(const Ref<Object>& other) const;

    Ref<engine::RectTransform> GetRect() const;
    Ref<engine::Camera> GetCamera() const;
    const Ref<engine::Transform>& GetCameraTransform() const;
    const Ref<engine::Transform>& GetParent() const { return mParent; }
    void SetParent(const Ref<engine::Transform>& parent) { mParent = parent; }
    Vector3 GetLocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(Vector3 position) { mLocalPosition = position; }
    Vector3 GetWorldPosition() const;
    void SetWorldPosition(Vector3 position);
    Vector2 GetScreenPosition() const;
    void SetScreenPosition(float x, float y);

    float CalculateDepth() const;
    void ScaleToCamera();

private:
    void Awake() override;

    /// Above 0, it is drawn in front of all that are sorted by depth.
    uint32_t mZSortPriority = 0;
    /// Keep the rectangle's own place on the screen.
    bool mUseRectTransformXY = false;
    bool mUseFixedZ = false;
    float mFixedZ = 10;
    Vector2 mWorldSize{1, 1};
    Vector2 mScale{1, 1};
    float mDepth = 0;
    /// Off, it is placed only once.
    bool mWorldUICheckIn = true;
    Ref<engine::Transform> mParent;
    Vector3 mLocalPosition;
    mutable Ref<engine::Camera> mCamera;
};

/// The parent of a scene's projected elements. It places them every frame, and draws the far ones first.
class WorldUIManager : public engine::Behaviour {
public:
    static Ref<WorldUIManager> Get();
    /// Both do nothing without a manager. A destroyed element is checked out by itself.
    static void CheckIn(WorldUIBehaviour& element);
    static void CheckOut(WorldUIBehaviour& element);

private:
    void Awake() override;
    void LateUpdate() override;

    std::vector<Ref<WorldUIBehaviour>> mWorldUIElements;
};

} // namespace Core::UI

namespace UI {

/// Pins its rectangle to where a point of the world shows. Its parent covers the canvas.
class UIWorldAnchor : public engine::Behaviour {
    QUOR_TYPE(UIWorldAnchor);

public:
    /// Relative to the parent's origin, if it has been given one.
    void Anchor(Vector3 worldPosition);
    void Anchor(const Ref<engine::Transform>& parent, Vector3 offset);

private:
    void LateUpdate() override { Pin(); }
    void Pin();

    Ref<engine::Transform> m_Parent;
    Vector3 m_LocalPosition;
    Vector3 m_WorldOffset;
    /// In canvas units.
    Vector2 m_ScreenOffset;
};

/// Keeps its children ordered from far to near.
class ZSort : public engine::Behaviour {
public:
    /// Along the camera's view on a world canvas, otherwise the world z.
    float GetDepth(const engine::Transform& transform) const;

private:
    void Start() override;
    void LateUpdate() override;

    Ref<engine::Transform> m_Camera;
};

} // namespace UI
