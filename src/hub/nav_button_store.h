#pragma once

#include "engine/reflect/enum.h"
#include "engine/scene/behaviour.h"

class CurrencyData;
class MenuOpenFail;
class StoreGroupData;
class UberButton;
struct FeatureMessageData;

/// Where a store button leads: the store on its currency's tab, or the sub-store of that currency.
enum class StoreNavigationType { Store = 0, SubStore = 1 };

/// A store shortcut on a currency readout: it opens the store of that currency, in the hub only, and shows its icon
/// while the store would open.
class NavButtonStore : public engine::Behaviour {
    QUOR_TYPE(NavButtonStore);

public:
    /// A disabled button takes no input and hides its icon.
    void UpdatePurchaseableState(bool purchaseEnabled);
    void OnButtonClicked();

    const Ref<StoreGroupData>& StoreGroup() const { return m_StoreGroup; }
    bool IsPurchaseEnabled() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override { OnEnableInternal(); }
    void OnDestroy() override;
    /// Takes input only in the hub.
    virtual void OnEnableInternal();
    void RefreshIcon();

    StoreNavigationType m_NavigationType = StoreNavigationType::Store;
    Ref<UberButton> m_Button;
    Ref<engine::SceneObject> m_Icon;
    Ref<StoreGroupData> m_StoreGroup;
    Ref<CurrencyData> m_CurrencyData;

private:
    void OnFeatureStatusChanged(const FeatureMessageData& change);
    void HandleFailure(const Ref<MenuOpenFail>& fail);

    bool m_Listening = false;
};
