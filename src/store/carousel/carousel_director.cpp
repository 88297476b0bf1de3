/*
 * Turns arrivals in the hub into queued card menus. The start of the state change sends the
 * request for build notes; its finish makes QueueCards gather the cards in display order and queue
 * a menu for each, except those held back and the notes' card, which is parked in m_BuildNotesData
 * until the reply is here too. A completed battle sets m_ContextUUID, which later queries carry as
 * their analytics context. Queueing a card does not count as showing it: the counts in m_State
 * change through IncrementShownCount.
 */
#include "store/carousel/carousel_director.h"

#include "analytics/model/analytics_util.h"
#include "app/states/main_menu_state_transition.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "liveops/events/components/event_controller_base.h"
#include "liveops/events/ui/event_intro_popup.h"
#include "liveops/mail/mail_commands.h"
#include "liveops/news/news_data.h"
#include "network/rpc/service.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "store/carousel/carousel_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(CarouselStateData) {
    QUOR_FIELD(m_ShownCounts).Key("shown_counts");
}
QUOR_REGISTER(CarouselDirector) {}

// Shown counts.

void CarouselStateData::IncrementShownCount(const Ref<ICarouselInfo>& info) {
    if (!info) throw engine::ArgumentNullException("info");
    // A card without an entry counts as 0 and is stored as 1; one stored with 4 becomes 5.
    m_ShownCounts[info->ID()] = GetShownCount(info) + 1;
}

int32_t CarouselStateData::GetShownCount(const Ref<ICarouselInfo>& info) const {
    if (!info) throw engine::ArgumentNullException("info");
    const auto it = m_ShownCounts.find(info->ID());
    // The lookup inserts nothing, so asking about a card never shown leaves the saved map as it
    // was.
    return it == m_ShownCounts.end() ? 0 : it->second;
}

void CarouselDirector::IncrementShownCount(const Ref<ICarouselInfo>& info) {
    m_State->IncrementShownCount(info);
    Dirty("CarouselDirector.IncrementShownCount()");
}

int32_t CarouselDirector::GetShownCount(const Ref<ICarouselInfo>& info) const {
    return m_State->GetShownCount(info);
}

// Providers and sets.

void CarouselDirector::AddProvider(const Ref<ICarouselInfoProvider>& provider) {
    if (!provider) throw engine::ArgumentNullException("provider");
    if (!HasProvider(provider)) m_Providers.push_back(provider);
}

void CarouselDirector::RemoveProvider(const Ref<ICarouselInfoProvider>& provider) {
    if (!provider) throw engine::ArgumentNullException("provider");
    // Removing a provider that is not in the list does nothing.
    std::erase(m_Providers, provider);
}

bool CarouselDirector::HasProvider(const Ref<ICarouselInfoProvider>& provider) const {
    return std::ranges::find(m_Providers, provider) != m_Providers.end();
}

CarouselInfoSet CarouselDirector::GetCarouselSet(CarouselInfoSource source) const {
    if (m_Providers.empty()) return CarouselInfoSet::Empty;
    // The UUID is copied into the context now, so a battle that completes before the set is walked
    // does not change it.
    const auto context = New<CarouselInfoContext>(source, m_ContextUUID);
    // A provider added or removed after this call does not change the set; one walk asks each in turn.
    return CarouselInfoSet([providers = m_Providers, context] {
        std::vector<Ref<ICarouselInfo>> infos;
        for (const Ref<ICarouselInfoProvider>& provider : providers) {
            for (Ref<ICarouselInfo>& info : provider->GetInfo(context)) infos.push_back(std::move(info));
        }
        return infos;
    });
}

// Arrival in the hub.

void CarouselDirector::OnStateChangeFinished(const GameStateMessage::StateChange& change) {
    if (change.State != GameState::MainMenu) return;
    // The transition's context alone marks a return from battle. An arrival with any other context
    // counts as OnLogin, even long after the player logged in.
    const bool fromBattle = Cast<MainMenuFromBattleContext>(change.Context) != nullptr;
    QueueCards(fromBattle ? CarouselInfoSource::OnPostBattle : CarouselInfoSource::OnLogin);
}

void CarouselDirector::QueueCards(CarouselInfoSource source) {
    if (!MenuManager::Exists()) return;
    // Equal in source and UUID to the context that the providers are asked with, but a separate
    // object.
    const auto context = New<CarouselInfoContext>(source, m_ContextUUID);
    for (const Ref<ICarouselInfo>& info : GetCarouselSet(source).GetInfo()) {
        if (!info) {
            Core::DebugUtil::Error("[Carousel] A provider gave a null card; it is left out");
            continue;
        }
        if (HoldBack(info)) continue;
        const auto data = New<CarouselMenuData>(context, info);
        if (Is<NewsUpdateData>(info)) {
            // Replaces a card kept from an earlier arrival. If the reply is already here, the card
            // is queued at its place in this loop; otherwise OnBuildNotes queues it later.
            m_BuildNotesData = data;
            TryShowBuildNotes();
            continue;
        }
        Enqueue(data);
    }
}

