/*
 * Shows a dialog with up to three answers and a button for more information, all filled from one
 * ConfirmationData record. OnInitialize binds the buttons and remembers the normal look of the
 * accept button, which OnOpen needs when it dresses the dialog for a record. A press on an answer
 * passes CheckShown and ends in Answer, which notes the action, closes the menu and runs the
 * record's callback. Widgets are tested for null, so a layout may leave some out.
 */
#include "ui/popups/generic_confirm_menu.h"

#include "core/localization/loc_util.h"
#include "engine/base/log.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/layout/layout_group.h"
#include "ui/tooltips/tooltip_overlay_menu.h"
#include "ui/widgets/sprite_loader.h"

QUOR_REGISTER(GenericConfirmMenu) {
    QUOR_FIELDS(m_TitleText, m_MessageText, m_AcceptButtonContainer, m_AcceptButton, m_AcceptText,
                m_RejectButtonContainer, m_RejectButton, m_RejectText, m_CancelButtonContainer, m_CancelButton,
                m_CancelText, m_MoreInfoButton, m_InnerBackground, m_LayoutGroup, m_AcceptWarningSprite,
                m_AcceptWarningTextColor);
}

namespace {

void SetUpperCase(const Ref<engine::Text>& label, std::string_view text) {
    if (label) label->SetText(engine::Localizer::ChangeCase(text, TextCase::Upper));
}

void SetShown(const Ref<engine::SceneObject>& element, bool shown) {
    if (element) element->SetActive(shown);
}

} // namespace

std::string ConfirmationData::ToString() const {
    return Concat("Title: ", LocalizedTitle, ", Message: ", LocalizedMessage, "\n") +
           Format("ShowAccept: {0}, AcceptText: {1}\n", ShowAcceptButton, LocalizedAcceptText) +
           Format("ShowReject: {0}, RejectText: {1}\n", ShowRejectButton, LocalizedRejectText) +
           Format("Show Cancel: {0}, CancelText: {1}\n", ShowCancelButton, LocalizedCancelText);
}

void GenericConfirmMenu::OnAcceptButtonClicked() {
    // CheckShown has to come first, as it also makes sure that there is a record to take the
    // callback from.
    if (CheckShown(&ConfirmationData::ShowAcceptButton, "Accept")) Answer("accept", MenuData()->OnAcceptClicked);
}

void GenericConfirmMenu::OnRejectButtonClicked() {
    if (CheckShown(&ConfirmationData::ShowRejectButton, "Reject")) Answer("reject", MenuData()->OnRejectClicked);
}

void GenericConfirmMenu::OnCancelButtonClicked() {
    if (CheckShown(&ConfirmationData::ShowCancelButton, "Cancel")) Answer("cancel", MenuData()->OnCancelClicked);
}

void GenericConfirmMenu::OnMoreInfoButtonClicked() {
    // A record may show the button without giving it any data; the press then does nothing.
    if (!CheckShown(&ConfirmationData::ShowMoreInfoButton, "MoreInfo") || !MenuData()->MoreInfoButtonData) return;
    TooltipData::TryOpenMenu(MenuData()->MoreInfoButtonData, m_MoreInfoButton->GetTransform(), false);
}

std::string GenericConfirmMenu::Language() const {
    return LocUtil::CurrentLanguage();
}

MenuAttributes* GenericConfirmMenu::CustomAttributes() {
    // Not `MenuData`, which is already the next dialog's when that cuts this one's close short.
    const auto shown = Cast<ConfirmationData>(m_Data);
    // Callers must allow for null, which they get when there is no record of this type.
    return shown ? &shown->CustomAttributes() : nullptr;
}

void GenericConfirmMenu::OnInitialize() {
    // The handlers hold no record but ask MenuData at the time of the press, so one binding serves
    // every dialog that this menu shows.
    if (m_AcceptButton) m_AcceptButton->Clicked += Bind(this, &GenericConfirmMenu::OnAcceptButtonClicked);
    if (m_RejectButton) m_RejectButton->Clicked += Bind(this, &GenericConfirmMenu::OnRejectButtonClicked);
    if (m_CancelButton) m_CancelButton->Clicked += Bind(this, &GenericConfirmMenu::OnCancelButtonClicked);
    if (m_MoreInfoButton) m_MoreInfoButton->Clicked += Bind(this, &GenericConfirmMenu::OnMoreInfoButtonClicked);
    // Inactive children are searched too, so a loader that starts out hidden is still found.
    m_SpriteLoader = GetComponentInChildren<ISpriteLoader>(true);
    if (m_AcceptButton) m_AcceptImage = m_AcceptButton->GetComponent<engine::Image>();
    // Has to be read before the first StyleAcceptButton, which may put the warning sprite in its
    // place. The text colour below is kept for the same reason.
    if (m_AcceptImage) m_AcceptSprite = m_AcceptImage->GetSprite();
    if (m_AcceptText) m_AcceptTextColor = m_AcceptText->GetColor();
}

