/*
 * Lets the player pick consumables before a run, has them activated, and then starts the run
 * through the callback in its data. OnOpen stores the data, shows the matching play button and
 * fills the list; rows report their selection back through TryAddConsumable and RemoveConsumable.
 * A press on play goes through ActivateConsumables to Play, directly if nothing is selected and
 * otherwise once the activation has confirmed the whole selection. Inventory records are taken at
 * opening and at closing, tied together by one UUID.
 */
#include "items/consumables/consumables_popup.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "analytics/model/analytic_property.h"
#include "core/logging/debug_util.h"
#include "engine/base/guid.h"
#include "engine/base/json.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/scene_object.h"
#include "items/consumables/consumables_activation.h"
#include "items/consumables/consumables_list_item.h"
#include "items/consumables/consumables_store_popup.h"
#include "items/exchange/cost_button.h"
#include "run/chapters/chapter_data.h"
#include "ui/menus/menu_manager.h"

QUOR_ENUM(ConsumablesButtonPopupStyle, Default, Green, Last);

QUOR_REGISTER(ConsumablesPopup) {
    QUOR_FIELDS(m_PlayButtons, m_ConsumableWidgetExample, m_ConsumableWidgetParent);
}

namespace {

// Counts as 0 while there is no inventory, so rows then show as unavailable.
int32_t Held(std::string_view id) {
    const Ref<AccountInventory> inventory = QuorAccount::Inventory();
    return inventory ? inventory->GetKeyQuantity(id) : 0;
}

} // namespace

// `chapter` is read for the ID and then moved from. Members are initialized in the order of their
// declaration, so ChapterID has to be declared before ChapterData. A null chapter gives an empty
// ID.
ConsumablesPopupData::ConsumablesPopupData(Ref<::ChapterData> chapter, ::ConsumablesButtonPopupStyle style,
                                           PlayCallback onPlay, BattleContext::BattleType battleType,
                                           Ref<IEventChapterController> chapterController)
    : ChapterID(chapter ? chapter->ID() : std::string()),
      ChapterData(std::move(chapter)),
      ConsumablesButtonPopupStyle(style),
      BattleType(battleType),
      ChapterController(std::move(chapterController)),
      OnPlay(std::move(onPlay)) {}

ConsumablesInventoryRecord ConsumablesInventoryRecord::Take(const std::vector<std::string>* selected) {
    ConsumablesInventoryRecord record;
    for (const Ref<ConsumableData>& consumable : ConsumableDB::GetValues()) {
        Datum datum{.ID = consumable->ID(), .Count = Held(consumable->ID())};
        // With a null `selected` the field stays unset, which is different from false: ToJson then
        // leaves "se" out.
        if (selected) datum.Selected = std::ranges::find(*selected, consumable->ID()) != selected->end();
        record.Data.push_back(std::move(datum));
    }
    return record;
}

std::string ConsumablesInventoryRecord::ToJson() const {
    engine::Json data = engine::Json::Array();
    for (const Datum& datum : Data) {
        // Two held and selected gives {"data":[{"id":"Shield","co":2,"se":1}]}; a record from the
        // opening has no "se".
        engine::Json entry = engine::Json::Object({{"id", datum.ID}, {"co", datum.Count}});
        if (datum.Selected) entry.Set("se", *datum.Selected ? 1 : 0);
        data.Append(std::move(entry));
    }
    return engine::Json::Object({{"data", std::move(data)}}).Dump();
}

std::string ConsumablesPopup::CapForAnalytics(const std::string& json) {
    using Analytics::Core::ReplaceString;
    // A record that is too long is replaced as a whole, since JSON cut at the limit would no
    // longer parse.
    if (!Analytics::Core::IsLongerThan(json, ReplaceString::MAX_CHAR_COUNT)) return json;
    Core::DebugUtil::Warning("[ConsumablesPopup] The consumables' record is longer than ",
                             std::to_string(ReplaceString::MAX_CHAR_COUNT),
                             " characters, and is sent as the over-limit text");
    return std::string(ReplaceString::DATA_LENGTH_EXCEEDED);
}

