/*
 * Declares the trade popup and the record it opens with. The caller fills in the record, opens the
 * menu with it and learns the outcome through the record's callback. The popup's overrides expose
 * its identifiers, its language and the player's last action to code that knows it only by its
 * interfaces.
 */
#pragma once

#include "items/exchange/exchange_item_data.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class ItemExchangeResult;
class TooltipButtonBase;

/// The record of a trade of a held amount of one item into another.
class ExchangeTradeItemPopUpData : public AnalyticsMenuData {
    QUOR_TYPE(ExchangeTradeItemPopUpData);

public:
    using Result = Delegate<void(bool)>;

    ExchangeTradeItemPopUpData() = default;
    ExchangeTradeItemPopUpData(Ref<ExchangeItemData> exchangeItem, int32_t inItemAmount,
                               Ref<IResourceAnalyticsContext> overrideContext, Result resultCallback,
                               std::string overrideSubContext);

    Ref<IResourceAnalyticsContext> OverrideContext;
    // Gets true after a completed trade and false from the failure path. Rejecting the trade does
    // not call it.
    Result ResultCallback;
    std::string OverrideSubContext;
    // Must be set by the time the popup opens, because OnOpen reads both items through it.
    Ref<ExchangeItemData> ExchangeItem;
    int32_t InItemAmount = 0;
    // Fixed when the record is constructed: a later change to InItemAmount does not update it.
    int32_t OutItemAmount = 0;
};

/// Asks before a trade, makes it through the server, and shows what it gave.
class ExchangeTradeItemPopup : public PopupMenuT<ExchangeTradeItemPopUpData>, public IAnalyticsGameMenu {
    QUOR_TYPE(ExchangeTradeItemPopup);

public:
    static constexpr const char* ErrorTitleLoc = "Menu_ExchangeTrades_Error_Title";
    static constexpr const char* ErrorDescriptionLoc = "Menu_ExchangesTrades_Error_Description";
    static constexpr const char* ErrorOkLoc = "Menu_Okay";
    static constexpr const char* CantConvertTooltipLoc = "ExchangeTradesCantConvertTooltip";
    static constexpr const char* ActionDoneAccept = "accept";
    static constexpr const char* ActionDoneReject = "reject";

    bool CloseOnBackgroundClicked() const override { return true; }
    std::string ID() const override { return "OutfitExchange"; }
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_ActionDone; }
    void SetAction(std::string action) { m_ActionDone = std::move(action); }

    bool IsProcessing() const { return m_IsProcessing; }
    /// Runs the error handling at once.
    void ForceFail();

private:
    void Awake() override;
    void OnOpen(const Ref<ExchangeTradeItemPopUpData>& data) override;
    bool HasEnough() const;
    void OnAvailableExchangeClicked();
    void OnNotAvailableExchangeClicked();
    void OnRejectClicked();
    void OnExchanged(const Ref<ItemExchangeResult>& result);
    void OnFailed();

    Ref<UberButton> m_AcceptButton;
    Ref<UberButton> m_RejectButton;
    Ref<engine::Text> m_ItemExchangeDescription;
    Ref<engine::Image> m_ExchangeItemInIcon;
    Ref<engine::Image> m_ExchangeItemOutIcon;
    Ref<engine::Text> m_InItemAmount;
    Ref<engine::Text> m_OutItemAmount;
    Ref<TooltipButtonBase> m_InItemTooltip;
    Ref<TooltipButtonBase> m_OutItemTooltip;

    // The label's text as Awake found it, before any item names were put in.
    std::string m_InitialDescriptionString;
    // True from the accepted press until the reply, whether that is a success or an error.
    bool m_IsProcessing = false;
    std::string m_UUID;
    // Emptied at each opening and filled by a reject or a completed trade. After a failure it
    // stays empty unless SetAction is called.
    std::string m_ActionDone;
};
