/*
 * Declares the rating popup and its record. The popup answers the analytics interfaces from that
 * record, so ID, UUID and CustomAttributes need MenuData to be set, while the outcome comes from
 * the popup itself.
 */
#pragma once

#include "ui/menus/menu_kinds.h"

namespace engine {
class Text;
}
class RateAppManager;

/// The record of the rating popup.
class RateMyAppData : public AnalyticsMenuData {
    QUOR_TYPE(RateMyAppData);

public:
    // The popup hands out a pointer to this member, so it is valid only as long as the record
    // lives.
    MenuAttributes CustomAttributes;
};

/// The game's own invitation to rate it, which only a deep link opens. It gives way to any other menu.
class RateMyAppPopup : public PopupMenuT<RateMyAppData>,
                       public IQueueableMenu,
                       public IAnalyticsGameMenu,
                       public ICustomAnalytics {
    QUOR_TYPE(RateMyAppPopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    // Nothing is left to do here, since OnOpen does the whole setup.
    void OnDequeued() override {}
    std::string ID() const override { return AnalyticsID(MenuData()->PopupType); }
    std::string UUID() const override { return MenuData()->GUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_ActionDone; }
    MenuAttributes* CustomAttributes() override { return &MenuData()->CustomAttributes; }

private:
    void Awake() override;
    void OnOpen(const Ref<RateMyAppData>& menuData) override;
    void OnClosed() override;
    void OnRefocused() override;
    void OnDefocused() override { GiveWay("OnDefocused"); }
    void OnBackgrounded() override { GiveWay("OnBackgrounded"); }
    void GiveWay(std::string_view cause);
    void OnAcceptPressed();

    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_MessageText;
    Ref<UberButton> m_AcceptButton;
    // Filled by OnOpen, which closes the popup when there is no manager.
    Ref<RateAppManager> m_RateAppManager;
    // Either "cancel" or "accept"; analytics reads the same value through ActionDone.
    std::string m_ActionDone = "cancel";
};