void ConsumablesPopup::Awake() {
    PopupMenuT::Awake();
    for (const Ref<CostButton>& button : m_PlayButtons) {
        if (button) button->RegisterOnActivePressed(Bind(this, &ConsumablesPopup::ActivateConsumables));
    }
}

void ConsumablesPopup::OnOpen(const Ref<ConsumablesPopupData>& data) {
    const Ref<::ChapterData> chapter = ChapterDataDB::Get(data->ChapterID);
    m_OpenedAnalyticsData = ConsumablesPopupOpenedAnalyticsData{
        .UUID = engine::Guid::NewGuid().ToString(),
        .Trigger = chapter->ID(),
        .InventoryData = ConsumablesInventoryRecord::Take(nullptr),
    };
    m_OpenedAnalyticsData.InventoryDataAsString = CapForAnalytics(m_OpenedAnalyticsData.InventoryData.ToJson());
    m_ClosedAnalyticsData = {};
    // The data and the style must be stored before the calls below: ShowPlayButton reads the
    // style, and FillList reads the battle type.
    m_Data = data;
    m_ConsumablesButtonPopupStyle = data->ConsumablesButtonPopupStyle;
    ShowPlayButton(*chapter);
    // A play still waiting for the server keeps its requests; any other opening starts afresh.
    if (!m_ActiveConsumables || !m_ActiveConsumables->IsPending()) m_ActiveConsumables = New<ConsumablesActivation>();
    OnRefresh();
}

void ConsumablesPopup::ShowPlayButton(const ::ChapterData& chapter) {
    const Ref<ItemSetCollection> cost = chapter.Cost();
    for (size_t index = 0; index < m_PlayButtons.size(); ++index) {
        const Ref<CostButton>& button = m_PlayButtons[index];
        if (!button) continue;
        // The style's value is the index into m_PlayButtons: value 1 shows only the button at
        // index 1. A style past the end of the list hides them all.
        const bool shown = static_cast<size_t>(m_ConsumablesButtonPopupStyle) == index;
        // Switches the button's parent object where there is one, so whatever else sits under that
        // parent appears and disappears with it.
        const Ref<engine::Transform> parent = button->GetTransform()->Parent();
        (parent ? parent->GetSceneObject() : button->GetSceneObject())->SetActive(shown);
        if (!shown) continue;
        if (cost) {
            button->Initialize(cost, nullptr);
        } else {
            // A free chapter needs an empty cost, or the button would keep the cost it was last given.
            button->Initialize(Inventory{}, nullptr);
        }
    }
}

void ConsumablesPopup::OnRefresh() {
    ClearList();
    FillList();
}

void ConsumablesPopup::ClearList() {
    for (const Ref<ConsumablesListItem>& item : m_ConsumableWidgets) engine::Destroy(item->GetSceneObject());
    m_ConsumableWidgets.clear();
    // The new rows start unselected, so the selection has to go with the old ones. Coming back
    // from the store therefore also resets what was chosen.
    m_SelectedConsumables.clear();
}