// Build notes.

void CarouselDirector::OnStateChangeStarted(const GameStateMessage::StateChange& change) {
    // Without a transport there is nothing to ask yet; like a failed request, that leaves it to the next arrival.
    if (change.State != GameState::MainMenu || s_BuildNotesShown || !RPC::Service::Instance()) return;
    // Sent when the change starts, while the cards are gathered when it finishes, so the reply may
    // come before or after the notes' card.
    New<QuorRPC::Command::BuildNotesRequest>(AnalyticsUtil::GetBuildVersion(), LocUtil::CurrentLanguage())
        ->RequestResponse<Harnvik::Mail::BuildNotesResponse>(Bind(this, &CarouselDirector::OnBuildNotes));
}

bool CarouselDirector::OnBuildNotes(const Ref<Harnvik::Mail::BuildNotesResponse>& reply) {
    // A null reply leaves an earlier one in place.
    if (reply) m_BuildNotesResponse = reply;
    TryShowBuildNotes();
    return true;
}

void CarouselDirector::TryShowBuildNotes() {
    // Both QueueCards and OnBuildNotes call this. Whichever half comes first returns here, and the
    // second call goes on with both.
    if (s_BuildNotesShown || !m_BuildNotesData || !m_BuildNotesResponse) return;
    // Set before the notes are examined, so that notes with neither title nor body also end the
    // requests for this run.
    s_BuildNotesShown = true;
    const Ref<NewsUpdateData> notes = Cast<NewsUpdateData>(m_BuildNotesData->Info);
    // This is the same card object that the menu data holds, so what TrySetup does to it must be
    // done before Enqueue hands the data over.
    if (!notes || !notes->TrySetup(*m_BuildNotesResponse)) return;
    Enqueue(std::exchange(m_BuildNotesData, nullptr));
    m_BuildNotesResponse = nullptr;
}

bool CarouselDirector::HoldBack(const Ref<ICarouselInfo>& info) const {
    // An event's offer waits while the event's intro is still to be shown, so that the intro comes first.
    if (info->ProviderName() != "event_offers") return false;
    const Ref<IEventController> offer = Cast<IEventController>(info);
    // A card that is not an event controller is not held back. A held card is not stored: it is
    // left out of this arrival, and shows later only if its provider gives it again.
    return offer && EventIntroPopupDirector::WillEventIntroPopupBeShown(offer->EventID());
}

void CarouselDirector::Enqueue(const Ref<CarouselMenuData>& data) {
    // Checked here as well as in QueueCards, because the notes' reply can come at a time when no
    // menu manager exists.
    if (MenuManager::Exists())
        MenuManager::Instance()->EnqueueMenu<CarouselMenu>(MenuManager::QueuePriority::Medium, data);
}

void CarouselDirector::OnBattleComplete(const AccountBattleState& battle) {
    const Ref<BattleContext>& context = battle.m_Context;
    // Reset first, so that a battle of another type, or one without a context, does not pass on
    // the previous battle's UUID. After an event battle and then a battle that is neither event
    // nor campaign, the next query carries "na".
    m_ContextUUID = "na";
    if (!context) return;
    switch (context->GetBattleType()) {
        case BattleContext::BattleType::Campaign: m_ContextUUID = context->AnalyticsUUID; break;
        case BattleContext::BattleType::Event:
            m_ContextUUID = context->GetAnalyticsContextUUID(BattleContext::UUIDType::GameplayEvent);
            break;
        default: break;
    }
}

// Queue blocking.

bool CarouselDirector::IsBlocking(const engine::Type& menuType) const {
    return QuorDebugOptions::SkipMenuQueue.IsSet() && !menuType.IsA(TypeOf<IBattleMenu>());
}

// Life.

void CarouselDirector::OnCreate() {
    QuorAccountSubstate::OnCreate();
    m_Providers.clear();
    m_ContextUUID = "na";
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeStart,
                                          Bind(this, &CarouselDirector::OnStateChangeStarted));
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &CarouselDirector::OnStateChangeFinished));
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::BattleComplete,
                                       Bind(this, &CarouselDirector::OnBattleComplete),
                                       BattleMessage::CompletePriority::Last);
    // Paired with the unblock in OnDestroy; the two must name the same blocker.
    MenuManager::BlockQueueing(Ref<IMenuQueueBlocker>(this));
}

void CarouselDirector::OnDestroy() {
    // Dropped first, so that no state change or battle message reaches the director while it is
    // being taken down.
    m_Subscriptions.Clear();
    MenuManager::UnblockQueueing(Ref<IMenuQueueBlocker>(this));
}
