#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/localization/timer_text.h"
#include "engine/base/color.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

class ItemData;
class SOGraphicFilter;
class TrapEffectLootChest;

namespace engine {
class Image;
class Text;
} // namespace engine

/// The battle HUD's countdown of a puzzle chest: the time left as a fill and in seconds, and the reward's icon,
/// quantity and name. It shows only while its chest is closed, and turns red in the last nine seconds.
class PuzzleTimerHUDWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(PuzzleTimerHUDWidget);

public:
    /// Shows the countdown of the chest, or hides the widget without one.
    void SetLootChest(const Ref<TrapEffectLootChest>& lootChest, const Ref<ItemData>& loot, int lootQty);
    bool UsedInRoom() const { return static_cast<bool>(m_LootChest); }
    bool IsRunningOut() const { return m_TimeRunningOutStateSet; }
    /// Intro, running out, success and fail.
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

protected:
    void Awake() override;

private:
    void Update() override;
    void BindControllers();
    void ApplyLook(const Ref<SOGraphicFilter>& filter, const Color& glow) const;

    Ref<engine::Image> m_FillImage;
    Ref<engine::Text> m_TimerText;
    Ref<engine::Text> m_HeaderText;
    std::string m_HeaderLoc = "TXT_RelicTimer";
    Ref<engine::Image> m_LootImage;
    Ref<engine::Text> m_LootQtyText;
    std::string m_LootQtyFormat = "x{0}";
    Ref<engine::Image> m_LootGlow;
    Color m_LotsOfTimeGlowColor{0, 0, 1, 1};
    Color m_OutOfTimeGlowColor{1, 0, 0, 1};
    Ref<SOGraphicFilter> m_LotsOfTimeFilter;
    Ref<SOGraphicFilter> m_OutOfTimeFilter;
    Ref<RizevController> m_IntroController = New<RizevController>();
    Ref<RizevController> m_TimeRunningOutController = New<RizevController>();
    Ref<RizevController> m_SuccessController = New<RizevController>();
    Ref<RizevController> m_FailController = New<RizevController>();

    bool m_TimeRunningOutStateSet = false;
    Ref<TrapEffectLootChest> m_LootChest;
    std::optional<TimerTextHelper> m_TimerTextHelper;
};
