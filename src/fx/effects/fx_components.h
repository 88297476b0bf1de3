#pragma once

#include <string>
#include <vector>

#include "combat/units/unit_hooks.h"
#include "core/messaging/message_subscriptions.h"
#include "engine/scene/behaviour.h"
#include "fx/effects/fx_manager.h"
#include "run/battle_message.h"

namespace engine {
class Canvas;
class ParticleSystemRenderer;
} // namespace engine

/// Sizes its object to the unit or hit box that an effect is spawned for, by the requests of its own source.
class FXScaleBehaviour : public engine::Behaviour {
    QUOR_TYPE(FXScaleBehaviour);

public:
    enum class ScaleType { MinXYZ, MaxXYZ, XYZ, XZ };

    /// Ignores a request of another source; otherwise multiplies the local scale by it, so two requests compound.
    void Scale(FXScaleSource source, Vector3 scale);
    Vector3 GetLastScale() const { return m_LastScale; }
    FXScaleSource Source() const { return m_Source; }

    /// Sends the request to every scale behaviour under the object, inactive ones too.
    static void TryScale(const Ref<engine::SceneObject>& root, FXScaleSource source, Vector3 scale);

private:
    FXScaleSource m_Source = FXScaleSource::None;
    ScaleType m_ScaleType = ScaleType::MinXYZ;
    Vector3 m_LastScale{1};
};

/// The effect that follows when its effect ends softly.
class FXOnEnd : public engine::Behaviour {
    QUOR_TYPE(FXOnEnd);

public:
    const Ref<engine::SceneObject>& Prefab() const { return m_FXPrefab; }

private:
    Ref<engine::SceneObject> m_FXPrefab;
};

/// Clears the trails and particles of a unit or room object as a new room begins, so that none streaks across the
/// jump to the next entrance.
class FXRoomReset : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(FXRoomReset);

public:
    void OnInitializeUnit(CombatUnit& unit) override;
    void OnRoomState(const BattleMessage::RoomStateChangedData& data);

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Gather();

    std::vector<Ref<engine::TrailRenderer>> m_Trails;
    std::vector<Ref<engine::ParticleSystem>> m_Particles;
    Ref<CombatUnit> m_Unit;
    /// Late updates left before clearing; negative while idle.
    int32_t m_Reset = -1;
    bool m_Initialize = false;
    MessageSubscriptions m_Subscriptions;
};

/// Keeps the renderers of an effect in a menu drawn above the menu: an authored order at or below the menu's own is
/// taken as relative to it.
class FXSortBaseShell : public engine::Behaviour {
public:
    /// The new order for an authored one under a canvas of order `base`.
    static int SortedOrder(int base, int authored) { return base < authored ? authored : base + authored; }

protected:
    void Start() override;
    void OnEnable() override;

    virtual void Gather() = 0;
    virtual void Apply(int base) = 0;

    Ref<engine::Canvas> m_RootCanvas;
    std::vector<int32_t> m_SortOrder;

private:
    bool m_Started = false;
};

template <class T>
class FXSortBase : public FXSortBaseShell {
protected:
    virtual int GetSortOrder(T& renderer) const = 0;
    virtual void SetSortOrder(T& renderer, int order) const = 0;

    void Gather() override {
        GetComponentsInChildren(true, m_Renderers);
        m_SortOrder.clear();
        for (const Ref<T>& renderer : m_Renderers) m_SortOrder.push_back(GetSortOrder(*renderer));
    }
    void Apply(int base) override {
        for (size_t i = 0; i < m_Renderers.size() && i < m_SortOrder.size(); ++i) {
            if (m_Renderers[i]) SetSortOrder(*m_Renderers[i], SortedOrder(base, m_SortOrder[i]));
        }
    }

    std::vector<Ref<T>> m_Renderers;
};

/// For particles drawn inside a menu.
class FXSort : public FXSortBase<engine::ParticleSystemRenderer> {
    QUOR_TYPE(FXSort);

protected:
    int GetSortOrder(engine::ParticleSystemRenderer& renderer) const override;
    void SetSortOrder(engine::ParticleSystemRenderer& renderer, int order) const override;
};

/// For nested canvases of an effect inside a menu.
class FXSortCanvas : public FXSortBase<engine::Canvas> {
    QUOR_TYPE(FXSortCanvas);

protected:
    int GetSortOrder(engine::Canvas& canvas) const override;
    void SetSortOrder(engine::Canvas& canvas, int order) const override;
};
