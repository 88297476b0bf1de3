#pragma once

#include "ui/readouts/readout_base.h"

namespace engine {
class Image;
class Text;
} // namespace engine

/// The account's level, and the way to the next. Materials and talent points fly to its portrait.
class ReadoutXP : public ReadoutBase {
    QUOR_TYPE(ReadoutXP);

public:
    bool CanItemFlyTo(const ItemData& itemData) const override;

private:
    // TODO(meta/level): while enabled, refresh on AccountLevelUpMenu::OnLevelUpSequenceShown.
    void OnOpen(const Ref<Object>& init) override;
    void Refresh();

    Ref<engine::Text> m_LevelText;
    Ref<engine::Image> m_LevelProgress;
    Ref<engine::Image> m_PortraitImage;
};
