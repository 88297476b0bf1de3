#pragma once

#include "items/readouts/readout_base.h"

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
    void OnEnable() override;
    void OnDisable() override;
    void OnOpen(const Ref<Object>& init) override;
    void Refresh();
    void OnLevelUpSequenceShown(int previousLevelIndex) { Refresh(); }

    Ref<engine::Text> m_LevelText;
    Ref<engine::Image> m_LevelProgress;
    Ref<engine::Image> m_PortraitImage;
};
