#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"
#include "ui/widgets/quantity_text.h"

namespace engine {
class Image;
class Renderer;
class Material;
class Text;
class Transform;
} // namespace engine

class ITooltipData;
class UberButton;
class WorkshopMenu;

/// One status of the current cycle, with a tooltip that says what it does to the workshop's speed. The cards of a new
/// cycle play their opening once.
class WorkshopStatusCard : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(WorkshopStatusCard);

public:
    void Setup(const std::string& statusID);
    Routine PlayOpenAnim(bool onlineStatusCard);
    void OnButtonPressed();
    void CloseTooltip();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    bool IsTooltipOpen() const { return m_TooltipOpen; }

private:
    void Start() override;
    void Update() override;

    Ref<engine::Text> m_TypeText;
    Ref<engine::Text> m_NameText;
    Ref<engine::Text> m_DescriptionText;
    Ref<engine::Image> m_PrimaryImage;
    Ref<UberButton> m_TooltipButton;
    float m_TimeToAutoCloseTooltip = 3;
    Ref<UberButton> m_TooltipCloseButton;
    Ref<RizevController> m_OpenTooltipController = New<RizevController>();
    Ref<RizevController> m_CloseTooltipController = New<RizevController>();
    Ref<RizevController> m_OpenController = New<RizevController>();
    Ref<RizevController> m_OnlineFXController = New<RizevController>();
    float m_OpenFXDelay = 0.3f;
    float m_TooltipAutoCloseTimer = 0;
    bool m_TooltipOpen = false;
    Ref<WorkshopMenu> m_WorkshopMenu;
};

/// An item of the workshop: the one the cycle makes, or one waiting to be collected.
class WorkshopRewardItem : public engine::Behaviour {
    QUOR_TYPE(WorkshopRewardItem);

public:
    void Setup(const std::string& primaryImage, int quantity, const Ref<ITooltipData>& tooltipData);
    void OnButtonPressed();

private:
    void Start() override;

    Ref<engine::Image> m_PrimaryImage;
    QuantityText m_Quantity;
    Ref<UberButton> m_Button;
    Ref<ITooltipData> m_TooltipData;
};

/// One gear type and its chance.
class WorkshopProbabilityListItem : public engine::Behaviour {
    QUOR_TYPE(WorkshopProbabilityListItem);

public:
    void Setup(const std::string& gearType, const std::string& probability);

private:
    Ref<engine::Text> m_GearType;
    Ref<engine::Text> m_Probability;
};

/// The panel of the chances of each gear type.
class WorkshopProbabilityWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(WorkshopProbabilityWidget);

public:
    void Open();
    void Close();
    void CleanUp();
    void PopulateListItems(const OrderedMap<std::string, std::string>& probabilities);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    int RowCount() const { return CountOf(m_ListItems); }

private:
    void Awake() override;

    Ref<WorkshopProbabilityListItem> m_ListItemExample;
    Ref<engine::Transform> m_ListItemParent;
    Ref<RizevController> m_OpenController = New<RizevController>();
    Ref<RizevController> m_CloseController = New<RizevController>();
    std::vector<Ref<WorkshopProbabilityListItem>> m_ListItems;
};

/// Drives the workshop look of a model's materials: the outline and the effect, by opacity and colour.
class WorkshopMaterials : public engine::Behaviour {
    QUOR_TYPE(WorkshopMaterials);

public:
    /// False when the object has no children or none of its renderers takes the effect.
    bool SetUp();

private:
    void OnEnable() override;
    void OnDisable() override { m_IsSet = false; }
    void Update() override;

    std::vector<Ref<engine::Material>> m_Materials;
    std::string m_IdOutline;
    std::string m_IdEffect;
    std::string m_IdColor;
    std::string m_IdColorDarker;
    float m_OutlineOpacity = 0;
    float m_EffectOpacity = 0;
    Color m_EffectColor = Color(1, 1, 1, 1);
    Color m_EffectColorDarker = Color(0.5f, 0.5f, 0.5f, 1);
    bool m_IsSet = false;
};
