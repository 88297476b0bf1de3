#pragma once

#include "items/inventory.h"
#include "ui/buttons/uber_button.h"

class IItemSet;
class ISaleCostProvider;
class InventoryTransaction;
class ItemExchangeResult;
class ItemQuantityWidget;
class ItemSourceData;

/// The button of every purchase. It shows a cost, and is active exactly while the account can pay it.
class CostButton : public UberButton {
    QUOR_TYPE(CostButton);

public:
    /// What an exchange for the missing items needs, to hand the purchase back to its feature.
    struct ExchangeContext : virtual Object {
        using Callback = Delegate<void(const Ref<ItemExchangeResult>&)>;

        ExchangeContext(Ref<ItemSourceData> originalSource, Callback onItemExchange)
            : OriginalSource(std::move(originalSource)), OnItemExchange(std::move(onItemExchange)) {}

        Ref<ItemSourceData> OriginalSource;
        Callback OnItemExchange;
    };

    /// Without a set the cost stays as it is, which for a new button is free.
    void Initialize(const Ref<IItemSet>& costData, const Ref<ExchangeContext>& exchangeContext);
    void Initialize(const Inventory& inventory, const Ref<ExchangeContext>& exchangeContext);
    /// With a sale, the second cost widget shows the reference price that the sale is measured against.
    void Initialize(const Ref<IItemSet>& costData, const Ref<ISaleCostProvider>& saleCostProvider,
                    const Ref<ExchangeContext>& exchangeContext);
    /// A product paid in money: the first cost widget shows the platform's price, and the button is always active,
    /// since the inventory plays no part.
    void InitializeProduct(const std::string& productID, const Ref<ISaleCostProvider>& saleCostProvider);

    /// Forgets the cost: the button shows none and stays inactive until the next `Initialize`, whatever the account
    /// then holds. For a purchase that cannot be made yet, whose button would otherwise show the widgets as authored
    /// or the cost of what it offered before.
    void Clear();

    /// Nothing before the first `Initialize`.
    const std::optional<Inventory>& Costs() const { return m_Cost; }
    bool CanPurchase() const { return IsActive(); }

    /// With an exchange context, a touch offers the hard-currency exchange when every missing item has one.
    void OnPointerDown(const engine::PointerEvent& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reset() override { CollectWidgets(); }

    void UpdateCanAfford();

private:
    void OnFundsChanged(const InventoryTransaction&) { UpdateCanAfford(); }
    void CollectWidgets();
    void ShowCost(const Ref<ExchangeContext>& exchangeContext);
    void UpdateWidgets();
    void ShowReference(size_t index);

    std::vector<Ref<ItemQuantityWidget>> m_ItemQuantityWidgets;
    Ref<engine::SceneObject> m_FreeContainer;
    std::vector<Ref<ItemQuantityWidget>> m_WidgetsInternal;
    std::optional<Inventory> m_Cost;
    Inventory m_MissingDelta;
    Ref<ExchangeContext> m_ItemExchangeContext;
    Ref<ISaleCostProvider> m_SaleCostProvider;
    std::string m_ProductID;
};

/// A cost button with a lock. While the caller's check fails it looks locked, and a press plays only the locked
/// animation.
class LockingCostButton : public CostButton {
    QUOR_TYPE(LockingCostButton);

public:
    /// True means unlocked.
    using LockCheck = Delegate<bool()>;

    void Initialize(LockCheck lockCheck, const Ref<IItemSet>& costData, const Ref<ExchangeContext>& exchangeContext);
    void Initialize(LockCheck lockCheck, const Inventory& inventory, const Ref<ExchangeContext>& exchangeContext);
    /// The action runs as the locked animation ends.
    void RegisterOnLockedPressed(const Action& action) { m_LockedPressed->RegisterActionOnEnd(action); }
    void UnregisterOnLockedPressed(const Action& action) { m_LockedPressed->UnregisterActionOnEnd(action); }
    void ForceUpdate();

    void OnPointerDown(const engine::PointerEvent& event) override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsLocked() const { return m_LockCheck && !m_LockCheck(); }
    void UpdateIsLocked();
    void OnInventoryUpdated(const InventoryTransaction&) { UpdateIsLocked(); }

    Ref<RizevController> m_LockedPressed = New<RizevController>();
    Ref<RizevController> m_InactiveLockedIdle = New<RizevController>();
    LockCheck m_LockCheck;
};
