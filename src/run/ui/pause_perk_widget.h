#pragma once

#include "engine/base/delegate.h"
#include "run/ui/card_widget.h"

class OutfitPerkSetData;

/// The card of an unlocked perk in the lists of what the hero carries: its ability's picture, name and description.
class PausePerkWidget : public CardWidget {
    QUOR_TYPE(PausePerkWidget);

public:
    using OnClickDelegate = Delegate<void(const Ref<OutfitPerkSetData>&, const Ref<PausePerkWidget>&)>;

    void Setup(const Ref<OutfitPerkSetData>& perk, const OnClickDelegate& callback);
    const Ref<OutfitPerkSetData>& Data() const { return m_Data; }

private:
    void OnPressed() override;

    OnClickDelegate m_OnClickCallback;
    Ref<OutfitPerkSetData> m_Data;
};
