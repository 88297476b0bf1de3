/*
 * Announces newly unlocked campaign steps and dungeons, once per step for each kind of menu. A
 * finished game state change makes a menu scan its table and enqueue an announcement for each
 * entry that is unlocked and not yet flagged as seen. The flag is an account preference keyed by
 * the step's ID plus the menu's own suffix; opening writes it, and CanOpen refuses data whose flag
 * is set. The scan and the opening share m_CampaignID, so it has to be set before the flag is read
 * or written.
 */
#include "run/chapters/unlocked_menus.h"

#include "account/prefs/account_prefs.h"
#include "combat/abilities/ability_set.h"
#include "content/sprites/sprite_loader_behaviour.h"
#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "data/requirements/requirement_db.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_select_widget.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/dungeon_utils.h"
#include "run/ui/upgrade_widget.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"

namespace {

// Gives for example "3. Name" for raw number 3. The step's chapter must exist, so callers check
// the chapter row first.
std::string Header(const CampaignData& step) {
    return step.NumberRaw() + ". " + step.Chapter()->NameText();
}

class AlreadyAnnounced : public MenuOpenFail {
public:
    std::string Reason() const override { return "The step was announced already"; }
};

} // namespace

ChapterUnlockedMenuData::ChapterUnlockedMenuData(const Ref<CampaignData>& data)
    : BaseUnlockedMenuData(data), m_CampaignData(data) {}

DungeonUnlockedMenuData::DungeonUnlockedMenuData(const Ref<DungeonData>& data)
    : BaseUnlockedMenuData(data), m_DungeonData(data) {}

QUOR_REGISTER(BaseUnlockedMenu) {
    QUOR_FIELDS(m_HeaderText, m_LevelArt);
}

void BaseUnlockedMenu::Awake() {
    FullscreenMenuT::Awake();
    m_RequirementChecker = New<RequirementDataChecker>(RequirementDB::Instance());
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     Bind(this, &BaseUnlockedMenu::OnGameStateTransition));
}

void BaseUnlockedMenu::OnDestroy() {
    // Has to name the same message type, object and method as the registration in Awake, or the
    // handler would outlive the menu.
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                       Bind(this, &BaseUnlockedMenu::OnGameStateTransition));
}

bool BaseUnlockedMenu::UnlockedSeen(std::string_view id) {
    return AccountPrefs::GetBool(id);
}

void BaseUnlockedMenu::OnOpen(const Ref<BaseUnlockedMenuData>&) {
    // Uses the current m_CampaignID, so an override must set the ID before it calls this, and must
    // turn away unusable data first, or a step would count as seen without having been shown.
    AccountPrefs::SetBool(m_CampaignID + UnlockedMenuSeenID(), true);
}

bool BaseUnlockedMenu::CanOpen(const Ref<BaseUnlockedMenuData>& data, Ref<MenuOpenFail>& fail) {
    // The ID comes from the data and not from m_CampaignID, which a scan leaves at whichever step
    // it visited last. Null data skips this check and is left to the base class.
    if (data && UnlockedSeen(CampaignIDOf(*data) + UnlockedMenuSeenID())) {
        fail = New<AlreadyAnnounced>();
        return false;
    }
    return FullscreenMenuT::CanOpen(data, fail);
}

void BaseUnlockedMenu::CloseClicked() {
    // While m_Open is playing, a click only stops it; it takes another click to close the menu.
    if (m_Open->IsPlaying()) return m_Open->Stop();
    CloseMenu();
}

Ref<IGameMenuDisplayHandler> BaseUnlockedMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

QUOR_REGISTER(ChapterUnlockedMenu) {
    QUOR_FIELDS(m_ChapterRelicsWidget, m_AbilityTemplate);
}

void ChapterUnlockedMenu::OnGameStateTransition(const GameStateMessage::StateChange&) {
    const auto& steps = CampaignDB::GetValues();
    // Starts at 1, so the first step in the table is never announced. An empty table or one with a
    // single row does nothing.
    for (size_t i = 1; i < steps.size(); ++i) {
        const Ref<CampaignData>& step = steps[i];
        SetCampaignID(step->ID());
        // A step whose chapter row is missing has nothing to show.
        if (!ChapterDataDB::GetOrDefault(step->ChapterID())) continue;
        // Enqueueing doesn't set the flag, so a step still waiting in the queue can pass this test
        // again at the next state change. CanOpen repeats the check for that reason.
        if (m_RequirementChecker->MeetsRequirements(step) && !SeenFlagSet())
            MenuManager::Instance()->EnqueueMenu<ChapterUnlockedMenu>(MenuManager::QueuePriority::VeryHigh,
                                                                      New<ChapterUnlockedMenuData>(step));
    }
}

std::string ChapterUnlockedMenu::CampaignIDOf(const BaseUnlockedMenuData& data) const {
    return data.m_Data ? data.m_Data->ID() : std::string{};
}

void ChapterUnlockedMenu::OnOpen(const Ref<BaseUnlockedMenuData>& data) {
    const auto chapterData = Cast<ChapterUnlockedMenuData>(data);
    // Data of another kind, or none, closes the menu before any flag is written.
    if (!chapterData) return CloseMenu();
    m_CampaignData = chapterData->m_CampaignData;
    SetCampaignID(m_CampaignData->ID());
    BaseUnlockedMenu::OnOpen(data);
    if (m_HeaderText) m_HeaderText->SetText(Header(*m_CampaignData));
    if (m_LevelArt) m_LevelArt->SetSprite(m_CampaignData->Chapter()->SpriteName());
    if (m_ChapterRelicsWidget) {
        m_ChapterRelicsWidget->Initialize(m_CampaignData, false);
        m_ChapterRelicsWidget->SetSelected(true);
    }
    SetupAbilities();
}

