/*
 * Adds a play button to an event menu and leads its presses to the event's chapter controller.
 * OnOpenInternal finds that controller anew at each opening and prices the button at the chapter's
 * cost. An active press plays at once or goes through the consumables popup, while an inactive
 * press opens the sub-store for the missing energy. The button is hidden in Post, both when the
 * menu opens then and when SetMenuPostState is called on it.
 */
#include "liveops/events/ui/event_with_chapter_base_menu.h"

#include "account/account_inventory.h"
#include "analytics/events/analytics_button.h"
#include "analytics/model/analytics_message.h"
#include "core/localization/loc_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "items/consumables/consumables_popup.h"
#include "items/exchange/cost_button.h"
#include "items/sets/item_set.h"
#include "liveops/events/components/event_small_components.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_state.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "run/chapters/chapter_data.h"
#include "store/store_menu_utility.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(EventWithChapterBaseMenu) {
    QUOR_FIELDS(m_PlayButton, m_PlayButtonText);
}

namespace {

// Gives an empty inventory when the component row, its chapter or the chapter's cost is missing,
// so the button then has no price instead of the menu failing.
Inventory ChapterCost(const IEventChapterController& controller) {
    Inventory cost;
    const Ref<EventComponentChapterData> row = controller.ChapterComponentData();
    const Ref<ChapterData> chapter = row ? row->GetChapterData() : nullptr;
    if (const auto set = chapter ? chapter->Cost() : nullptr) set->GetItems(cost);
    return cost;
}

} // namespace

void EventWithChapterBaseMenu::Awake() {
    EventBaseMenu::Awake();
    if (!m_PlayButton) return;
    m_PlayButton->RegisterOnActivePressed(Bind(this, &EventWithChapterBaseMenu::OnPlay));
    m_PlayButton->RegisterOnInactivePressed(Bind(this, &EventWithChapterBaseMenu::OnAffordFail));
}

void EventWithChapterBaseMenu::OnOpenInternal() {
    // Cleared first because the lookup is skipped when there is no menu data, and the controller
    // of the last opening would otherwise stay.
    m_ChapterController = nullptr;
    const Ref<IEventUIController> data = MenuData();
    if (!data || !data->TryGetController(m_ChapterController))
        throw engine::NullReferenceException("EventBaseMenu.OnOpen() Event has not chapter controller");
    const Ref<EventState> event = data->Event();
    // A missing event counts as not in Post, so the button is shown and priced.
    const bool post = event && event->Timing().CurrentPhase() == EventPhase::Post;
    if (!m_PlayButton) return;
    m_PlayButton->GetSceneObject()->SetActive(!post);
    if (!post) m_PlayButton->Initialize(ChapterCost(*m_ChapterController), nullptr);
    if (m_PlayButtonText) m_PlayButtonText->SetText(LocUtil::Localize("Menu_MainHub_Play", TextCase::Upper));
}

void EventWithChapterBaseMenu::SetMenuPostState() {
    EventBaseMenu::SetMenuPostState();
    if (m_PlayButton) m_PlayButton->GetSceneObject()->SetActive(false);
}

void EventWithChapterBaseMenu::OnPlay() {
    if (!m_ChapterController) return;
    // While consumables are locked there is nothing to choose, so the run starts with an empty
    // argument and without the popup.
    if (!FeatureManager::Instance()->IsUnlocked(FeatureTokenData::Consumables())) {
        m_ChapterController->Play({});
        return;
    }
    const Ref<EventComponentChapterData> row = m_ChapterController->ChapterComponentData();
    // Nothing is started here: the popup receives the controller's Play as a callback, bound to
    // the controller and not to this menu.
    MenuManager::Instance()->OpenMenu<ConsumablesPopup>(
        New<ConsumablesPopupData>(row ? row->GetChapterData() : nullptr, ConsumablesButtonPopupStyle::Green,
                                  Bind(m_ChapterController, &IEventChapterController::Play),
                                  BattleContext::BattleType::Event, m_ChapterController));
    AnalyticsMessage::Route(AnalyticsMessage::Type::ButtonPressed,
                            AnalyticsButtonPressMessage(AnalyticsButtonBehaviour::ButtonType::Consumables));
}

void EventWithChapterBaseMenu::OnAffordFail() {
    const Ref<IEventUIController> data = MenuData();
    const Ref<EventState> event = data ? data->Event() : nullptr;
    // Energy is offered only during Main, so an inactive press in another phase does nothing.
    if (!event || event->Timing().CurrentPhase() != EventPhase::Main || !m_ChapterController) return;
    Inventory missing;
    Director::Get<AccountInventory>()->GetMissingFunds(ChapterCost(*m_ChapterController), missing);
    Inventory::Entry first;
    // An inactive press is taken to mean that something is lacking, so an empty result is treated
    // as an error.
    if (!missing.TryGetFirst(first)) throw engine::Exception("No missing funds. This shouldn't be possible");
    // This relies on the chapter's cost being in event energy, as only the first missing entry's
    // amount is used. With a cost of 10 and 4 in the account, the store is asked for 6.
    StoreMenuUtility::OpenCurrencySubStore(EventCurrencyData::EventEnergy(), first.second);
}
