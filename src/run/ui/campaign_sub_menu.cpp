#include "run/ui/campaign_sub_menu.h"

#include "combat/stats/so_stat.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "rooms/encounters/room_properties.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_room_list.h"
#include "run/ui/battle_experience_manager.h"
#include "run/ui/battle_hud_health_controller.h"
#include "run/ui/battle_hud_ui.h"
#include "run/ui/boss_hud_healthbar.h"

QUOR_REGISTER(CampaignSubMenu) {
    QUOR_FIELDS(m_ExpBar, m_WaveBar, m_BossBar, m_LevelText, m_CurrentRoomText, m_TotalRoomText, m_SpawnID,
                m_SpawnCount);
}

namespace {
bool IsBossRoom(RoomData::RoomTypeEnum type) {
    return type == RoomData::RoomTypeEnum::MiniBoss || type == RoomData::RoomTypeEnum::Boss;
}
} // namespace

void CampaignSubMenu::Awake() {
    // TODO(combat/enemies): the promoted packs' health bars, made by CreatePromotedBar from the first one as the
    // template, each closing with UpdateWidgets.
    if (m_ExpBar) m_ExpBar->Initialize();
    if (m_WaveBar) m_WaveBar->Initialize();
    if (m_BossBar) {
        m_BossBar->Initialize();
        m_BossBar->OnClosedEvent += Bind(this, &CampaignSubMenu::UpdateWidgets);
    }
}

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
    s_Instance = this;
    GetSceneObject()->SetActive(true);
    SetProgress(BattleExperienceManager::Instance()->PercentExperience());
    SetRoomProgress();
    UpdateWidgets();
}

void CampaignSubMenu::OnClosed() {
    GetSceneObject()->SetActive(false);
    if (m_ExpBar) m_ExpBar->CloseInstant();
    if (m_BossBar) m_BossBar->CloseInstant();
    if (m_WaveBar) m_WaveBar->CloseInstant();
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

void CampaignSubMenu::SetRoomProgress() {
    const auto director = Director::Get<ChapterDirector>();
    if (!director) return;
    if (m_CurrentRoomText) m_CurrentRoomText->SetText(std::to_string(director->CurrentRoomIndex()));
    const int rows = director->RoomListData() ? director->RoomListData()->Count() : 0;
    if (m_TotalRoomText) m_TotalRoomText->SetText(std::to_string(rows - 1));
}

void CampaignSubMenu::UpdateWidgets() {
    if (!GetSceneObject()->ActiveInHierarchy()) return;
    const auto director = Director::Get<ChapterDirector>();
    Ref<RoomProperties> properties;
    bool bossRoom = false;
    RoomStates state = RoomStates::Inactive;
    if (!director || !director->TryGetRoomProperties(properties)) {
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
    const bool bossClosed = !m_BossBar || m_BossBar->IsClosed();
    if (m_ExpBar)
        m_ExpBar->SetActive(bossClosed && (!bossRoom || state == RoomStates::Complete || state == RoomStates::Post));
}
