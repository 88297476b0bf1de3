#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/behaviour.h"
#include "store/carousel/carousel_info.h"

/// The part that every card widget of the carousel shares: the info it was set up with, and what the player did with
/// it, which the card records before it calls back.
class CarouselWidgetBehaviour : public engine::Behaviour, public ICarouselWidget {
    QUOR_TYPE(CarouselWidgetBehaviour);

public:
    Ref<engine::SceneObject> GetSceneObject() const override { return engine::Behaviour::GetSceneObject(); }
    Ref<engine::RectTransform> GetRectTransform() const override;
    Ref<ICarouselInfo> Info() const override { return m_Info ? m_Info->Info : nullptr; }
    CarouselAction Action() const override { return m_Action; }
    int32_t PurchaseCount() const override { return m_PurchaseCount; }

protected:
    /// Keeps the info, and forgets what was done with the card's last one.
    void TakeInfo(const CarouselWidgetInfo& info);

    std::optional<CarouselWidgetInfo> m_Info;
    CarouselAction m_Action = CarouselAction::na;
    int32_t m_PurchaseCount = 0;
};
