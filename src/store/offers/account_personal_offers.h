#pragma once

#include <string>
#include <vector>

#include "account/account_substate.h"
#include "core/messaging/message_subscriptions.h"
#include "store/carousel/carousel_info.h"
#include "store/offers/personal_offer_account_state.h"

class PersonalOffer;
class PersonalOfferData;
class PersonalOfferProvider;

/// The player's personal offers: asks the three rules which are due when the carousel gathers its cards, and keeps
/// when each offer was first shown and last closed. It stays on the device.
///
/// An offer counts as first shown when a set of cards that holds it is built, not when its page is seen; such stamps
/// are written with the next close of a personal offer, which forces a write.
class AccountPersonalOffers : public QuorAccountSubstate<PersonalOfferAccountState>, public ICarouselInfoProvider {
    QUOR_TYPE(AccountPersonalOffers);

public:
    DiskDirectorType Type() const override { return DiskDirectorType::ClientOnly; }
    int InitializationPriority() const override { return InitPriority::PersonalOffers; }

    /// None until the store has been refreshed.
    std::vector<Ref<ICarouselInfo>> GetInfo(const Ref<CarouselInfoContext>& context) override;
    std::vector<Ref<PersonalOffer>> CreateOffers(const Ref<CarouselInfoContext>& context);

    /// The registered rule of that type, or none.
    template <class T>
    Ref<T> GetPolicy() const {
        for (const Ref<PersonalOfferProvider>& policy : m_Policies) {
            if (const auto typed = Cast<T>(policy)) return typed;
        }
        return nullptr;
    }

    /// A development aid. Throws `OutOfRangeException` below 1.
    int32_t TimeScale() const { return m_State->TimeScale; }
    void SetTimeScale(int32_t value);

    const Ref<PersonalOfferAccountState>& State() const { return m_State; }
    void Log(const std::string& text) const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnInitializeFromDisk(bool) override { SetupPolicies(); }
    void OnInitializeFromServer(const LoginResponse&) override { SetupPolicies(); }

    void SetupPolicies();
    using Selector = std::vector<Ref<PersonalOfferData>> (*)(PersonalOfferProvider& provider);
    /// The popup's offers for the carousel button, the full-screen ones at login and after a battle.
    static Selector GetSelector(const CarouselInfoContext& context);
    static std::vector<Ref<PersonalOfferData>> GetFullscreenOffers(PersonalOfferProvider& provider);
    static std::vector<Ref<PersonalOfferData>> GetPopupOffers(PersonalOfferProvider& provider);
    Ref<PersonalOffer> ConvertOffer(const Ref<PersonalOfferData>& offer, const Ref<CarouselInfoContext>& context);
    void OnCarouselItemClosed(const CarouselMessage::Data& data);

    /// Normal, cyclic and one-off, in this order: the order of the offers before the carousel sorts them.
    std::vector<Ref<PersonalOfferProvider>> m_Policies;
    MessageSubscriptions m_Subscriptions;
};
