#pragma once

#include "core/util/assets/serialized_type.h"
#include "engine/scene/behaviour.h"
#include "ui/menus/menu_data.h"

class FeatureTokenData;
class GameMenu;
class TooltipData;
struct FeatureMessageData;

/// Why a menu of a locked feature did not open.
class FeatureNotUnlocked : public MenuOpenFail {
public:
    FeatureNotUnlocked(std::string featureId, Ref<TooltipData> tooltipData)
        : m_FeatureId(std::move(featureId)), m_TooltipData(std::move(tooltipData)) {}

    const std::string& FeatureId() const { return m_FeatureId; }
    /// What to tell the player; may be empty.
    const Ref<TooltipData>& GetTooltipData() const { return m_TooltipData; }
    std::string Reason() const override { return "feature: " + m_FeatureId + " is not unlocked"; }

private:
    std::string m_FeatureId;
    Ref<TooltipData> m_TooltipData;
};

/// Binds a control or menu to a feature. It hides its object while the feature is hidden; the owner asks it whether
/// the feature is locked.
class UIFeatureController : public engine::Behaviour {
    QUOR_TYPE(UIFeatureController);

public:
    /// Empty when it is bound to no feature.
    const std::string& Key() const { return m_FeatureDataID; }
    bool TryGetFeatureTokenData(Ref<FeatureTokenData>& row) const;
    /// A feature that has no status counts as locked.
    bool IsLocked() const;
    bool TryGetLockedTooltipData(Ref<TooltipData>& tooltip) const;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnMenuOpened(const GameMenu& menu);
    void OnFeatureStatusChanged(const FeatureMessageData& change);

    std::string m_FeatureDataID;
    /// The menu on whose opening the object is shown or hidden.
    SerializedType m_HiddenCheckMenu;
    std::string m_TooltipDataIDForLocked;
};
