#pragma once

#include "core/pools/collection_pool.h"
#include "engine/base/color.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
class VerticalLayoutGroup;
} // namespace engine

class ISpriteLoader;
class ITooltipData;

/// What a confirm dialog says and does. The texts are already localised.
class ConfirmationData : public AnalyticsMenuData {
public:
    using Action = Delegate<void()>;

    MenuAttributes& CustomAttributes() const { return *m_CustomAttributes; }
    std::string ToString() const;

    std::string LocalizedTitle;
    std::string LocalizedMessage;
    std::string LocalizedAcceptText;
    std::string LocalizedRejectText;
    std::string LocalizedCancelText;
    /// At most one of the three runs, after the dialog has started closing.
    Action OnAcceptClicked;
    Action OnRejectClicked;
    Action OnCancelClicked;
    /// Runs when the dialog has been filled.
    Action OnOpen;
    bool ShowAcceptButton = false;
    bool ShowRejectButton = false;
    bool ShowCancelButton = false;
    bool ShowMoreInfoButton = false;
    /// The panel behind the message.
    bool ShowBackground = false;
    /// Accepting leaves or destroys something, so the accept button takes the warning colours.
    bool AcceptIsDestructive = false;
    /// The name of a sprite; empty for none.
    std::string Image;
    Ref<ITooltipData> MoreInfoButtonData;

private:
    CollectionPool<MenuAttributes>::Lease m_CustomAttributes;
};

/// The record of an error dialog, whose title begins as the error prefix.
class ErrorConfirmationData : public ConfirmationData {
public:
    ErrorConfirmationData() { LocalizedTitle = "QX "; }
};

/// The general dialog: a title, a message, perhaps an image, and up to three answers.
class GenericConfirmMenu : public PopupMenuT<ConfirmationData>,
                           public IQueueableMenu,
                           public IAnalyticsGameMenu,
                           public ICustomAnalytics {
    QUOR_TYPE(GenericConfirmMenu);

public:
    void OnAcceptButtonClicked();
    void OnRejectButtonClicked();
    void OnCancelButtonClicked();
    void OnMoreInfoButtonClicked();

    bool CloseOnBackgroundClicked() const override { return true; }
    void OnDequeued() override {}

    std::string ID() const override { return m_ID; }
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_ActionDone; }
    MenuAttributes* CustomAttributes() override;

protected:
    void OnInitialize() override;
    void OnOpen(const Ref<ConfirmationData>& menuData) override;
    void OnCloseOnEscapeButton() override;

private:
    void ShowImage(const std::string& name);
    /// Warns when the record does not show that button.
    bool CheckShown(bool ConfirmationData::* flag, std::string_view button) const;
    void Answer(std::string_view action, ConfirmationData::Action callback);
    void StyleAcceptButton(bool warning);

    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_MessageText;
    Ref<engine::SceneObject> m_AcceptButtonContainer;
    Ref<engine::Button> m_AcceptButton;
    Ref<engine::Text> m_AcceptText;
    Ref<engine::SceneObject> m_RejectButtonContainer;
    Ref<engine::Button> m_RejectButton;
    Ref<engine::Text> m_RejectText;
    Ref<engine::SceneObject> m_CancelButtonContainer;
    Ref<engine::Button> m_CancelButton;
    Ref<engine::Text> m_CancelText;
    Ref<engine::Button> m_MoreInfoButton;
    Ref<engine::SceneObject> m_InnerBackground;
    Ref<engine::VerticalLayoutGroup> m_LayoutGroup;
    /// What the accept button wears when accepting is destructive.
    Ref<engine::Sprite> m_AcceptWarningSprite;
    engine::Color m_AcceptWarningTextColor = engine::Color::White;

    Ref<ISpriteLoader> m_SpriteLoader;
    Ref<engine::Image> m_AcceptImage;
    Ref<engine::Sprite> m_AcceptSprite;
    engine::Color m_AcceptTextColor;
    std::string m_ID;
    std::string m_UUID;
    std::string m_ActionDone;
};
