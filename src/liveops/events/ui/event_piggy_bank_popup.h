#pragma once

#include <string>

#include "liveops/events/ui/event_base_menu.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_interfaces.h"

namespace engine {
class Image;
class Slider;
class Text;
} // namespace engine

class CostButton;
class EventComponentPiggyBankController;
class EventComponentPiggyBankData;
class EventVisDataWidget;
class TooltipMenuData;
class UberButton;
struct StorePurchaseResult;

/// The chest of a piggy-bank event: how full it is, and the product that buys what it holds. The server pays the chest
/// out and ends the event inside the purchase; the popup plays the payout that the purchase's reply carried, and
/// closes when it is shown.
class EventPiggyBankPopup : public EventBaseMenu, public IAnalyticsGameMenu {
    QUOR_TYPE(EventPiggyBankPopup);

public:
    static constexpr const char* ACTION_ACCEPT = "accept";
    static constexpr const char* ACTION_REJECT = "reject";

    std::string ID() const override { return "piggy_bank"; }
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_ActionDone; }

    int32_t InvestedCurrency() const { return m_InvestedCurrency; }
    /// Which chest the fill shows: 0 light, 1 medium, 2 full.
    static int32_t ChestLevel(int32_t invested, int32_t capacity, float fillPercentage);

    void CheckState();
    void PlayProgressBarAnimation(float seconds);
    void OnPurchaseButtonClicked();
    void OnIAPPurchaseSuccess(const Ref<StorePurchaseResult>& result);
    void OnCurrencyButton();
    void OnEventCurrencyButton();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

protected:
    void Awake() override;
    void OnOpenInternal() override;

private:
    void OnPurchaseComplete(const Ref<StorePurchaseResult>& result);
    void OpenCurrencyTooltip(const Ref<UberButton>& button, const std::string& itemID, bool eventCurrency);

    Ref<engine::Text> m_ProgressText;
    Ref<engine::Text> m_FootNoteText;
    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_GemsText;
    Ref<engine::SceneObject> m_FullIndicator;
    Ref<engine::Image> m_ExchangeCurrencyLoader;
    Ref<engine::Image> m_ChestImageLoader;
    Ref<CostButton> m_PurchaseButton;
    Ref<UberButton> m_CurrencyButton;
    Ref<UberButton> m_EventCurrencyButton;
    Ref<engine::Slider> m_ProgressBar;
    Ref<EventVisDataWidget> m_VisDataWidget;
    Ref<RizevController> m_DefaultPiggyBankController = New<RizevController>();
    Ref<RizevController> m_FilledPiggyBankController = New<RizevController>();
    Ref<RizevController> m_FullPiggyBankController = New<RizevController>();
    Ref<EventComponentPiggyBankController> m_Controller;
    Ref<EventComponentPiggyBankData> m_Data;
    int32_t m_InvestedCurrency = 0;
    Ref<TooltipMenuData> m_TooltipMenuData;
    Ref<RizevController> m_AnimateProgressBarController = New<RizevController>();
    std::string m_UUID;
    std::string m_ActionDone = ACTION_REJECT;
};
