#pragma once

#include <cstdint>

#include "core/localization/timer_text.h"
#include "engine/base/date_time.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

class AccountStore;
class StoreItemData;
class StoreMenuStoreItemWidget;

/// The countdown that a store item shows. Its owner updates it once a second.
class IStoreItemTimer : public virtual Object {
public:
    virtual void Update() = 0;
    virtual void Setup(const Ref<TimerView>& view, const Ref<StoreItemData>& item) = 0;
};

/// Counts down to the end of an item's period or of its cooldown, whichever the player waits for.
class StoreItemTimer : public IStoreItemTimer {
public:
    void Update() override;
    void Setup(const Ref<TimerView>& view, const Ref<StoreItemData>& item) override;

    /// Shows the view, counting down the span, never below 0.
    void UpdateTimer(TimeSpan span);
    void DisableTimer();
    /// Zero while the store has no record of the item.
    TimeSpan GetScheduleRemainingTime(const AccountStore& store) const;
    TimeSpan GetCooldownRemaining(const AccountStore& store) const;
    /// `b` when they are equal.
    static TimeSpan GetMax(TimeSpan a, TimeSpan b) { return a > b ? a : b; }

protected:
    Ref<StoreItemData> m_Data;
    Ref<TimerView> m_View;
};

/// The three scene parts of a timer, each required.
class StoreItemTimerHierarchy {
public:
    StoreItemTimerHierarchy(Ref<engine::SceneObject> root, Ref<engine::Text> descriptionText,
                            Ref<engine::Text> valueText);

    const Ref<engine::SceneObject> Root;
    const Ref<engine::Text> DescriptionText;
    const Ref<engine::Text> ValueText;
};

class IStoreItemCooldownView : public virtual Object {
public:
    virtual void UpdateTime(int64_t cooldownSeconds) = 0;
};

/// Writes a cooldown in whole seconds into its label.
class StoreItemCooldownView : public engine::Behaviour, public IStoreItemCooldownView {
    QUOR_TYPE(StoreItemCooldownView);

public:
    void UpdateTime(int64_t cooldownSeconds) override;
    const Ref<engine::Text>& Label() const { return m_Timer; }

private:
    void Awake() override { m_TextHelper = TimerTextHelper(m_Timer); }

    Ref<engine::Text> m_Timer;
    TimerTextHelper m_TextHelper;
};

/// Clears the New mark of the item that the widget beside it shows, once the item has stayed in view for a while, or
/// at once when the widget goes away while in view.
class StoreItemBreadcrumbRemoval : public engine::Behaviour {
    QUOR_TYPE(StoreItemBreadcrumbRemoval);

public:
    bool IsVisible() const { return m_IsVisible; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnBecameVisible();
    void OnBecameInvisible();
    bool CanRemoveBreadcrumb() const;
    void MarkSeen();
    Routine SetSeen();

    bool m_OverrideDelay = false;
    float m_OverrideDelaySeconds = 0;
    bool m_IsVisible = false;
    Ref<AccountStore> m_Store;
    Ref<StoreMenuStoreItemWidget> m_Widget;
};
