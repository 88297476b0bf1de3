/*
 * Runs effect, lighting and destroy tracks by hand against a combat arena and checks what they
 * leave in the scene. Plain settings reach a track as JSON, object references are set afterwards
 * through reflection, and a track must be initialized before it is started. Two clocks are in
 * play: a track's own time is the number handed to OnUpdate, while Step and StepFor advance the
 * engine that plays the spawned effects.
 */
#include "fx/effects/fx_tracks.h"

#include "combat/act/unit_params.h"
#include "combat/units/combat_unit.h"
#include "core/game_util.h"
#include "core/util/scene/hierarchy_util.h"
#include "engine/anim/animator.h"
#include "engine/base/json.h"
#include "engine/fx/particle_system.h"
#include "engine/gfx/light.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/transform.h"
#include "fx/models/object_locators.h"
#include "support/combat_arena.h"
#include "support/content.h"

namespace {

using Core::FXInstance;
using engine::SceneObject;

/// The track with its steps in reach, as its act graph would call them.
struct OpenFXTrack : FXTrack {
    using FXTrack::OnEnd;
    using FXTrack::OnInitialize;
    using FXTrack::OnInterrupted;
    using FXTrack::OnStart;
    using FXTrack::OnUpdate;
    using FXTrack::TryStart;
};

struct OpenLightingTrack : UltimateLightingTrack {
    using UltimateLightingTrack::OnInitialize;
    using UltimateLightingTrack::OnInterrupted;
    using UltimateLightingTrack::OnStart;
};

// Finds the field by name through reflection, then points it at the target. The lookup's result is
// dereferenced at once, so the name must be that of a registered field.
void SetTarget(Object& object, std::string_view field, const Ref<Object>& target) {
    object.GetType().FindField(field)->Of(engine::Value::Of(object)).SetTarget(target);
}

/// Counts the plays of its effect.
class PlayCounter : public engine::Behaviour, public IPoolBehaviour {
public:
    PoolOrder ExecutionOrder() const override { return PoolOrder::First; }
    void OnPlay(const Ref<Object>&) override { ++Plays; }
    // Static because each spawned instance carries its own component, while the tests want one
    // total over them. It outlives a test, hence the reset in MakeTrack.
    static inline int Plays = 0;
};

} // namespace

QUOR_REGISTER(PlayCounter) {}

namespace {

class FXTracksTest : public test::CombatArenaTest {
protected:
    FXTracksTest() {
        // The counter goes onto the template before any track spawns from it, so that the spawned
        // instances carry one too.
        m_Glow->AddComponent<PlayCounter>();
        m_Params = New<UnitParams>(m_Hero->GetSceneObject(), m_Hero, nullptr);
    }

    // Returns a track that is initialized and has agreed to start but has not started; the test
    // calls OnStart itself. Settings missing from the JSON keep their defaults.
    Ref<OpenFXTrack> MakeTrack(std::string_view fields) {
        const auto track = New<OpenFXTrack>();
        engine::ReadJson(engine::Json::Parse(fields), engine::Value::Of(*track), engine::ReadOptions::Authored());
        SetTarget(*track, "m_Prefab", m_Glow);
        SetTarget(*track, "m_Locator", New<ObjLocator>());
        EXPECT_TRUE(track->OnInitialize(m_Params));
        EXPECT_TRUE(track->TryStart(m_Params));
        // Reset last, so that plays from earlier tracks or from the set-up above stay out of the
        // count.
        PlayCounter::Plays = 0;
        return track;
    }

    static bool Emits(const Ref<FXInstance>& instance) {
        return instance->GetTransform()->GetComponent<engine::ParticleSystem>()->IsEmitting();
    }

