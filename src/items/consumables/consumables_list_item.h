#pragma once

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class ConsumableData;
class ConsumablesPopup;
class UberButton;

/// One consumable of the consumables popup: its name, what it does and how many are held. Its button selects and
/// deselects it, or leads to the store when none is held.
class ConsumablesListItem : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(ConsumablesListItem);

public:
    /// The store item that sells `consumable` can be bought now.
    static bool CanBuyFromStore(const ConsumableData& consumable);

    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    virtual void Setup(const Ref<ConsumableData>& consumable, int32_t count, const Ref<ConsumablesPopup>& popup);
    virtual void OnConsumableButtonClicked();

    const Ref<ConsumableData>& Data() const { return m_Data; }
    int32_t AvailableCount() const { return m_ConsumableAvailableCount; }
    bool IsSelected() const { return m_IsSelected; }
    bool IsAvailable() const { return m_Available; }

private:
    void Awake() override;
    void OnAddButtonClicked();
    void ShowTooltip(std::string_view tooltipID) const;

    Ref<engine::Text> m_TitleText;
    Ref<engine::Text> m_DescriptionText;
    Ref<engine::Text> m_ConsumablesAvailableText;
    Ref<engine::Image> m_ConsumableIcon;
    Ref<UberButton> m_ConsumableButton;
    Ref<UberButton> m_AddButton;
    Ref<RizevController> m_AvailableController = New<RizevController>();
    Ref<RizevController> m_UnavailableController = New<RizevController>();
    Ref<RizevController> m_SelectedController = New<RizevController>();
    Ref<RizevController> m_UnSelectedController = New<RizevController>();
    Ref<ConsumableData> m_Data;
    int32_t m_ConsumableAvailableCount = 0;
    bool m_IsSelected = false;
    Ref<ConsumablesPopup> m_Popup;
    bool m_Available = false;
};