// Cards are kept between openings and reused in order; a new one is cloned only when the existing
// ones run out. With four cards from an earlier opening and two rows to show, cards 0 and 1 are
// filled again and cards 2 and 3 are hidden.
void ChapterUnlockedMenu::SetupAbilities() {
    if (!m_AbilityTemplate) return;
    size_t shown = 0;
    Ref<AbilitySetCollection> rows;
    if (AbilitySetDB::TryGetCollection(m_CampaignData->Chapter()->AbilitySetID(), rows)) {
        for (const Ref<AbilitySetData>& row : *rows) {
            const auto abilities = row->GetAllAbilities();
            // A nested set that holds nothing would leave the template's blank face on a card of its own.
            if (!abilities || abilities->empty()) continue;
            if (shown == m_ChapterAbilities.size()) {
                m_ChapterAbilities.push_back(
                    engine::Instantiate(m_AbilityTemplate, m_AbilityTemplate->GetTransform()->Parent()));
            }
            const Ref<UpgradeWidget>& card = m_ChapterAbilities[shown++];
            // A reused card may have been hidden by an earlier opening that had fewer rows to
            // show.
            card->GetSceneObject()->SetActive(true);
            // A row of a nested set shows the last of its abilities.
            card->Initialize(*abilities, {});
        }
    }
    for (size_t i = shown; i < m_ChapterAbilities.size(); ++i)
        m_ChapterAbilities[i]->GetSceneObject()->SetActive(false);
    // The template only serves as the source of clones, so it is hidden even when there is no
    // ability to show.
    m_AbilityTemplate->GetSceneObject()->SetActive(false);
}

QUOR_REGISTER(DungeonUnlockedMenu) {
    QUOR_FIELDS(m_AreasUnlockedText);
    QUOR_FIELD(m_DungeonFloorTooltipIcon)
        .Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELDS(m_DungeonToolTipButton);
}

void DungeonUnlockedMenu::Awake() {
    BaseUnlockedMenu::Awake();
    if (m_DungeonToolTipButton)
        m_DungeonToolTipButton->RegisterOnActivePressed(Bind(this, &DungeonUnlockedMenu::OnDungeonTooltipButton));
}

void DungeonUnlockedMenu::OnGameStateTransition(const GameStateMessage::StateChange& change) {
    // Unlike the chapter menu, this one scans only on arrival in the main menu.
    if (change.State != GameState::MainMenu) return;
    for (const Ref<DungeonData>& dungeon : DungeonDB::GetValues()) {
        const Ref<CampaignData> step = CampaignDB::GetOrDefault(dungeon->CampaignID());
        if (!step) continue;
        SetCampaignID(step->ID());
        if (SeenFlagSet() || !DungeonUtils::IsDungeonAvailable(step)) continue;
        MenuManager::Instance()->EnqueueMenu<DungeonUnlockedMenu>(MenuManager::QueuePriority::High,
                                                                  New<DungeonUnlockedMenuData>(dungeon));
    }
}

std::string DungeonUnlockedMenu::CampaignIDOf(const BaseUnlockedMenuData& data) const {
    const auto dungeon = Cast<DungeonData>(data.m_Data);
    // The dungeon row's own ID won't do here, since the seen flag is keyed by the step that owns
    // the dungeon. Other data gives an empty ID.
    return dungeon ? dungeon->CampaignID() : std::string{};
}

void DungeonUnlockedMenu::OnOpen(const Ref<BaseUnlockedMenuData>& data) {
    const auto dungeonData = Cast<DungeonUnlockedMenuData>(data);
    const Ref<CampaignData> step =
        dungeonData ? CampaignDB::GetOrDefault(dungeonData->m_DungeonData->CampaignID()) : nullptr;
    // The header and the art below both dereference the step's chapter, so a missing step or
    // chapter row must end here, before the flag is written.
    if (!step || !ChapterDataDB::GetOrDefault(step->ChapterID())) return CloseMenu();
    m_DungeonData = dungeonData->m_DungeonData;
    SetCampaignID(step->ID());
    BaseUnlockedMenu::OnOpen(data);
    if (m_HeaderText) m_HeaderText->SetText(Header(*step));
    if (m_LevelArt) m_LevelArt->SetSprite(step->Chapter()->SpriteName());
    // Floors are counted as the chapter rows grouped under the dungeon's ID; five of them give
    // "5", two spaces and the localized word.
    if (m_AreasUnlockedText)
        m_AreasUnlockedText->SetText(Format("{0}  {1}", DungeonChapterDataDB::GetCollectionCount(m_DungeonData->ID()),
                                            LocUtil::Localize(FLOORS_LOC)));
}

void DungeonUnlockedMenu::OnDungeonTooltipButton() {
    TooltipData::TryOpenMenu(
        TooltipData::CreateSimple(FLOOR_TOOLTIP_TITLE_LOC, FLOOR_TOOLTIP_DESC_LOC, m_DungeonFloorTooltipIcon),
        m_DungeonToolTipButton->GetTransform(), true);
}
