#pragma once

#include "account/credits/credits_data.h"
#include "ui/menus/menu_kinds.h"

class CreditItemWidget;
class CreditMemberItemWiget;
class ScrollRectAutoScrollVerticalBehavior;

/// The studios to credit, as the table had them when the record was made.
class InGameCreditsData : public IMenuData {
public:
    CreditsStudioDB::Collections CreditsStudioDataCollections = CreditsStudioDB::GetCollections();
};

/// Rolls the list of those who made the game, by studio and group. A studio or a group is shown only once.
class InGameCreditsPopup : public PopupMenuT<InGameCreditsData> {
    QUOR_TYPE(InGameCreditsPopup);

public:
    static void OpenItSelf();

    /// Also stops the scrolling.
    bool CloseOnBackgroundClicked() const override;
    void ResetScroll();

private:
    static std::string GetFirstStudioLocFromCollection(const CreditsStudioDB::Collection& studio);
    static std::string GetFirstGroupLocFromCollection(const CreditsGroupDB::Collection& group);
    static std::string GetMemberString(const CreditsMemberData& member) { return member.MemberName(); }
    static std::string GetMemberJobString(const CreditsMemberData& member);

    void Awake() override;
    void OnOpen(const Ref<InGameCreditsData>& menuData) override;
    void OnClosed() override { ResetScroll(); }

    void AddStudio(const CreditsStudioDB::Collection& studio, std::vector<std::string>& groupsSeen);
    void AddGroup(const CreditsGroupDB::Collection& group);
    void CleanUpCreditItemWidgets();
    Ref<CreditItemWidget> CreateCreditItemWidget(const Ref<CreditItemWidget>& example, std::string text);
    void CreateMemberCreditItemWidget(const Ref<CreditMemberItemWiget>& example, std::string name, std::string job);

    Ref<ScrollRectAutoScrollVerticalBehavior> m_AutoScrollVerticalBehavior;
    Ref<CreditItemWidget> m_CreditStudioItemWidgetExample;
    Ref<CreditItemWidget> m_CreditGroupItemWidgetExample;
    Ref<CreditMemberItemWiget> m_CreditMemberItemWidgetExample;
    Ref<CreditItemWidget> m_CreditSpaceItemExample;
    Ref<engine::Transform> m_LegalRequirementText;
    Ref<engine::Transform> m_CreditsContainer;
    std::vector<Ref<CreditItemWidget>> m_CreditItemWidgets;
};
