/*
 * Opens a tooltip when a button is pressed. Each concrete class hooks its control to ShowToolTip
 * in Start. That method uses data set from code, or else looks up the authored ID and keeps what
 * it finds, then hands the data, target and text arguments to the overlay.
 */
#include "ui/tooltips/tooltip_button.h"

#include "core/logging/debug_util.h"
#include "engine/base/registered.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/button.h"
#include "ui/buttons/uber_button.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(TooltipButtonBase) {
    type.Abstract();
    QUOR_FIELDS(m_TooltipDataID, m_AutoDisappear, m_TargetTransform);
}

QUOR_REGISTER(TooltipButton) {
    QUOR_FIELDS(m_Button);
    QUOR_METHOD(Reset);
}

QUOR_REGISTER(TooltipUberButton) {
    QUOR_FIELDS(m_Button);
    QUOR_METHOD(Reset);
}

bool TooltipButtonBase::TrySetTooltipData(const Ref<engine::SceneObject>& sceneObject, const Ref<ITooltipData>& data) {
    const auto button = sceneObject->GetComponentInChildren<TooltipButtonBase>();
    if (button) button->SetTooltipData(data);
    // True means that a tooltip button was found, even if null data has just disabled it.
    return button != nullptr;
}

void TooltipButtonBase::ShowToolTip() {
    if (!m_TooltipData) m_TooltipData = FindAuthoredData();
    if (!m_TooltipData) {
        Core::DebugUtil::DevException("TooltipButton.ShowToolTip() Button " + Name() + " has invalid Tooltip Data ID " +
                                      m_TooltipDataID);
        // The failed lookup is not remembered, so the next press searches again.
        return;
    }
    // Without an authored target the tooltip is given the button's own transform.
    const auto& target = m_TargetTransform ? m_TargetTransform : GetTransform();
    TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(target, m_TooltipData, m_AutoDisappear, m_Params));
}

void TooltipButtonBase::SetTooltipData(const Ref<ITooltipData>& data) {
    SetEnabled(data != nullptr);
    if (data) m_TooltipData = data;
}

void TooltipButtonBase::ThrowMissingButton() const {
    throw engine::NullReferenceException(Name() + " don't have the reference of the button.");
}

Ref<ITooltipData> TooltipButtonBase::FindAuthoredData() const {
    // The table is asked first, so a row hides any source's tooltip with the same ID.
    if (Ref<TooltipData> row; TooltipDB::TryGet(m_TooltipDataID, row)) return row;
    for (const TooltipSource* source : engine::Registered<TooltipSource>::All()) {
        if (auto data = source->Find(m_TooltipDataID)) return data;
    }
    return nullptr;
}

void TooltipButton::Start() {
    // A missing reference fails here, at start, and not at the first tap.
    if (!m_Button) ThrowMissingButton();
    m_Button->Clicked += Bind(this, &TooltipButtonBase::ShowToolTip);
}

void TooltipButton::Reset() {
    TryGetComponent(m_Button);
}

void TooltipUberButton::Start() {
    if (!m_Button) ThrowMissingButton();
    // Only active presses are hooked, so a press in the inactive state opens nothing through this
    // component.
    m_Button->RegisterOnActivePressed(Bind(this, &TooltipButtonBase::ShowToolTip),
                                      UberButton::PressCallbackType::OnAnimEnd);
}

void TooltipUberButton::Reset() {
    TryGetComponent(m_Button);
}