void ConsumablesPopup::FillList() {
    // The template is active only while rows are copied from it; switching it off at the end keeps
    // it from showing as a row itself.
    m_ConsumableWidgetExample->GetSceneObject()->SetActive(true);
    std::vector<std::pair<Ref<ConsumableData>, int32_t>> offered;
    for (const Ref<ConsumableData>& consumable : ConsumableDB::GetValues()) {
        if (consumable->IsOfferedFor(m_Data->BattleType)) offered.emplace_back(consumable, Held(consumable->ID()));
    }
    // Sorts by held count, highest first, and keeps table order among equals: counts of 0, 3, 1, 3
    // become 3, 3, 1, 0, with the two threes in their former order.
    std::ranges::stable_sort(offered, std::ranges::greater{}, &std::pair<Ref<ConsumableData>, int32_t>::second);
    // Without a parent of their own, the rows are placed beside the template.
    const Ref<engine::Transform> parent =
        m_ConsumableWidgetParent ? m_ConsumableWidgetParent : m_ConsumableWidgetExample->GetTransform()->Parent();
    for (const auto& [consumable, count] : offered) {
        const Ref<ConsumablesListItem> item = engine::Instantiate(m_ConsumableWidgetExample, parent);
        // Named for what it shows, so that a row can be found by its consumable.
        item->GetSceneObject()->SetName(consumable->ID());
        item->Setup(consumable, count, Ref<ConsumablesPopup>(this));
        m_ConsumableWidgets.push_back(item);
    }
    m_ConsumableWidgetExample->GetSceneObject()->SetActive(false);
}

bool ConsumablesPopup::TryAddConsumable(const std::string& type, const Ref<ConsumableData>& consumable) {
    // The map is keyed by type, which is what limits the choice to one of each. try_emplace leaves
    // an existing entry alone and returns false.
    return m_SelectedConsumables.try_emplace(type, consumable).second;
}

void ConsumablesPopup::RemoveConsumable(const std::string& type, const Ref<ConsumableData>& consumable) {
    const auto found = m_SelectedConsumables.find(type);
    // The comparison keeps a row from removing another consumable of the same type that holds the
    // slot.
    if (found != m_SelectedConsumables.end() && found->second == consumable) m_SelectedConsumables.erase(found);
}

void ConsumablesPopup::OnAddButtonClicked(const Ref<ConsumableData>& consumable) {
    const auto menus = MenuManager::Instance();
    // Repeated clicks must not stack a second store popup on the first.
    if (menus->IsMenuOpen<ConsumablesStorePopup>()) return;
    menus->OpenMenu<ConsumablesStorePopup>(New<ConsumablesStorePopupData>(consumable, m_OpenedAnalyticsData.UUID,
                                                                          Bind(this, &ConsumablesPopup::OnRefresh)));
}

void ConsumablesPopup::ActivateConsumables() {
    // A second press while the server is switching the first choice on would spend a consumable twice.
    if (!m_Data || m_ActiveConsumables->IsPending()) return;
    // Nothing to activate means no request and no wait for the server.
    if (m_SelectedConsumables.empty()) return Play();
    std::vector<Ref<ConsumableData>> selection;
    for (const auto& [type, consumable] : m_SelectedConsumables) selection.push_back(consumable);
    // If a request is refused, OnActivated isn't called and the popup stays open. The next press
    // sends only what is still unconfirmed, or plays at once if nothing is left to send.
    m_ActiveConsumables->Start(selection, m_OpenedAnalyticsData.UUID, Bind(this, &ConsumablesPopup::OnActivated));
}

void ConsumablesPopup::OnActivated() {
    Play();
}

void ConsumablesPopup::Play() {
    // Callback and UUID are copied to locals, so they stay valid even if the callback leads to
    // this popup's fields being replaced.
    const ConsumablesPopupData::PlayCallback onPlay = m_Data->OnPlay;
    const std::string uuid = m_OpenedAnalyticsData.UUID;
    if (onPlay) onPlay(uuid);
    CloseMenu();
}

void ConsumablesPopup::OnClosing() {
    std::vector<std::string> selected;
    // Reads the selection as it stands at closing, so it must not be cleared before this point.
    for (const auto& [type, consumable] : m_SelectedConsumables) selected.push_back(consumable->ID());
    m_ClosedAnalyticsData = ConsumablesPopupClosedAnalyticsData{
        .UUID = m_OpenedAnalyticsData.UUID,
        .Trigger = m_OpenedAnalyticsData.Trigger,
        .ContextUUID = m_OpenedAnalyticsData.ContextUUID,
        .InventoryData = ConsumablesInventoryRecord::Take(&selected),
    };
    PopupMenuT::OnClosing();
}