    /// Glows until it is stopped.
    Ref<SceneObject> m_Glow = test::BuildTemplate("{ ParticleSystem: { Duration: 1, StartLifetime: 0.2 } }", "Glow");
    Ref<CombatUnit> m_Hero = m_Arena.SpawnHero();
    Ref<UnitParams> m_Params;
};

TEST_F(FXTracksTest, ARepeatTrackSpawnsAtItsStartAtEachCutAndAtItsEnd) {
    const auto track = MakeTrack(R"({ "PlayType": "Repeat", "Repeat": { "Total": 4 }, "EndTime": 1 })");
    track->OnStart();
    EXPECT_EQ(PlayCounter::Plays, 1);
    // A Total of 4 over one second puts the cuts at 0.25, 0.5 and 0.75. A cut spawns once time has
    // passed it, not on reaching it: 0.25 still counts 1 play and 0.26 counts 2. With the play at
    // the start that makes 4 by 0.76, and the fifth comes from OnEnd alone.
    for (const auto& [time, plays] : std::vector<std::pair<float, int>>{
             {0.2f, 1}, {0.25f, 1}, {0.26f, 2}, {0.5f, 2}, {0.51f, 3}, {0.74f, 3}, {0.76f, 4}, {0.99f, 4}}) {
        track->OnUpdate(time);
        EXPECT_EQ(PlayCounter::Plays, plays) << "at " << time;
    }
    track->OnEnd();
    EXPECT_EQ(PlayCounter::Plays, 5);
    EXPECT_TRUE(Core::Util::IsTransformMyChild(m_Hero->GetRootTransform(), track->Instance()->GetTransform()))
        << "attached by default";
}

TEST_F(FXTracksTest, AOnceTrackWithADelayStopsItsEffectSoftlyThatMuchLater) {
    const auto track = MakeTrack(R"({ "PlayType": "Once", "DelayDestroy": 0.5 })");
    track->OnStart();
    const Ref<FXInstance> glow = track->Instance();
    // The two steps end at 0.45 and 0.55 seconds, either side of the 0.5 delay, with room for
    // frame rounding. Neither OnUpdate nor OnEnd is called, so the stop depends on engine time
    // only.
    StepFor(0.45f);
    EXPECT_TRUE(Emits(glow));
    StepFor(0.1f);
    EXPECT_FALSE(Emits(glow));
    EXPECT_TRUE(glow->GetTransform()->GetSceneObject()->ActiveSelf()) << "a soft stop lets the last particles live";
}

TEST_F(FXTracksTest, AnInterruptedManagedTrackEndsItsEffect) {
    // Both ways of ending must stop the emission. A stop leaves the object and its instance
    // active; a kill deactivates both.
    for (const bool kill : {false, true}) {
        const auto track = MakeTrack(kill ? R"({ "PlayType": "ManageLifeTime", "KillInsteadOfStop": true })"
                                          : R"({ "PlayType": "ManageLifeTime" })");
        track->OnStart();
        const Ref<FXInstance> glow = track->Instance();
        // Two seconds is twice the glow's Duration of 1, so emission at this point shows that the
        // effect did not end with its first run.
        StepFor(2);
        ASSERT_TRUE(Emits(glow)) << "a managed effect plays until its track ends it";
        track->OnInterrupted();
        EXPECT_FALSE(Emits(glow));
        EXPECT_EQ(glow->GetTransform()->GetSceneObject()->ActiveSelf(), !kill);
        EXPECT_EQ(glow->IsActive(), !kill);
    }
}

TEST_F(FXTracksTest, AnUltimateGivesEachLightItsOwnLayersBack) {
    const auto sun = SceneObject::Create("Sun")->AddComponent<engine::Light>();
    sun->CullingMask = GameUtil::LAYER_ROOMITEMS;
    const auto off = SceneObject::Create("Off")->AddComponent<engine::Light>();
    // A disabled light is to be left alone, so its mask must read 3 both during the ultimate and
    // after it.
    off->SetEnabled(false);
    off->CullingMask = 3;

    const auto track = New<OpenLightingTrack>();
    ASSERT_TRUE(track->OnInitialize(m_Params));
    track->OnStart();
    // LAYER_INDEX_UNITMODEL is a bit number and has to be shifted into a mask, whereas
    // LAYER_ROOMITEMS is used as a mask as it stands.
    EXPECT_EQ(sun->CullingMask, 1 << GameUtil::LAYER_INDEX_UNITMODEL);
    EXPECT_EQ(off->CullingMask, 3);
    track->OnInterrupted();
    EXPECT_EQ(sun->CullingMask, GameUtil::LAYER_ROOMITEMS);
    EXPECT_EQ(off->CullingMask, 3);
}

TEST_F(FXTracksTest, ADestroyTrackDestroysOnlyAJointThatExists) {
    const auto model = SceneObject::Create("Model");
    const auto animator = model->AddComponent<engine::Animator>();
    const auto wing = SceneObject::Create("Wing", model->GetTransform());
    const auto timing = New<SM::AnimatorTrack::Timing>();
    timing->EditorSetID(0);

    // The order matters: the joint that matches nothing goes first, while the wing still exists to
    // show that a failed search destroys neither it nor the model.
    for (const char* joint : {"Tail", "Wing"}) {
        const auto track = New<SM::DestroyTrack>();
        engine::ReadJson(engine::Json::Object({{"Search", "JointInChildren"}, {"JointName", joint}}),
                         engine::Value::Of(*track), engine::ReadOptions::Authored());
        track->Init(timing, *animator, {}, 0, 1);
        track->StateEnter();
        Step();
        EXPECT_TRUE(model);
        // The handle itself is still held here; it converts to false once the object behind it has
        // been destroyed.
        EXPECT_EQ(static_cast<bool>(wing), std::string_view(joint) != "Wing") << joint;
    }
}

} // namespace
