#pragma once

#include <string>
#include <vector>

#include "core/pools/collection_pool.h"
#include "ui/menus/menu_kinds.h"

class AdButtonToggleWidget;
class DailyLoginMenu;
class ItemDispenserDisplayEntryWidget;
class UberButton;

/// What the ad offer after a calendar claim shows: the day's dispenser.
class DailyLoginAdPopupData : public AnalyticsMenuData {
public:
    explicit DailyLoginAdPopupData(std::string dispenserID = {});

    MenuAttributes& CustomAttributes() const { return *m_CustomAttributes; }

    std::string DispenserID;

private:
    CollectionPool<MenuAttributes>::Lease m_CustomAttributes;
};

/// Offers the day just claimed once more for watching an ad; what the ad claim grants is the server's to decide.
class DailyLoginAdPopup : public PopupMenuT<DailyLoginAdPopupData>, public IAnalyticsGameMenu, public ICustomAnalytics {
    QUOR_TYPE(DailyLoginAdPopup);

public:
    /// The calendar's tab, which takes the ad claim's reply.
    void SetDailyLoginMenu(const Ref<DailyLoginMenu>& menu) { m_DailyLoginMenu = menu; }

    std::string ID() const override { return m_ID; }
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_ActionDone; }
    MenuAttributes* CustomAttributes() override;
    bool CloseOnBackgroundClicked() const override { return false; }

protected:
    void Awake() override;
    void OnOpen(const Ref<DailyLoginAdPopupData>& data) override;
    void OnClosed() override;

private:
    void ShowRewards(const std::string& dispenserID);
    void OnAdClicked();
    void OnDeclined();
    void OnAdWatched();
    void OnAdFailed();
    Routine CloseThenClaim(bool claim);

    Ref<engine::Transform> m_RewardPanel;
    Ref<ItemDispenserDisplayEntryWidget> m_RewardWidgetTemplate;
    Ref<AdButtonToggleWidget> m_AdButtons;
    Ref<UberButton> m_DeclineButton;
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_RewardWidgets;
    Ref<DailyLoginMenu> m_DailyLoginMenu;
    std::string m_ID;
    std::string m_UUID;
    std::string m_ActionDone;
    bool m_AdViewPending = false;
};
