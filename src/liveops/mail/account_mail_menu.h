#pragma once

#include "liveops/mail/mail_widgets.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_kinds.h"

class IRewardSequenceModelData;

namespace Harnvik::Mail {

class AccountMails;

/// The inbox: one item for each message that is still valid, claimable or readable. Selecting one marks it read and
/// opens its expanded view, where it is claimed or deleted; a claim plays the rewards that the server granted.
class AccountMailMenu : public FullscreenMenuT<NullMenuData>, public IQueueableMenu {
    QUOR_TYPE(AccountMailMenu);

public:
    /// The queue may open it too, as a news page's go-to button does.
    void OnDequeued() override {}
    void ForceResetUILayout();
    void CloseClicked() override;

    void OnMailWidgetSelected(const Ref<WidgetItemMailBase>& widget);
    void OnMailWidgetClaimClicked(const Ref<WidgetItemMailClaimable>& widget);
    void OnMailWidgetDeleteClicked(const Ref<WidgetItemMailReadable>& widget);
    void OnMailMessageExpired(const Ref<WidgetItemMailBase>& widget);

protected:
    void Awake() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    void OnOpen(const Ref<NullMenuData>& data) override;
    void OnCloseOnEscapeButton() override;

private:
    void RefreshInbox();
    bool IsExpandedViewActive() const;
    void CloseExpandedView();
    void HideExpandedViews();
    void RemoveLastSelected();
    void UpdateEmpty();
    void Grant(const MailClaimResponse& response, const Ref<IResourceAnalyticsContext>& source,
               const Ref<IRewardSequenceModelData>& model) const;
    void ApplyClaim(const MailMessage& message, const MailClaimResponse& response) const;

    Routine Select(Ref<WidgetItemMailBase> widget);
    Routine Claim(Ref<WidgetItemMailClaimable> widget);
    Routine Delete(Ref<WidgetItemMailReadable> widget);

    Ref<WidgetItemMailClaimable> m_ExpandedMailClaimableWidget;
    Ref<WidgetItemMailReadable> m_ExpandedMailReadableWidget;
    Ref<RizevController> m_ExpandedMailWidgetSelected = New<RizevController>();
    Ref<RizevController> m_ExpandedMailWidgetDeselected = New<RizevController>();
    Ref<WidgetItemList> m_widgetItemList;
    Ref<engine::SceneObject> m_ItemMailClaimableExample;
    Ref<engine::SceneObject> m_ItemMailReadableExample;
    Ref<engine::SceneObject> m_MailEmpty;
    Ref<WidgetItemMailBase> m_LastSelectedWidget;
    Ref<AccountMails> _accountMails;
    /// The list's rectangle, laid out again with the list.
    Ref<engine::RectTransform> m_WidgetListRectTransform;
};

} // namespace Harnvik::Mail
