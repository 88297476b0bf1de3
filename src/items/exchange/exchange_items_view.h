#pragma once

#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "items/exchange/exchange_item_data.h"

namespace engine {
class Image;
}

class IExchangeAnalyticsContextProvider;
class IInventoryQuery;
class UberButton;

/// What the trade view shows: a row, and how many of its in item a trade takes.
struct ExchangeItemsContext {
    /// Throws `ArgumentNullException` without a row.
    ExchangeItemsContext(Ref<ExchangeItemData> exchangeData, int32_t amount);

    Ref<ExchangeItemData> ExchangeData;
    int32_t Amount = 0;
};

/// The screen side of a standing trade control.
class IExchangeItemsView : public virtual Object {
public:
    virtual void SubscribeConvertClicked(const Delegate<void()>& listener) = 0;
    virtual void UnsubscribeConvertClicked(const Delegate<void()>& listener) = 0;
    virtual void UpdateView(const std::optional<ExchangeItemsContext>& context) = 0;
    virtual void EnableInteraction() = 0;
    virtual void DisableInteraction() = 0;
};

/// A convert button between the icons of the two items.
class ExchangeItemsView : public engine::Behaviour, public IExchangeItemsView {
    QUOR_TYPE(ExchangeItemsView);

public:
    void SubscribeConvertClicked(const Delegate<void()>& listener) override { ConvertClicked += listener; }
    void UnsubscribeConvertClicked(const Delegate<void()>& listener) override { ConvertClicked -= listener; }
    void UpdateView(const std::optional<ExchangeItemsContext>& context) override;
    void EnableInteraction() override;
    void DisableInteraction() override;

    Event<> ConvertClicked;

private:
    void Init();
    void OnPressedActiveButton();
    void OnPressedInactiveButton();

    Ref<UberButton> m_ConvertButton;
    Ref<engine::Image> m_InItemIcon;
    Ref<engine::Image> m_OutItemIcon;
    std::string m_DisabledButtonToolTipKey;
    std::optional<ExchangeItemsContext> m_Data;
    bool m_Init = false;
};

/// Keeps a trade view in step with the inventory, and opens the trade popup from it.
class ExchangeItemsPresenter : public engine::Behaviour {
    QUOR_TYPE(ExchangeItemsPresenter);

public:
    void SetConversion(const std::optional<ExchangeItemsContext>& context);

private:
    void Awake() override { Initialize(); }
    void Initialize();
    void UpdateInteraction();
    void OnConvertClicked();
    void OnExchanged(bool success);

    Ref<IExchangeItemsView> m_View;
    std::optional<ExchangeItemsContext> m_Context;
    Ref<IInventoryQuery> m_Query;
    Ref<IExchangeAnalyticsContextProvider> m_Analytics;
    bool m_Initialized = false;
};