void GenericConfirmMenu::OnOpen(const Ref<ConfirmationData>& menuData) {
    const ConfirmationData& data = *menuData;
    SetUpperCase(m_TitleText, data.LocalizedTitle);
    if (m_MessageText) m_MessageText->SetText(data.LocalizedMessage);
    SetShown(m_AcceptButtonContainer, data.ShowAcceptButton);
    SetUpperCase(m_AcceptText, data.LocalizedAcceptText);
    // Runs on every open, so it also takes off the warning look that the previous dialog left.
    // Without a warning sprite a destructive accept keeps the normal sprite and the normal text
    // colour.
    StyleAcceptButton(data.AcceptIsDestructive && m_AcceptWarningSprite);
    SetShown(m_RejectButtonContainer, data.ShowRejectButton);
    SetUpperCase(m_RejectText, data.LocalizedRejectText);
    SetShown(m_CancelButtonContainer, data.ShowCancelButton);
    SetUpperCase(m_CancelText, data.LocalizedCancelText);
    if (m_MoreInfoButton) SetShown(m_MoreInfoButton->GetSceneObject(), data.ShowMoreInfoButton);
    SetShown(m_InnerBackground, data.ShowBackground);
    if (m_SpriteLoader) ShowImage(data.Image);
    // Comes after the texts and the visibility are set, since both decide how much room the
    // elements take.
    if (m_LayoutGroup) engine::Layout::RebuildNow(*m_LayoutGroup->GetRectTransform());

    m_ID = AnalyticsID(data.PopupType);
    m_UUID = data.GUID;
    // The record's own hook runs last, when the dialog is filled and its IDs are set.
    if (data.OnOpen) data.OnOpen();
}

void GenericConfirmMenu::OnCloseOnEscapeButton() {
    // The back key picks cancel if it is shown, else reject, else a plain close that is noted as a
    // cancel and runs no callback. A dialog with only an accept button is therefore never accepted
    // this way. Without a record the first branch is taken too, where CheckShown logs a warning
    // and the dialog stays open.
    if (!MenuData() || MenuData()->ShowCancelButton) {
        OnCancelButtonClicked();
    } else if (MenuData()->ShowRejectButton) {
        OnRejectButtonClicked();
    } else {
        Answer("cancel", nullptr);
    }
}

void GenericConfirmMenu::ShowImage(const std::string& name) {
    // Hidden, it takes no room in the layout.
    Cast<engine::Component>(m_SpriteLoader)->GetSceneObject()->SetActive(!name.empty());
    // The menu is reused, so the image of the previous dialog is let go when the new one has none.
    if (name.empty()) {
        m_SpriteLoader->UnloadSprite();
    } else {
        m_SpriteLoader->SetSprite(name);
    }
}

void GenericConfirmMenu::StyleAcceptButton(bool warning) {
    // Both branches set a value, so the same call puts the warning look on and takes it off.
    if (m_AcceptImage) m_AcceptImage->SetSprite(warning ? m_AcceptWarningSprite : m_AcceptSprite);
    if (m_AcceptText) m_AcceptText->SetColor(warning ? m_AcceptWarningTextColor : m_AcceptTextColor);
}

// The member pointer names the flag to read, so one check serves all four buttons. A null record
// counts as a button that isn't shown.
bool GenericConfirmMenu::CheckShown(bool ConfirmationData::* flag, std::string_view button) const {
    if (MenuData() && (*MenuData()).*flag) return true;
    engine::Log::Warning(Format("[GenericConfirmMenu] Somehow clicked {0} when the button isn't shown", button));
    return false;
}

// Only the first answer counts: a press on reject while an accepted dialog is closing is dropped.
// The callback is taken by value, so it stays whole even if closing lets go of the record.
void GenericConfirmMenu::Answer(std::string_view action, ConfirmationData::Action callback) {
    // The buttons and the back key still work during the close animation.
    if (MenuState() == State::Closing || MenuState() == State::Closed || IsCovered()) return;
    // Noted before CloseMenu, so whatever runs during the close already sees this answer.
    m_ActionDone = action;
    CloseMenu();
    // Runs last, so a callback that opens another menu does so after this one was told to close.
    // It is empty for a plain close.
    if (callback) callback();
}
