/*
 * Shows the countdown of a loot chest, with its loot, and plays an animation for each outcome.
 * Handing over a chest fills in the texts and pictures, resets the look and plays the intro. From
 * then on Update polls the chest each frame: while it is closed the timer runs, and opening or
 * expiry starts the matching animation. Without a chest the widget hides itself.
 */
#include "rooms/puzzles/puzzle_timer_hud_widget.h"

#include <cmath>

#include "content/sprites/sprite_manager.h"
#include "core/localization/loc_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/so_graphic_filter.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "items/keys/item_data.h"
#include "rooms/puzzles/trap_effect_loot_chest.h"

void PuzzleTimerHUDWidget::Awake() {
    // Activating the widget for its first chest can trigger this call, so it hides the object just
    // when no chest is set.
    if (!m_LootChest) GetSceneObject()->SetActive(false);
    BindControllers();
}

void PuzzleTimerHUDWidget::BindControllers() {
    // A chest may come before the widget has first been active.
    for (const auto& controller :
         {m_IntroController, m_TimeRunningOutController, m_SuccessController, m_FailController})
        controller->Initialize(GetSceneObject());
    // Made once, although binding happens again with each chest.
    if (!m_TimerTextHelper) m_TimerTextHelper.emplace(m_TimerText);
}

void PuzzleTimerHUDWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(),
                       {m_IntroController, m_TimeRunningOutController, m_SuccessController, m_FailController});
}

void PuzzleTimerHUDWidget::ApplyLook(const Ref<SOGraphicFilter>& filter, const Color& glow) const {
    // The glow changes even when no filter is given.
    if (m_LootGlow) m_LootGlow->SetColor(glow);
    if (!filter) return;
    if (m_TimerText) UIGraphicFilterController::Change(m_TimerText, filter);
    if (m_FillImage) UIGraphicFilterController::Change(m_FillImage, filter);
}

void PuzzleTimerHUDWidget::SetLootChest(const Ref<TrapEffectLootChest>& lootChest, const Ref<ItemData>& loot,
                                        int lootQty) {
    // Stored before the object is activated, so that Awake finds the chest and does not hide the
    // widget again.
    m_LootChest = lootChest;
    if (!lootChest || !loot || lootChest->TimeRemaining() <= 0) return GetSceneObject()->SetActive(false);
    GetSceneObject()->SetActive(true);
    BindControllers();
    // Undoes the low-time look that an earlier chest may have left.
    ApplyLook(m_LotsOfTimeFilter, m_LotsOfTimeGlowColor);
    if (m_LootImage) m_LootImage->SetSprite(SpriteManager::Instance()->GetSprite(loot->PrimaryImageRaw()));
    if (m_LootQtyText) m_LootQtyText->SetText(Format(m_LootQtyFormat, lootQty));
    if (m_HeaderText) m_HeaderText->SetText(LocUtil::Localize(m_HeaderLoc, loot->LocalizedName()));
    // Comes after the binding above, which gives the controller its object.
    m_IntroController->Play();
    // Lets the low-time warning play again for this chest.
    m_TimeRunningOutStateSet = false;
}

void PuzzleTimerHUDWidget::Update() {
    if (!m_LootChest) {
        if (GetSceneObject()->ActiveSelf()) GetSceneObject()->SetActive(false);
        return;
    }
    const TrapEffectLootChest::State state = m_LootChest->CurrentState();
    // A closed chest with practically no time left matches no branch, so the last values stay
    // until its state changes.
    if (state == TrapEffectLootChest::State::Closed && m_LootChest->TimeRemaining() >= 1e-5f) {
        if (m_FillImage) m_FillImage->SetFillAmount(m_LootChest->TimeRemainingPercent());
        // Rounds up, so 0.3 seconds still reads 1. The warning below therefore starts at 9.0
        // seconds left, as 9.2 still counts as 10.
        const int seconds = static_cast<int>(std::ceil(m_LootChest->TimeRemaining()));
        if (m_TimerTextHelper) m_TimerTextHelper->Update(seconds);
        if (seconds <= 9 && !m_TimeRunningOutStateSet) {
            ApplyLook(m_OutOfTimeFilter, m_OutOfTimeGlowColor);
            m_TimeRunningOutController->Play();
            // Without this flag the warning would start over on every frame below the limit.
            m_TimeRunningOutStateSet = true;
        }
    } else if (state == TrapEffectLootChest::State::Expired) {
        // The state lasts for many frames; the check keeps a running animation from being
        // restarted on each of them.
        if (!m_FailController->IsPlaying()) m_FailController->Play();
    } else if (state == TrapEffectLootChest::State::Open) {
        if (!m_SuccessController->IsPlaying()) m_SuccessController->Play();
    }
}

QUOR_REGISTER(PuzzleTimerHUDWidget) {
    QUOR_FIELDS(m_FillImage, m_TimerText, m_HeaderText);
    QUOR_FIELD(m_HeaderLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_LootImage, m_LootQtyText, m_LootQtyFormat, m_LootGlow, m_LotsOfTimeGlowColor, m_OutOfTimeGlowColor,
                m_LotsOfTimeFilter, m_OutOfTimeFilter, m_IntroController, m_TimeRunningOutController,
                m_SuccessController, m_FailController);
}
