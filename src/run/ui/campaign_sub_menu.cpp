/*
 * Decides which bars of the campaign panel show: experience, wave, boss or promoted packs.
 * `UpdateWidgets` makes that choice from the room's type and state, and runs at each opening, each
 * room state change and whenever a boss or pack bar has finished closing, which is how the
 * experience bar finds its way back. Pack bars come from a pool that grows by cloning its first
 * member, except in boss rooms, where the boss bar takes the pack on.
 */
#include "run/ui/campaign_sub_menu.h"

#include <algorithm>

#include "combat/enemies/promotion/promoted_hud_health_bar.h"
#include "combat/enemies/promotion/unit_promotion_handler.h"
#include "combat/stats/so_stat.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "rooms/encounters/room_properties.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_room_list.h"
#include "run/ui/battle_experience_manager.h"
#include "run/ui/battle_hud_health_controller.h"
#include "run/ui/battle_hud_ui.h"
#include "run/ui/boss_hud_healthbar.h"

QUOR_REGISTER(CampaignSubMenu) {
    QUOR_FIELDS(m_ExpBar, m_WaveBar, m_BossBar, m_PromotedBarExample, m_LevelText, m_CurrentRoomText, m_TotalRoomText,
                m_SpawnID, m_SpawnCount);
}

namespace {
bool IsBossRoom(RoomData::RoomTypeEnum type) {
    return type == RoomData::RoomTypeEnum::MiniBoss || type == RoomData::RoomTypeEnum::Boss;
}
} // namespace

void CampaignSubMenu::Awake() {
    if (m_PromotedBarExample) {
        m_PromotedBarExample->Initialize();
        m_PromotedBarExample->OnClosedEvent += Bind(this, &CampaignSubMenu::UpdateWidgets);
        // The example is itself the pool's first bar, not just a template, so a single pack needs
        // no clone.
        m_PromotedBars = {m_PromotedBarExample};
    }
    if (m_ExpBar) m_ExpBar->Initialize();
    if (m_WaveBar) m_WaveBar->Initialize();
    if (m_BossBar) {
        m_BossBar->Initialize();
        m_BossBar->OnClosedEvent += Bind(this, &CampaignSubMenu::UpdateWidgets);
    }
}

// Messages are heard only while the panel is enabled; `OnOpen` reads the experience and the room
// anew to make up for what was missed.
void CampaignSubMenu::OnEnable() {
    BattleMessage::RegisterAction(BattleMessage::Type::ExpChanged, Bind(this, &CampaignSubMenu::OnExpChanged));
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &CampaignSubMenu::OnRoomStateChanged));
}

void CampaignSubMenu::OnDisable() {
    BattleMessage::DeregisterAction(BattleMessage::Type::ExpChanged, Bind(this, &CampaignSubMenu::OnExpChanged));
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &CampaignSubMenu::OnRoomStateChanged));
}

void CampaignSubMenu::OnOpen() {
    // Set before `UpdateWidgets`, which may open the boss bar; that bar looks up this instance to
    // make its controller.
    s_Instance = this;
    // Must also come before `UpdateWidgets`, which does nothing while the panel is inactive.
    GetSceneObject()->SetActive(true);
    SetProgress(BattleExperienceManager::Instance()->PercentExperience());
    SetRoomProgress();
    UpdateWidgets();
}

void CampaignSubMenu::OnClosed() {
    // Hidden before the bars are closed: the boss bar's closed event calls `UpdateWidgets`, which
    // returns early on an inactive panel instead of opening the experience bar again.
    GetSceneObject()->SetActive(false);
    if (m_ExpBar) m_ExpBar->CloseInstant();
    if (m_BossBar) m_BossBar->CloseInstant();
    if (m_WaveBar) m_WaveBar->CloseInstant();
    // An elite pack's bar belongs to its pack, which closes it when the pack is gone: the panel closes at the hero's
    // death and opens again at her revive, and the pack, still alive, keeps its bar through both.
}

void CampaignSubMenu::OnExpChanged(const BattleMessage::ExpChangedData& data) {
    SetProgress(data.PercentToNextlevel);
}

void CampaignSubMenu::OnRoomStateChanged(const BattleMessage::RoomStateChangedData&) {
    UpdateWidgets();
    SetRoomProgress();
}

void CampaignSubMenu::SetProgress(float percent) {
    if (m_LevelText) m_LevelText->SetText(std::to_string(BattleExperienceManager::Instance()->CurrentLevel()));
    if (m_ExpBar) m_ExpBar->SetExpPercent(percent);
}

