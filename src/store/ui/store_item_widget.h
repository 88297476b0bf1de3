#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/time/updatable.h"
#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "liveops/breadcrumbs/breadcrumb_item.h"
#include "store/ui/store_item_timer.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

class AdButtonToggleWidget;
class CostButton;
class ISaleCostProvider;
class ItemDispenserData;
class ItemDispenserDisplayEntryWidget;
class ItemDispenserDisplaySummary;
class ItemVisDataWidget;
class StoreItemData;
class StoreMenuItemBadgeWidget;
class TimerView;
class UberButton;

/// Shows one store item wherever the store shows items: what it gives, its price or ad button, its badge, its limit,
/// its countdown and its cooldown. A press of its purchase button goes to whoever set it up, which decides.
class StoreMenuStoreItemWidget : public engine::Behaviour,
                                 public IUpdatable,
                                 public IBreadcrumbItem,
                                 public IRizevControllerSource {
    QUOR_TYPE(StoreMenuStoreItemWidget);

public:
    using OnClickDelegate = Delegate<void(const Ref<StoreMenuStoreItemWidget>&)>;

    /// Every argument but the item may be empty. It may be called again for another item.
    void Setup(const Ref<StoreItemData>& item, const Ref<ISaleCostProvider>& saleCostProvider,
               const OnClickDelegate& onPurchaseButtonClicked, const Ref<IStoreItemTimer>& timer);
    const Ref<StoreItemData>& Data() const { return m_Data; }
    /// True when the item costs nothing, or the account lacks nothing of its cost.
    bool CanAffordItem() const;
    bool IsAdItem() const { return m_IsAd; }
    bool IsCoolingDown() const { return m_IsCoolingDown; }
    const Ref<CostButton>& PurchaseButton() const { return m_PurchaseButton; }

    bool GetState(std::string_view stateName) const override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    void OnBecameVisible() { BecameVisible(); }
    void OnBecameInvisible() { BecameInvisible(); }
    /// The one-second step: the countdown, then the cooldown's look.
    void OnUpdate(double deltaTime) override;
    double DeltaTime() const override { return 1; }

    Event<const Ref<StoreItemData>&> OnItemSetup;
    Event<> BecameVisible;
    Event<> BecameInvisible;

protected:
    virtual void OnAwake() {}
    virtual void OnSetup() {}

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { CleanUp(); }

    void CleanUp();
    void SetupExtraVisuals();
    void SetupEntries();
    void SetupEntry(const Ref<ItemDispenserDisplayEntryWidget>& widget, int index);
    void SetupButtons();
    void SetupBadge();
    void SetupPurchaseLimit();
    void UpdateCooldown();
    /// Shows the time left of a running cooldown on the readout, or hides the readout.
    void UpdateCooldownReadout(bool inCooldown);
    bool IsBelowLimit(int extraPurchases) const;
    void OnPurchasePressed();
    void OnInfoPressed();
    void OnAdWatched();

    Ref<engine::RectTransform> m_BadgeParent;
    Ref<ItemVisDataWidget> m_ExtraVisWidget;
    Ref<CostButton> m_PurchaseButton;
    Ref<AdButtonToggleWidget> m_AdButton;
    Ref<UberButton> m_InfoButton;
    Ref<engine::SceneObject> m_PurchaseLimitGroup;
    Ref<engine::Text> m_PurchaseLimitDescription;
    Ref<engine::Text> m_PurchaseCountText;
    Ref<engine::Text> m_PurchaseLimitText;
    Ref<TimerView> m_TimerView;
    // The cooldown readout, for an item that the player waits on between purchases: its root is shown while the
    // item cools down, with its description and the cooldown view's countdown.
    Ref<StoreItemCooldownView> m_CooldownView;
    Ref<engine::SceneObject> m_CooldownRoot;
    Ref<engine::Text> m_CooldownDescription;
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_EntryWidgets;
    bool m_AllowNewWidgets = false;
    Ref<ItemDispenserDisplayEntryWidget> m_NewWidgetExample;
    Ref<engine::RectTransform> m_NewWidgetParent;
    bool m_EnableTooltips = true;
    Ref<RizevController> m_BelowPurchaseLimit = New<RizevController>();
    Ref<RizevController> m_AtPurchaseLimit = New<RizevController>();
    Ref<RizevController> m_CoolingDown = New<RizevController>();
    Ref<RizevController> m_CooledDown = New<RizevController>();
    std::string m_InsufficientFund = "Menu_NoFunds_Title";

    Ref<StoreItemData> m_Data;
    Ref<ISaleCostProvider> m_SaleCostProvider;
    OnClickDelegate m_OnPurchaseButtonClicked;
    Ref<StoreMenuItemBadgeWidget> m_BadgeWidget;
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_CreatedEntryWidgets;
    Ref<ItemDispenserData> m_Dispenser;
    Ref<ItemDispenserDisplaySummary> m_DisplaySummary;
    bool m_IsAd = false;
    bool m_IsCoolingDown = false;
    Ref<IStoreItemTimer> m_Timer;
    std::optional<StoreItemTimerHierarchy> m_CooldownTimer;
};
