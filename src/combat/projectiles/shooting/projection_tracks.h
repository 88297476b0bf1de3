#pragma once

#include <vector>

#include "combat/enemies/movement/move_manager.h"
#include "combat/projectiles/projectile_trigger.h"
#include "combat/projectiles/shooting/shoot_tracks.h"

class AttackProjection;
class Projection;

/// An aimed shot that first telegraphs its path, bounces included, on the ground, and leaves when the telegraph ends
/// in the direction aimed at that moment. Interrupted, it fires nothing.
class ShootAtWithProjectionTrack : public ShootAtTrack {
    QUOR_TYPE(ShootAtWithProjectionTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::PositiveEndTime; }

    /// The entries of warhead kind `T` among `triggers`, in trigger order, then warhead order.
    template <class T>
    static void GetAllWarheads(const std::vector<ProjectileTrigger::TriggerForList>& triggers,
                               std::vector<const Warhead::WarheadForList*>& warheads) {
        for (const ProjectileTrigger::TriggerForList& trigger : triggers) {
            for (const Warhead::WarheadForList& warhead : trigger.GetTriggerValues().Warheads()) {
                if (Is<T>(warhead.m_Warhead)) warheads.push_back(&warhead);
            }
        }
    }

    void SetProjectTargetFX(const Ref<engine::SceneObject>& effect) { m_ProjectTargetFX = effect; }
    const Ref<AttackProjection>& CurrentProjection() const { return m_Projection; }
    /// The strips of the shot: the shot itself and each bounce that its bounce warheads give it.
    int CountProjections() const;

protected:
    void OnStart() override;
    bool OnUpdate(float time) override;
    void OnEnd() override;
    void OnInterrupted() override;

private:
    Ref<engine::SceneObject> m_ProjectTargetFX;
    float m_ProjectionHeight = 0.3f;
    float m_ProjectionWidthModifier = 2;
    Ref<AttackProjection> m_Projection;
    int32_t m_TimeSlice = 2;
    bool m_Ending = false;
};

/// Shows a projection, a strip or a landing circle, from the unit to the end of its planned move while the move is
/// being made.
class ProjectionTrack : public UnitTrack<MoveParams> {
    QUOR_TYPE(ProjectionTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return {0.8f, 0.33f, 0.1f, 1}; }

    void SetProjectTargetFX(const Ref<engine::SceneObject>& effect) { m_ProjectTargetFX = effect; }
    void SetProjection(const Ref<Projection>& projection) { m_Projection = projection; }
    const Ref<Projection>& ProjectionInstance() const { return m_ProjectionInstance; }

protected:
    /// Needs a planned move.
    bool TryStart(const Ref<ActParams>& params) override;
    void OnStart() override;
    bool OnUpdate(float time) override;
    void OnEnd() override;
    void OnInterrupted() override;

private:
    void RemoveProjection();

    Ref<engine::SceneObject> m_ProjectTargetFX;
    float m_ProjectionHeight = 0.3f;
    Ref<Projection> m_Projection;
    Ref<Projection> m_ProjectionInstance;
    int32_t m_TimeSlice = 2;
    bool m_Ending = false;
};