Ref<BattleHudHealthController> CampaignSubMenu::CreateHealthController() const {
    return New<BattleHudHealthController>(m_SpawnID, m_SpawnCount);
}

void CampaignSubMenu::CreatePromotedBar(const Ref<UnitPromotionHandler>& handler,
                                        const std::vector<Ref<AffixData>>& affixes, const std::string& iconName,
                                        const Color& foreground, const Color& background) {
    // Makes way for the pack at once, without animation; `UpdateWidgets` brings the experience bar
    // back when the pack's bar has closed.
    if (m_ExpBar) m_ExpBar->CloseInstant();
    const auto director = Director::Get<ChapterDirector>();
    Ref<RoomProperties> properties;
    if (m_BossBar && director && director->TryGetRoomProperties(properties) && IsBossRoom(properties->RoomType()))
        return m_BossBar->SetPromoted(handler, affixes, iconName);
    if (m_PromotedBars.empty())
        return Core::DebugUtil::Error("[CampaignSubMenu] No promoted bar to show the pack ", handler->GetName());
    // Takes the first bar without a pack; only when all are in use is another one cloned, so the
    // pool never holds more bars than were needed at one time, apart from the example.
    const auto free = std::ranges::find_if(m_PromotedBars, [](const auto& bar) { return !bar->IsInUse(); });
    Ref<PromotedHudHealthBar> bar = free != m_PromotedBars.end() ? *free : nullptr;
    if (!bar) {
        const Ref<engine::SceneObject>& example = m_PromotedBars.front()->GetSceneObject();
        bar = engine::Instantiate(example, example->GetTransform()->Parent())->GetComponent<PromotedHudHealthBar>();
        // Starts the clone closed and hidden and binds its animations, whatever state the example
        // was in when copied.
        bar->Initialize();
        bar->OnClosedEvent += Bind(this, &CampaignSubMenu::UpdateWidgets);
        m_PromotedBars.push_back(bar);
    }
    bar->Setup(handler, affixes, iconName, foreground, background);
}

bool CampaignSubMenu::PromotedBarsAreAllClosed() const {
    // A bar that has lost its pack but is still playing its closing animation counts as not
    // closed. An empty pool counts as all closed.
    return std::ranges::none_of(m_PromotedBars, [](const auto& bar) { return bar->IsInUse() || !bar->IsClosed(); });
}

void CampaignSubMenu::SetRoomProgress() {
    const auto director = Director::Get<ChapterDirector>();
    if (!director) return;
    if (m_CurrentRoomText) m_CurrentRoomText->SetText(std::to_string(director->CurrentRoomIndex()));
    const int rows = director->RoomListData() ? director->RoomListData()->Count() : 0;
    // Shows one less than the number of rows: a list of 11 rows reads 10.
    if (m_TotalRoomText) m_TotalRoomText->SetText(std::to_string(rows - 1));
}

void CampaignSubMenu::UpdateWidgets() {
    if (!GetSceneObject()->ActiveInHierarchy()) return;
    const auto director = Director::Get<ChapterDirector>();
    Ref<RoomProperties> properties;
    bool bossRoom = false;
    RoomStates state = RoomStates::Inactive;
    if (!director || !director->TryGetRoomProperties(properties)) {
        // Without a room the experience bar goes at once, while the other two play their closing
        // animation.
        if (m_ExpBar) m_ExpBar->CloseInstant();
        if (m_WaveBar) m_WaveBar->SetActive(false);
        if (m_BossBar) m_BossBar->SetActive(false);
        return;
    }
    state = director->RoomState();
    bossRoom = IsBossRoom(properties->RoomType());
    const bool active = state == RoomStates::Active;
    if (m_WaveBar) m_WaveBar->SetActive(active && properties->RoomType() == RoomData::RoomTypeEnum::Wave);
    if (m_BossBar) m_BossBar->SetActive(active && bossRoom);
    // Read after the boss bar has been given its new state: one that has just begun closing is not
    // closed yet, so the experience bar waits, and the closed event runs this method again.
    const bool bossClosed = (!m_BossBar || m_BossBar->IsClosed()) && PromotedBarsAreAllClosed();
    // Outside boss rooms the room's state does not matter. In a boss or mini-boss room the bar
    // waits for `Complete` or `Post`, so it does not flash up before the fight, when the boss bar
    // is closed as well.
    if (m_ExpBar)
        m_ExpBar->SetActive(bossClosed && (!bossRoom || state == RoomStates::Complete || state == RoomStates::Post));
}
