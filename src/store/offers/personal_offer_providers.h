#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/date_time.h"
#include "store/offers/quor_account_store.h"

class IOfferChain;
class IOfferCycle;
class IOfferCycleDB;
class IPersonalOfferAccountState;
class IRequirementChecker;
class PersonalOfferData;

// The rules that decide which personal offers are due. They keep nothing of their own: all they remember is written
// into the account state they are given.

/// The base of the three rules.
class PersonalOfferProvider : public virtual Object {
public:
    using Logger = std::function<void(const std::string&)>;

    /// Throws `ArgumentNullException` naming "state" or "store" for a missing one.
    PersonalOfferProvider(Ref<IPersonalOfferAccountState> state, Ref<IQuorStore> store, Logger logger = {});

    /// The offers that the hub's carousel button shows, and those shown at login or after a battle.
    virtual std::vector<Ref<PersonalOfferData>> GetPopupOffers() = 0;
    virtual std::vector<Ref<PersonalOfferData>> GetFullscreenOffers() = 0;

    bool IsOfferAvailable(const PersonalOfferData& offer) const;
    /// Every row of the offer table that can be bought, in table order.
    std::vector<Ref<PersonalOfferData>> GetAvailableOffers() const;
    /// Never closed, closed in this very second, or longer ago than "PersonalOfferShowFrequency".
    bool EnoughTimeHasElapsedSinceLastShow(const PersonalOfferData& offer) const;
    /// Shown for less than its duration; one never shown is in progress while its duration is positive.
    bool IsOfferInprogress(const PersonalOfferData& offer) const;
    bool IsOfferDisplayDurationOver(const PersonalOfferData& offer, TimeSpan extra) const;
    void Log(const std::string& text) const;

protected:
    std::vector<Ref<PersonalOfferData>> ShownLongEnoughAgo(std::vector<Ref<PersonalOfferData>> offers) const;

    Ref<IPersonalOfferAccountState> m_State;
    Ref<IQuorStore> m_Store;
    Logger m_Logger;
};

/// A `Normal` offer runs once, for its display duration from its first showing.
class NormalPersonalOfferProvider : public PersonalOfferProvider {
public:
    using PersonalOfferProvider::PersonalOfferProvider;

    std::vector<Ref<PersonalOfferData>> GetOffers() const;
    std::vector<Ref<PersonalOfferData>> GetPopupOffers() override { return GetOffers(); }
    std::vector<Ref<PersonalOfferData>> GetFullscreenOffers() override { return ShownLongEnoughAgo(GetOffers()); }
};

/// A `OneOff` offer is shown a single time, full-screen, unless the development override brings it back.
class OneOffPersonalOfferProvider : public PersonalOfferProvider {
public:
    OneOffPersonalOfferProvider(Ref<IPersonalOfferAccountState> state, Ref<IQuorStore> store,
                                std::function<bool()> debugOverride = {});

    std::vector<Ref<PersonalOfferData>> GetOffers() const;
    std::vector<Ref<PersonalOfferData>> GetPopupOffers() override { return {}; }
    std::vector<Ref<PersonalOfferData>> GetFullscreenOffers() override { return GetOffers(); }
    bool CanOverrideDebug() const { return m_DebugOverride && m_DebugOverride(); }

private:
    std::function<bool()> m_DebugOverride;
};

/// A cycle's state, for the development page.
struct OfferCycleNodeState {
    bool IsAvailable = false;
    float Completion = 0;
    float DelayCompletion = 0;
    Ref<PersonalOfferData> Data;
    std::string Name;
    TimeSpan TimeTillCompletion;
    TimeSpan TimeTillDelayCompletion;
};

struct OfferCycleState {
    Ref<IOfferCycle> Data;
    int32_t CompletionCount = 0;
    bool IsRequirementMet = false;
    std::vector<OfferCycleNodeState> Nodes;
};

/// Cycles run their chains node by node, with pauses between the nodes, a number of times or without end, until a
/// stop requirement is met. Walking the offers completes cycles and clears their records in the state.
class CyclicPersonalOfferProvider : public PersonalOfferProvider {
public:
    CyclicPersonalOfferProvider(Ref<IPersonalOfferAccountState> state, Ref<IQuorStore> store,
                                Ref<IRequirementChecker> requirementChecker, Ref<IOfferCycleDB> offerCycleDB,
                                Logger logger);

    /// At most one offer per cycle: the current node of its chain.
    std::vector<Ref<PersonalOfferData>> GetOffers();
    std::vector<Ref<PersonalOfferData>> GetPopupOffers() override { return GetOffers(); }
    std::vector<Ref<PersonalOfferData>> GetFullscreenOffers() override { return ShownLongEnoughAgo(GetOffers()); }

    std::vector<Ref<IOfferCycle>> GetCycles() const;
    OfferCycleState GetCycleState(const Ref<IOfferCycle>& cycle) const;
    std::vector<OfferCycleNodeState> GetNodes(const Ref<IOfferCycle>& cycle) const;

    Ref<PersonalOfferData> IterateCycle(const IOfferCycle& cycle);
    bool IsCycleComplete(const IOfferChain& chain) const;
    void MarkCycleCompletion(const IOfferCycle& cycle);
    bool HasCycledEnough(const IOfferCycle& cycle) const;
    Ref<PersonalOfferData> IterateChain(const IOfferChain& chain) const;
    TimeSpan GetTimeTillDelayCompletion(const PersonalOfferData& previous, TimeSpan delay) const;
    TimeSpan GetTimeTillCompletion(const PersonalOfferData& offer) const;
    float GetDelayCompletion(const PersonalOfferData& previous, TimeSpan delay) const;
    float GetCompletion(const PersonalOfferData& offer) const;
    std::string GetOfferName(const PersonalOfferData& offer) const;

private:
    Ref<IRequirementChecker> m_RequirementChecker;
    Ref<IOfferCycleDB> m_OfferCycleDB;
};
