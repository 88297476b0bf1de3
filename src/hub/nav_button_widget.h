#pragma once

#include "hub/bottom_overlay_menu.h"
#include "liveops/breadcrumbs/breadcrumb_item.h"

namespace engine {
class Text;
}

class UIFeatureController;
struct FeatureMessageData;

/// A button of the navigation bar. A press opens its menu, or says why it can't.
class NavButtonWidget : public engine::Behaviour, public IBreadcrumbItem, public IRizevControllerSource {
    QUOR_TYPE(NavButtonWidget);

public:
    void Initialize(const BottomOverlayMenu::NavButtonSetup& setup);
    void UpdateButtons(const GameMenu& topMenu);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    /// Whether a breadcrumb under the setup's label key, which is the button's tag, has the state on.
    bool GetState(std::string_view stateName) const override;

protected:
    virtual void OnButtonClicked();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFeatureStatusChanged(const FeatureMessageData& change);
    bool IsFeatureLocked() const;
    bool MeetsRequirement() const;

    Ref<engine::Text> m_NavText;
    Ref<UberButton> m_Button;
    std::string m_RequirementID;
    Ref<RizevController> m_Selected = New<RizevController>();
    Ref<RizevController> m_Deselected = New<RizevController>();
    Ref<RizevController> m_Locked = New<RizevController>();
    BottomOverlayMenu::NavButtonSetup m_Setup;
    const engine::Type* m_Type = nullptr;
    Ref<UIFeatureController> m_UIFeatureController;
};
