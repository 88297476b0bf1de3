#pragma once

#include "engine/base/delegate.h"
#include "run/ui/card_widget.h"

class ConsumableActiveData;

/// The card of a consumable that is switched on for this run, in the lists of what the hero carries. A duration of
/// more than one run shows its timer.
class PauseConsumableWidget : public CardWidget {
    QUOR_TYPE(PauseConsumableWidget);

public:
    using OnClickDelegate = Delegate<void(const Ref<ConsumableActiveData>&, const Ref<PauseConsumableWidget>&)>;

    void Setup(const Ref<ConsumableActiveData>& consumable, const OnClickDelegate& callback);
    const Ref<ConsumableActiveData>& Data() const { return m_Data; }

private:
    void OnPressed() override;

    Ref<engine::SceneObject> m_TimerContainer;
    OnClickDelegate m_OnClickCallback;
    Ref<ConsumableActiveData> m_Data;
};
