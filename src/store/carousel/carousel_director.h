#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "account/account_substate.h"
#include "core/messaging/message_subscriptions.h"
#include "core/states/game_state_message.h"
#include "store/carousel/carousel_info.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_kinds.h"

class AccountBattleState;
namespace Harnvik::Mail {
struct BuildNotesResponse;
}

/// What the full-screen carousel menu shows: one card, and the query that gave it.
struct CarouselMenuData : IMenuData {
    CarouselMenuData(Ref<CarouselInfoContext> context, Ref<ICarouselInfo> info)
        : Context(std::move(context)), Info(std::move(info)) {}

    Ref<CarouselInfoContext> Context;
    Ref<ICarouselInfo> Info;
};

/// The carousel's record on the device: how often each card was shown, by card ID.
class CarouselStateData : public DiskDirectorData {
    QUOR_TYPE(CarouselStateData);

public:
    /// Both throw `ArgumentNullException` for a null info.
    void IncrementShownCount(const Ref<ICarouselInfo>& info);
    int32_t GetShownCount(const Ref<ICarouselInfo>& info) const;

    OrderedMap<std::string, int32_t> m_ShownCounts;
};

/// Gathers the cards of every provider, orders them, and queues one full-screen carousel menu per card when the
/// player arrives in the hub: those of `OnPostBattle` after a battle, those of `OnLogin` after any other arrival. It
/// limits nothing itself: a provider that wants a card to come back less often leaves it out of its answer. It keeps
/// how often each card was shown, for analytics.
///
/// Providers add themselves when they are made and remove themselves when they go; adding one twice does nothing.
///
/// The update notes' card waits for the server's notes, asked at each arrival in the hub until they have been tried
/// once in this run of the application; it is queued only when they hold a title or a body.
class CarouselDirector : public QuorAccountSubstate<CarouselStateData>, public IMenuQueueBlocker {
    QUOR_TYPE(CarouselDirector);

public:
    DiskDirectorType Type() const override { return DiskDirectorType::ClientOnly; }

    /// Both throw `ArgumentNullException` for a null provider.
    void AddProvider(const Ref<ICarouselInfoProvider>& provider);
    void RemoveProvider(const Ref<ICarouselInfoProvider>& provider);
    bool HasProvider(const Ref<ICarouselInfoProvider>& provider) const;

    /// The cards that the providers give for the source, in the providers' order; each walk asks them again.
    CarouselInfoSet GetCarouselSet(CarouselInfoSource source) const;

    void IncrementShownCount(const Ref<ICarouselInfo>& info);
    int32_t GetShownCount(const Ref<ICarouselInfo>& info) const;

    /// While "Skip Menu Queue" is on, every menu that is not a battle menu.
    bool IsBlocking(const engine::Type& menuType) const override;

    const std::string& ContextUUID() const { return m_ContextUUID; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnInitializeFromDisk(bool) override {}
    void OnInitializeFromServer(const LoginResponse&) override {}

    void OnStateChangeStarted(const GameStateMessage::StateChange& change);
    void OnStateChangeFinished(const GameStateMessage::StateChange& change);
    bool OnBuildNotes(const Ref<Harnvik::Mail::BuildNotesResponse>& reply);
    /// Once both the card and the reply are here.
    void TryShowBuildNotes();
    void OnBattleComplete(const AccountBattleState& battle);
    void QueueCards(CarouselInfoSource source);
    static void Enqueue(const Ref<CarouselMenuData>& data);
    /// Whether the card must wait, or is not shown at all.
    bool HoldBack(const Ref<ICarouselInfo>& info) const;

    std::vector<Ref<ICarouselInfoProvider>> m_Providers;
    std::string m_ContextUUID = "na";
    Ref<CarouselMenuData> m_BuildNotesData;
    Ref<Harnvik::Mail::BuildNotesResponse> m_BuildNotesResponse;
    /// For the whole run of the application, whichever account plays: set once the notes were tried.
    static inline bool s_BuildNotesShown = false;
    MessageSubscriptions m_Subscriptions;
};
