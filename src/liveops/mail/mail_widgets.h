#pragma once

#include <optional>
#include <vector>

#include "core/localization/timer_text.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "items/display/widget_item_list.h"
#include "liveops/breadcrumbs/breadcrumb_item.h"
#include "liveops/mail/mail_message.h"

class ItemDispenserDisplayEntryWidget;
class UberButton;

namespace engine {
class Image;
class RectTransform;
class ScrollView;
class Sprite;
class Text;
} // namespace engine

namespace Harnvik::Mail {

class WidgetItemMailBase;
class WidgetItemMailClaimable;
class WidgetItemMailReadable;

class WidgetItemMailBaseData : public IWidgetItemData {
public:
    using Handler = Delegate<void(const Ref<WidgetItemMailBase>&)>;

    Ref<MailMessage> Message;
    Handler OnSelect;
    Handler OnExpired;
};

class WidgetItemMailClaimableData : public WidgetItemMailBaseData {
public:
    Delegate<void(const Ref<WidgetItemMailClaimable>&)> OnClaim;
};

class WidgetItemMailReadableData : public WidgetItemMailBaseData {
public:
    Delegate<void(const Ref<WidgetItemMailReadable>&)> OnDelete;
};

/// One message in the inbox, or its expanded view: title, body, the time since it came, its expiry countdown and an
/// open or closed envelope. Titles and bodies come from the server, so they are shown as plain text.
class WidgetItemMailBase : public engine::Behaviour, public IWidgetItem, public IBreadcrumbItem {
    QUOR_TYPE(WidgetItemMailBase);

public:
    static constexpr const char* MAIL_TRANSPIRED_TEXT_LOC = "TXT_Mail_TranspiredTime";

    Ref<engine::SceneObject> GetAttachedObject() const override { return GetSceneObject(); }
    void Setup(const Ref<IWidgetItemData>& data) override { SetupContent(Cast<WidgetItemMailBaseData>(data)); }
    bool GetState(std::string_view stateName) const override;
    Ref<MailMessage> Message() const { return m_Data ? m_Data->Message : nullptr; }
    const Ref<WidgetItemMailBaseData>& Data() const { return m_Data; }
    void OnMailSelected();

    /// The body as shown: "&nbsp" becomes a line break.
    static std::string ContentText(const std::string& content);

protected:
    void Awake() override;
    void Update() override;
    /// False when there was nothing to show.
    bool SetupContent(const Ref<WidgetItemMailBaseData>& data);

private:
    Ref<engine::Text> m_LabelText;
    Ref<engine::Text> m_ContentText;
    Ref<engine::Text> m_TranspiredTimeText;
    Ref<engine::Text> m_ExpiryDateText;
    Ref<UberButton> m_SelectButton;
    Ref<UberButton> m_BackgroundButton;
    Ref<engine::Image> m_MailIcon;
    Ref<engine::Sprite> m_OpenMailSprite;
    Ref<engine::Sprite> m_ClosedMailSprite;

    Ref<WidgetItemMailBaseData> m_Data;
    std::optional<TimerTextHelper> m_ExpiryTimer;
    bool m_ExpiryReported = false;
};

/// A message with rewards: the dispenser's entries or the plain list, and the claim button.
class WidgetItemMailClaimable : public WidgetItemMailBase {
    QUOR_TYPE(WidgetItemMailClaimable);

public:
    void Setup(const Ref<IWidgetItemData>& data) override;
    /// The expanded view shows the selected item.
    void Setup(const WidgetItemMailClaimable& other) { Setup(other.Data()); }
    void OnMailClaim();

protected:
    void Awake() override;

private:
    void SetupRewards(const MailMessage& message);
    void SetupDispenserEntries(const MailMessage& message);
    void SetupRewardList(const MailMessage& message);

    Ref<UberButton> m_ClaimButton;
    Ref<WidgetItemList> m_RewardItemList;
    Ref<engine::SceneObject> m_RewardItemExample;
    Ref<engine::SceneObject> m_DispenserEntryList;
    Ref<ItemDispenserDisplayEntryWidget> m_DispenserEntryExample;
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_DispenserEntryWidgets;
    Ref<WidgetItemMailClaimableData> m_ClaimableData;
};

/// A message without rewards, which can be deleted.
class WidgetItemMailReadable : public WidgetItemMailBase {
    QUOR_TYPE(WidgetItemMailReadable);

public:
    void Setup(const Ref<IWidgetItemData>& data) override;
    void Setup(const WidgetItemMailReadable& other) { Setup(other.Data()); }
    void OnMailDelete();

protected:
    void Awake() override;

private:
    Ref<UberButton> m_DeleteButton;
    Ref<WidgetItemMailReadableData> m_ReadableData;
};

/// On an expanded view: each time the view shows, its body scrolls back to the top, and scrolls at all only when it is
/// taller than its area.
class ExpandableMailWidget : public engine::Behaviour {
    QUOR_TYPE(ExpandableMailWidget);

private:
    void OnEnable() override;
    /// The body has its size only once the view's layout has run.
    Routine ResetLater();

    Ref<engine::ScrollView> m_ScrollRect;
    Ref<engine::RectTransform> m_ScrollAreaViewRect;
};

} // namespace Harnvik::Mail
