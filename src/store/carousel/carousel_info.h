#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/messaging/messaging.h"
#include "engine/base/delegate.h"
#include "ui/widgets/focusable.h"

namespace engine {
class RectTransform;
class SceneObject;
} // namespace engine

class CarouselTabData;

// The carousel's contract: features that make cards (providers) answer a query with infos, one per card; the
// carousel's menus make a widget for each info from its template and follow what the widget reports.

/// What asked for cards: an arrival in the hub, the hub's carousel button, or a return from a battle.
enum class CarouselInfoSource { OnLogin = 0, OnButtonClick = 1, OnPostBattle = 2 };

/// What the player did with a card.
enum class CarouselAction { na = 0, accept = 1, reject = 2, swipe = 3 };

/// One query for cards. The UUID is the analytics context of the query, "na" when there is none.
class CarouselInfoContext : public virtual Object {
    QUOR_TYPE(CarouselInfoContext);

public:
    CarouselInfoContext() = default;
    CarouselInfoContext(CarouselInfoSource source, std::string uuid) : m_Source(source), m_UUID(std::move(uuid)) {}

    CarouselInfoSource Source() const { return m_Source; }
    const std::string& UUID() const { return m_UUID; }

private:
    CarouselInfoSource m_Source = CarouselInfoSource::OnLogin;
    std::string m_UUID = "na";
};

/// One card.
class ICarouselInfo : public virtual Object {
public:
    /// The popup's tab that lists the card.
    virtual Ref<CarouselTabData> CarouselTab() const = 0;
    /// The key of its shown count. A reference, as a table row's ID is.
    virtual const std::string& ID() const = 0;
    /// "personal_offers", "event_offers" or "news".
    virtual std::string ProviderName() const = 0;
    /// The card's template in the content bundles.
    virtual std::string PrefabName() const = 0;
    /// Higher comes first.
    virtual int32_t GlobalDisplayPriority() const = 0;
    virtual std::string TargetID() const = 0;
    /// The last of the three ordering keys; higher comes first.
    virtual int32_t SecondsRemainingTieBreakerDisplayPriority() const = 0;
    virtual float GetSecondsRemaining() const = 0;
    virtual bool CanShowInCarouselPopup() const = 0;
};

/// A feature that makes cards. It decides by the context's source which it offers, and never answers null.
class ICarouselInfoProvider : public virtual Object {
public:
    virtual std::vector<Ref<ICarouselInfo>> GetInfo(const Ref<CarouselInfoContext>& context) = 0;
};

/// The cards of one query. Walking it asks the providers again, so two walks may differ.
class CarouselInfoSet {
public:
    using Gather = std::function<std::vector<Ref<ICarouselInfo>>()>;

    CarouselInfoSet() = default;
    explicit CarouselInfoSet(Gather gather) : m_Carousels(std::move(gather)) {}

    static const CarouselInfoSet Empty;

    /// In display order: global priority, then the time left, then the tie-breaker, each highest first; infos equal
    /// on all three keep the order in which they were gathered.
    std::vector<Ref<ICarouselInfo>> GetInfo() const;
    /// Whether any info may show in the popup.
    bool HasInfo() const;
    /// In the providers' order.
    std::vector<Ref<ICarouselInfo>> Unsorted() const {
        return m_Carousels ? m_Carousels() : std::vector<Ref<ICarouselInfo>>{};
    }

private:
    Gather m_Carousels;
};

class ICarouselWidget;

/// What a card widget reports when it is pressed.
struct CarouselWidgetCallToActionInfo {
    enum class CallToActionResponse { None = 0, CloseWindow = 1, Rebuild = 2 };

    Ref<ICarouselWidget> Widget;
    CallToActionResponse Response = CallToActionResponse::None;
    /// Empty unless given, for instance the purchase's context UUID after a purchase from the card.
    std::string OverrideAnalyticsItemUUID;
};

/// A menu that shows cards; its centre is what the cards scale themselves by.
class ICarouselMenu : public virtual Object {
public:
    virtual Ref<engine::RectTransform> CenterTarget() const = 0;
};

namespace CarouselPopupDelegates {
using CallToActionDelegate = Delegate<void(const CarouselWidgetCallToActionInfo&)>;
}

/// What a card widget is given.
struct CarouselWidgetInfo {
    /// Throws `ArgumentNullException` for a null info.
    CarouselWidgetInfo(Ref<ICarouselMenu> parentMenu, Ref<CarouselInfoContext> context, Ref<ICarouselInfo> info,
                       CarouselPopupDelegates::CallToActionDelegate onCallToActionButtonClicked);

    Ref<ICarouselMenu> ParentMenu;
    Ref<CarouselInfoContext> Context;
    Ref<ICarouselInfo> Info;
    CarouselPopupDelegates::CallToActionDelegate OnCallToActionButtonClicked;
};

/// A card's widget. It records what the player did with it before it calls back.
class ICarouselWidget : public IFocusable {
public:
    virtual Ref<engine::SceneObject> GetSceneObject() const = 0;
    virtual Ref<engine::RectTransform> GetRectTransform() const = 0;
    virtual Ref<ICarouselInfo> Info() const = 0;
    virtual CarouselAction Action() const = 0;
    virtual int32_t PurchaseCount() const = 0;
    virtual void Setup(const CarouselWidgetInfo& info) = 0;
};

/// Makes the widget of an info.
class ICarouselWidgetFactory : public virtual Object {
public:
    virtual Ref<ICarouselWidget> Create(const Ref<ICarouselInfo>& info) = 0;
};

/// The widget, or none when it cannot be made; that is logged as an error naming the card, and the card is left out.
Ref<ICarouselWidget> TryCreateCarouselWidget(ICarouselWidgetFactory& factory, const Ref<ICarouselInfo>& info);

/// Makes the widget from the template that the info names.
class CarouselWidgetFactory : public ICarouselWidgetFactory {
public:
    /// Throws a not-found error "found no prefab with name: " for a missing template.
    Ref<ICarouselWidget> Create(const Ref<ICarouselInfo>& info) override;
};

/// What the carousel tells the rest of the game.
struct CarouselMessage : Messaging<CarouselMessage> {
    enum class Type { OnItemClosed = 0 };

    /// A card left the screen. `Duration` is the whole seconds it was shown, on the corrected clock.
    struct Data : IMessageData {
        Ref<ICarouselInfo> Info;
        Ref<CarouselInfoContext> Context;
        float Duration = 0;
        CarouselAction Action = CarouselAction::na;
        int32_t PurchaseCount = 0;
        std::string OverrideAnalyticsItemUUID;
    };
};
