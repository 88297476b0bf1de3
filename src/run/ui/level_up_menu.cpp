#include "run/ui/level_up_menu.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "analytics/model/analytics_contexts.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/text.h"
#include "fx/music/music_manager.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/sets/item_set.h"
#include "liveops/features/feature_manager.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/chapters/chapter_data.h"
#include "run/ui/battle_experience_manager.h"
#include "store/ads/ad_button_toggle_widget.h"
#include "ui/menus/menu_manager.h"
#include "ui/toasts/toast_overlay_menu.h"

QUOR_REGISTER(LevelUpMenuData) {
    QUOR_FIELDS(Free);
}

QUOR_REGISTER(LevelUpMenu) {
    QUOR_FIELDS(m_LevelUpTextContainer, m_FreeTextContainer, m_NextLevelText, m_ContinueButton, m_ToastDuration,
                m_BlockSelectionInterval, m_BlockerPanel, m_AdButtonToggleWidget);
}

void LevelUpMenu::Awake() {
    BattleBaseMenu::Awake();
    if (m_ContinueButton) m_ContinueButton->Clicked += Bind(this, &LevelUpMenu::OnContinueButtonClicked);
}

void LevelUpMenu::OnOpenInternal(const Ref<LevelUpMenuData>& menuData) {
    const bool free = menuData && menuData->Free;
    m_Pause.Start(0, false);
    if (const auto music = Director::Get<MusicManager>()) music->PlayOneShot("mus_clear");
    m_AllowSelect = true;
    if (m_LevelUpTextContainer) m_LevelUpTextContainer->SetActive(!free);
    if (m_FreeTextContainer) m_FreeTextContainer->SetActive(free);
    if (m_NextLevelText) m_NextLevelText->SetText(std::to_string(BattleExperienceManager::Instance()->CurrentLevel()));
    ToastOverlayMenu::HideToastsIfAny(true);
    const auto battle = Director::Get<AccountBattle>();
    DealCards(battle && battle->Result() ? &battle->Result()->LevelUpAbilityIDs() : nullptr);

    m_IsAdRerollAvailable = DecideAdReroll(engine::Random::Value() * 100);
    if (m_AdButtonToggleWidget) {
        m_AdButtonToggleWidget->GetSceneObject()->SetActive(m_IsAdRerollAvailable);
        if (m_IsAdRerollAvailable) {
            const auto context = battle ? battle->Context() : nullptr;
            m_AdButtonToggleWidget->Initialize(AdTransactionRequest::CreateAdTransactionRequest(
                ItemDispenserDB::AdReshuffleDispenser(),
                New<AdBattleAnalyticsSpecialContext>(
                    context ? context->GetAnalyticsContextUUID(BattleContext::UUIDType::GameplayEvent) : "na",
                    context ? context->Chapter() : std::string(), context ? context->CompletedRoomIndex() : 0, ""),
                Bind(this, &LevelUpMenu::OnReroll), Bind(this, [this] { ToggleBlockerPanel(false); }),
                Bind(this, [this] { ToggleBlockerPanel(true); })));
        }
    }
}

bool LevelUpMenu::DecideAdReroll(float draw) {
    if (!FeatureManager::Instance()->IsUnlocked(FeatureTokenData::ReshuffleAbilities())) return false;
    Ref<IItemSet> cost;
    if (const auto dispenser = ItemDispenserDB::AdReshuffleDispenser();
        dispenser && dispenser->TryGetCostItemSet(cost)) {
        Inventory items;
        cost->GetItems(items);
        if (!QuorAccount::Inventory()->HasInventory(items)) return false;
    }
    const auto battle = Director::Get<AccountBattle>();
    Ref<ChapterData> chapter;
    if (!battle || !battle->Context() || !battle->Result() ||
        !ChapterDataDB::TryGet(battle->Context()->Chapter(), chapter))
        return false;
    if (battle->Result()->AdReshuffleCount() >= chapter->AdRerollTimesPerRun()) return false;
    return draw <= chapter->AdRerollProbability();
}

void LevelUpMenu::DealCards(const std::vector<std::string>* abilityIDs) {
    // TODO(combat/abilities): deal the cards: the stored offer's abilities that the ability table still holds, or else
    // a fresh RollChapterAbilities of one per card, announced with OnAbiltiesRolled; then hold the cards for
    // m_BlockSelectionInterval, and let a pick add the ability, record the roll and queue its toast. Until then
    // the menu deals nothing, and the player goes on with Continue.
    static_cast<void>(abilityIDs);
    Core::DebugUtil::LogOnce("[LevelUpMenu] There are no abilities to deal yet; the level-up only asks to continue");
    if (m_ContinueButton) m_ContinueButton->GetSceneObject()->SetActive(true);
    ToggleBlockerPanel(false);
}

void LevelUpMenu::OnReroll(const Inventory&) {
    if (m_AdButtonToggleWidget) m_AdButtonToggleWidget->SetActiveGOCurrent(false);
    ToggleBlockerPanel(false);
    // TODO(combat/abilities): record the reroll of the dealt abilities under the current roll type, switch it to Ads
    // and deal a fresh roll.
    if (const auto battle = Director::Get<AccountBattle>(); battle && battle->Result())
        battle->Result()->AddAdReshuffleCount();
    DealCards(nullptr);
}

void LevelUpMenu::ToggleBlockerPanel(bool shown) {
    if (m_BlockerPanel) m_BlockerPanel->SetActive(shown);
}

void LevelUpMenu::OnContinueButtonClicked() {
    if (!m_AllowSelect) return;
    m_AllowSelect = false;
    CloseMenu();
    BattleExperienceManager::Instance()->FinishLevelUp();
}

void LevelUpMenu::OnClosedInternal() {
    m_Pause.End();
    ToastOverlayMenu::HideToastsIfAny(false);
}
