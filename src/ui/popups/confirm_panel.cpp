/*
 * Fills a one-button popup from its record and carries out the confirmation. The click handler
 * holds the record it was filled with, and a press runs OnConfirmClicked, the automatic close and
 * the callback in that order.
 */
#include "ui/popups/confirm_panel.h"

#include "engine/reflect/register.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/text.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(ConfirmPanel) {
    QUOR_FIELDS(m_TitleText, m_DescriptionText, m_ConfirmButton);
}

void ConfirmPanel::Fill(const Ref<IConfirmMenudata>& data) {
    // An earlier confirmation left the button off, and Confirm ignores presses while it is.
    m_ConfirmButton->SetInteractable(true);
    if (m_TitleText) m_TitleText->SetText(data->Title());
    if (m_DescriptionText) m_DescriptionText->SetText(data->Description());
    UIUtil::SetOnClick(*m_ConfirmButton, Bind(this, [this, data] { Confirm(*data); }), true);
}

void ConfirmPanel::OnConfirmClicked() {
    m_ConfirmButton->SetInteractable(false);
    CloseMenu();
}

void ConfirmPanel::Confirm(const IConfirmMenudata& data) {
    // An animated button passes its press on even while the standard one is switched off.
    if (MenuState() == State::Closing || !m_ConfirmButton->Interactable() || IsCovered()) return;
    OnConfirmClicked();
    // Matters for a subclass whose OnConfirmClicked doesn't close the panel.
    if (data.IsAutoClose()) CloseMenu();
    if (const auto callback = data.Callback()) callback();
}
