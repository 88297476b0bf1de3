#pragma once

#include "core/messaging/messaging.h"
#include "engine/scene/behaviour.h"

namespace engine {
class RectTransform;
}

/// Announces which of some rectangles is nearest to a centre. Of two that are equally near, the earlier one is.
class UIClosestRectRouter : public engine::Behaviour {
    QUOR_TYPE(UIClosestRectRouter);

public:
    /// Every router uses these kinds, so a handler checks whose message it has. The loss comes before the gain.
    struct Message : Messaging<Message> {
        enum class Type { OnGainedCenterFocus, OnLostCenterFocus };

        struct Data : IMessageData {
            Ref<UIClosestRectRouter> Behaviour;
            Ref<engine::RectTransform> Transform;
        };
    };

    /// All four throw for a missing rectangle.
    void AddTransform(const Ref<engine::RectTransform>& transform);
    void AddTransforms(const std::vector<Ref<engine::RectTransform>>& transforms);
    void RemoveTransform(const Ref<engine::RectTransform>& transform);
    void RemoveTransforms(const std::vector<Ref<engine::RectTransform>>& transforms);

    Ref<engine::RectTransform> FindClosestTransform() const;

private:
    void Awake() override;
    void Update() override { RefreshFocus(); }
    void RefreshFocus();

    Ref<engine::RectTransform> m_CenterRect;
    bool m_UseSelfIfNull = false;
    std::vector<Ref<engine::RectTransform>> m_Transforms;
    Ref<engine::RectTransform> m_ClosestTransform;
};
