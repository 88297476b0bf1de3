#pragma once

#include <vector>

#include "engine/base/delegate.h"
#include "run/ui/card_widget.h"

class AbilityData;
class UIGraphicFilterController;

/// One ability card: of the level-up offer, and of the lists of what the hero carries.
class UpgradeWidget : public CardWidget {
    QUOR_TYPE(UpgradeWidget);

public:
    using OnClickDelegate = Delegate<void(const Ref<AbilityData>&, const Ref<UpgradeWidget>&)>;

    void Initialize(const Ref<AbilityData>& ability, const OnClickDelegate& callback);
    /// Sets the card up with each ability in turn, so that the last one is what it shows.
    void Initialize(const std::vector<Ref<AbilityData>>& abilities, const OnClickDelegate& callback);
    const Ref<AbilityData>& Data() const { return m_Data; }

private:
    void OnPressed() override;

    Ref<engine::Text> m_Count;
    /// What shows the count, hidden while she holds none of the ability; the count's own object without one.
    Ref<engine::SceneObject> m_CountBadge;
    std::vector<Ref<UIGraphicFilterController>> m_Graphics;
    OnClickDelegate m_OnClickCallback;
    Ref<AbilityData> m_Data;
};
