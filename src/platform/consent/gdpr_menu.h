/*
 * Declares the consent popup and the record it is opened with. The record brings in the callback
 * for the answer and the data behind the analytics ids, which the menu copies on opening. Between
 * opening and closing, updates drive the repeat of a held arrow through two timers.
 */
#pragma once

#include "core/time/updatable.h"
#include "ui/menus/menu_data.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class InputField;
class Text;
} // namespace engine

class GDPRMenuData : public AnalyticsMenuData {
public:
    // The accept button calls this. The call itself means that the terms were accepted; the
    // argument tells only the result of the age gate.
    Delegate<void(bool ageGatePassed)> CompleteCallback;
};

/// Asks the player to accept the terms and the privacy policy. It also has an age gate, which every opening hides and
/// counts as passed, since the streaming service vouches for its profiles.
class GDPRMenu : public OverlayMenuT<GDPRMenuData>, public IAnalyticsGameMenu, public IUpdatable {
    QUOR_TYPE(GDPRMenu);

public:
    // Also the age that the input starts with and falls back to, so an untouched input meets the
    // requirement.
    static constexpr int MIN_REQUIRED_AGE_GATE_AGE = 14;
    static constexpr int AGE_GATE_MIN_AGE = 1;
    static constexpr int AGE_GATE_MAX_AGE = 99;

    static bool IsMinRequiredAge(int age) { return age >= MIN_REQUIRED_AGE_GATE_AGE; }

    SortOrder GetSortOrder() const override { return SortOrder::Top; }

    std::string ID() const override { return m_ID; }
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_ActionDone; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const Ref<GDPRMenuData>& menuData) override;
    void OnClosed() override;
    void OnUpdate(double deltaTime) override;

    static void TOUClicked();
    static void PrivacyClicked();
    void AcceptClicked();
    void LeftArrowClicked() { ModifyAge(-1); }
    void RightArrowClicked() { ModifyAge(1); }
    void OnInputFieldUpdated(const std::string& text);

    /// 0 when the input holds no number.
    int Age() const;
    void ResetAge();
    void ModifyAge(int amount);
    void HoldArrow(int amount, float deltaTime);

    Ref<engine::Text> m_Header;
    Ref<UberButton> m_TOUButton;
    Ref<UberButton> m_PrivacyButton;
    Ref<UberButton> m_ConfirmButton;
    Ref<UberButton> m_LeftArrowButton;
    Ref<UberButton> m_RightArrowButton;
    Ref<engine::InputField> m_AgeInputField;
    Ref<engine::SceneObject> m_AgeGateContainer;
    // How long an arrow must stay down before it repeats, in the unit of OnUpdate's deltaTime, as
    // are the three times below.
    float m_ArrowHoldDelay = 0.5f;
    float m_TickRateTime = 0.05f;
    // How long the present press has lasted; 0 again once neither arrow is down.
    float m_ArrowHeldTimer = 0;
    // The time since the last repeated step, counted only after the delay.
    float m_HoldTime = 0;
    std::string m_ID;
    std::string m_UUID;
    // Empty until the player first accepts.
    std::string m_ActionDone;
    bool m_IsTavorin = false;
    // True while Chrono holds this menu, so that it is deregistered once for each opening.
    bool m_Registered = false;
};
