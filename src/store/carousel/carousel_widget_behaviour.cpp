/*
 * Implements the shared base of card widgets, registered as abstract; taking new info resets the
 * recorded action and purchase count with it.
 */
#include "store/carousel/carousel_widget_behaviour.h"

#include "engine/reflect/register.h"
#include "engine/ui/rect_transform.h"

QUOR_REGISTER(CarouselWidgetBehaviour) {
    type.Abstract();
}

Ref<engine::RectTransform> CarouselWidgetBehaviour::GetRectTransform() const {
    return Cast<engine::RectTransform>(GetTransform());
}

void CarouselWidgetBehaviour::TakeInfo(const CarouselWidgetInfo& info) {
    m_Info = info;
    m_Action = CarouselAction::na;
    m_PurchaseCount = 0;
}
