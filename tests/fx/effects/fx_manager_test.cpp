/*
 * Checks the pool that spawns effects: reuse of finished instances, the cap on free-standing ones,
 * scaling, stopping, and survival of the rooms they play in. A spawn gives an FXInstance that
 * stays in use until it ends by itself or its holder stops it, and can then be handed out again.
 * Tests compare references to tell reuse from a new instance, and step time past an effect's
 * length to let it end. The last test needs no pool and computes the lifetime of a bare particle
 * system.
 */
#include "fx/effects/fx_manager.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "fx/effects/fx_components.h"
#include "fx/effects/fx_util.h"
#include "rooms/building/room_builder.h"
#include "rooms/items/room_item.h"
#include "support/allocations.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/test_room.h"
#include "ui/animation/handlers/ui_base_animation_handler.h"

namespace {

using Core::FXInstance;
using Core::FXManager;
using engine::ParticleSystem;
using engine::SceneObject;
using engine::Transform;

/// A puff of particles that dies after a fifth of a second, with a part that follows units and one that follows hit
/// boxes.
Ref<SceneObject> MakePuff(std::string_view name = "Puff") {
    return test::BuildTemplate(R"({
        ParticleSystem: { Loop: false, Duration: 0.2, StartLifetime: 0.2, RateOverTime: 0, Bursts: [{ Time: 0, Count: 4 }] },
        /ByUnit: { scale: 2, FXScaleBehaviour: { Source: "Unit" } },
        /ByHitBox: { scale: 2, FXScaleBehaviour: { Source: "HitBox" } } })",
                               name);
}

Vector3 PartScale(const Ref<FXInstance>& instance, std::string_view part) {
    // Finds the part by name among the scale behaviours. No expected scale is negative, so the -1
    // for a missing part fails the comparison.
    for (const Ref<FXScaleBehaviour>& behaviour : instance->GetTransform()->GetComponentsInChildren<FXScaleBehaviour>())
        if (behaviour->GetSceneObject()->Name() == part) return behaviour->GetTransform()->LocalScale();
    return Vector3(-1);
}

class FXManagerTest : public EngineTest {
protected:
    // The defaults give a free-standing effect, the kind that the cap counts: no parent, and it
    // ends by itself. With autoLifetime false the caller holds it and has to stop it.
    Ref<FXInstance> Spawn(bool autoLifetime = true, const Ref<Transform>& parent = nullptr) {
        return FXManager::Spawn(m_Puff, Vector3(0), engine::Euler(0, 0, 0), parent, autoLifetime);
    }

    Ref<SceneObject> m_Puff = MakePuff();
};

TEST_F(FXManagerTest, HandsOutAFinishedEffectAgainAtTheTemplatesScale) {
    const Ref<FXInstance> first = Spawn();
    first->Scale(FXScaleSource::Unit, {3, 3, 3});
    // The part is authored at scale 2, so a factor of 3 gives 6; the reuse below has to start from
    // 2 again.
    EXPECT_EQ(PartScale(first, "ByUnit"), Vector3(6));
    EXPECT_NE(Spawn(), first) << "it still plays";

    StepFor(0.5f);
    const Ref<FXInstance> again = Spawn();
    EXPECT_EQ(again, first);
    EXPECT_EQ(PartScale(again, "ByUnit"), Vector3(2));
    EXPECT_TRUE(again->IsActive());
}

TEST_F(FXManagerTest, ScalesOnceLikeAFreshInstanceAndCompoundsWithinARun) {
    const Ref<FXInstance> reused = Spawn();
    // Leaves the part at 3 at the end of the first run. If the reuse kept that, the 1.5 below
    // would give 4.5 where the fresh instance has 3.
    reused->Scale(FXScaleSource::Unit, {1.5f, 1.5f, 1.5f});
    StepFor(0.5f);
    ASSERT_EQ(Spawn(), reused);
    reused->Scale(FXScaleSource::Unit, {1.5f, 2, 4});
    const Ref<FXInstance> fresh = Spawn();
    ASSERT_NE(fresh, reused);
    fresh->Scale(FXScaleSource::Unit, {1.5f, 2, 4});
    EXPECT_EQ(PartScale(reused, "ByUnit"), PartScale(fresh, "ByUnit"));
    EXPECT_EQ(PartScale(fresh, "ByUnit"), Vector3(3)) << "the smallest axis, on all three";

    // No new spawn lies between, so this factor applies to the current 3 and gives 6.
    fresh->Scale(FXScaleSource::Unit, {2, 2, 2});
    EXPECT_EQ(PartScale(fresh, "ByUnit"), Vector3(6));
}

/// A crowded fight's free-standing effects of one template are capped: past the limit a spawn shows nothing, while
/// attached and held effects of the same template, and other templates, still spawn; once some have played out, the
/// next frame's spawns are let in again.
TEST_F(FXManagerTest, CapsFreeStandingEffectsOfATemplateUntilSomePlayOut) {
    const Ref<SceneObject> holder = SceneObject::Create("Holder");
    // Fills the cap within one frame, so none can have ended yet.
    for (int i = 0; i < FXManager::MaxFreeStandingPerTemplate; ++i) ASSERT_TRUE(Spawn()) << i;
    EXPECT_FALSE(FXManager::AdmitsFreeStanding(m_Puff));
    EXPECT_FALSE(Spawn()) << "one past the limit";
    EXPECT_TRUE(Spawn(false)) << "held, it is its holder's to stop";
    EXPECT_TRUE(Spawn(true, holder->GetTransform())) << "attached";
    EXPECT_TRUE(FXManager::Spawn(MakePuff("Other"), Vector3(0), engine::Euler(0, 0, 0), nullptr, true));

    StepFor(0.5f);
    EXPECT_TRUE(FXManager::AdmitsFreeStanding(m_Puff));
    for (int i = 0; i < FXManager::MaxFreeStandingPerTemplate; ++i) ASSERT_TRUE(Spawn()) << "after playing out, " << i;
    EXPECT_FALSE(Spawn());
}

/// A refusal is told again for the rest of its frame without asking the pool, and holds for that template and frame
/// only: another template is still let in, and so is the refused one in a later frame in which some have played out.
TEST_F(FXManagerTest, ARefusedTemplateStaysRefusedForItsFrameOnly) {
    // Built from the same description under another name; the cap goes by template object, so this
    // one has a count of its own.
    const Ref<SceneObject> other = MakePuff("Other");
    for (int i = 0; i < FXManager::MaxFreeStandingPerTemplate; ++i) ASSERT_TRUE(Spawn()) << i;
    EXPECT_FALSE(FXManager::AdmitsFreeStanding(m_Puff));
    EXPECT_TRUE(FXManager::AdmitsFreeStanding(other));
    EXPECT_FALSE(FXManager::AdmitsFreeStanding(m_Puff)) << "asked again after another template";
    EXPECT_FALSE(Spawn());
    // A new frame drops the remembered refusal and has the uses asked again; one frame is too
    // short for particles that live 0.2 s.
    Step();
    EXPECT_FALSE(FXManager::AdmitsFreeStanding(m_Puff)) << "all still play";
    StepFor(0.5f);
    EXPECT_TRUE(FXManager::AdmitsFreeStanding(m_Puff)) << "played out";
    EXPECT_TRUE(Spawn());
}

/// The cap lets a spawn in again in the very frame in which a use has played out, as it would if it asked every use
/// every frame, though it asks a use only once it could have ended: its cycle over, its last particle gone, or a
/// soft stop that ended what it emits.
TEST_F(FXManagerTest, TheCapFindsAPlayedOutUseInTheFrameInWhichItEnds) {
    // A burst whose particles die well before its cycle ends, and whose cycle goes on past its last particle.
    for (const char* fields : {"Duration: 0.5, StartLifetime: 0.2", "Duration: 0.2, StartLifetime: 0.4"}) {
        // In the first variant a soft stop moves the end from 0.5 s, where the cycle ends, to 0.2
        // s, where the last particle dies. In the second the particles live until 0.4 s either
        // way.
        for (const bool softStop : {false, true}) {
            SCOPED_TRACE(Concat(fields, softStop ? ", stopped" : ""));
            const Ref<SceneObject> flash = test::BuildTemplate(
                Concat("{ ParticleSystem: { Loop: false, RateOverTime: 0, Bursts: [{ Time: 0, Count: 3 }], ", fields,
                       " } }"),
                "Flash");
            const auto spawn = [&] { return FXManager::Spawn(flash, Vector3(0), Quaternion(), nullptr, true); };
            const Ref<FXInstance> first = spawn();
            ASSERT_TRUE(first);
            const auto systems = first->GetTransform()->GetComponentsInChildren<ParticleSystem>();
            // Gives the first use a lead of one frame, so that it ends while the rest still play
            // and the freed place can only be its own.
            Step();
            for (int i = 1; i < FXManager::MaxFreeStandingPerTemplate; ++i) ASSERT_TRUE(spawn()) << i;
            bool ended = false;
            for (int frame = 0; frame < 60 && !ended; ++frame) {
                Step();
                // Comes after about 0.17 s, while the particles of both variants still live, so
                // the use plays on for a while after the stop.
                if (softStop && frame == 8) first->Stop();
                // The first use, spawned a frame before the rest, ends first; asking its systems frees nothing.
                ended = std::ranges::none_of(systems, [](const auto& system) { return system->IsAlive(false); });
                EXPECT_EQ(FXManager::AdmitsFreeStanding(flash), ended) << "frame " << frame;
            }
            // Sixty frames are one second, longer than both variants last; without this check a
            // use that never ended would pass.
            EXPECT_TRUE(ended);
            FXManager::ProtectInstancesFromParentDestruction();
        }
    }
}

/// A use that certainly plays on is not asked again, but one whose clone was destroyed meanwhile makes room at the
/// next frame, whatever else was destroyed in between or not.
TEST_F(FXManagerTest, AUseWhoseCloneIsDestroyedLeavesTheCap) {
    const Ref<SceneObject> flash = test::BuildTemplate(
        "{ ParticleSystem: { Loop: false, RateOverTime: 0, Bursts: [{ Time: 0, Count: 3 }], Duration: 5, "
        "StartLifetime: 5 } }",
        "Flash");
    const auto spawn = [&] { return FXManager::Spawn(flash, Vector3(0), Quaternion(), nullptr, true); };
    std::vector<Ref<FXInstance>> uses;
    for (int i = 0; i < FXManager::MaxFreeStandingPerTemplate; ++i) uses.push_back(spawn());
    ASSERT_TRUE(uses.back());
    for (const int victim : {5, 40}) {
        // A refusal holds for its whole frame, so a new answer needs a new frame. The few frames
        // used here are nothing against the 5 s that the uses last.
        Step();
        EXPECT_FALSE(FXManager::AdmitsFreeStanding(flash)) << "all play on";
        Step();
        EXPECT_FALSE(FXManager::AdmitsFreeStanding(flash)) << "asked again, all still play on";
        DestroyImmediate(uses[static_cast<size_t>(victim)]->GetTransform()->GetSceneObject());
        Step();
        EXPECT_TRUE(FXManager::AdmitsFreeStanding(flash)) << victim;
        // Fills the freed place, so the second victim starts from a full cap too. The pool takes
        // the use whose clone is gone and builds it again, which gives the warning.
        uses[static_cast<size_t>(victim)] = spawn();
        EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::HasSubstr("Re-initializing Flash")));
    }
    FXManager::ProtectInstancesFromParentDestruction();
}

TEST_F(FXManagerTest, ObeysOnlyItsOwnSourceAndFlattensXZ) {
    const Ref<FXInstance> instance = Spawn();
    instance->Scale(FXScaleSource::HitBox, {2, 3, 4});
    EXPECT_EQ(PartScale(instance, "ByUnit"), Vector3(2));
    // Without a flattening type the smallest axis counts: 2 times the authored 2 is 4.
    EXPECT_EQ(PartScale(instance, "ByHitBox"), Vector3(4));

    // The behaviours come in the order of the template, so 1 is the hit box part, now at scale 4.
    const auto flat = instance->GetTransform()->GetComponentsInChildren<FXScaleBehaviour>()[1];
    engine::ReadJson(engine::Json::Parse(R"({"ScaleType": "XZ"})"), engine::Value::Of(*flat),
                     engine::ReadOptions::Authored());
    flat->Scale(FXScaleSource::HitBox, {2, 3, 4});
    // XZ keeps the axes apart and drops the height: 4 * 2, 0 and 4 * 4. The last scale is kept as
    // it was passed in.
    EXPECT_EQ(flat->GetTransform()->LocalScale(), Vector3(8, 0, 16));
    EXPECT_EQ(flat->GetLastScale(), Vector3(2, 3, 4));
}

TEST_F(FXManagerTest, TakesAParentsLayerAndDropsItWithoutOne) {
    const auto parent = SceneObject::Create("Hero");
    parent->SetLayer(9);
    const Ref<FXInstance> instance = Spawn(false, parent->GetTransform());
    for (const Ref<Transform>& part : instance->GetTransform()->GetComponentsInChildren<Transform>())
        EXPECT_EQ(part->GetSceneObject()->Layer(), 9) << part->Name();

    // A kill frees the instance at once, with no time to step, so the next spawn gets it back and
    // must clear layer 9 from its parts.
    instance->Stop(true);
    ASSERT_EQ(Spawn(false), instance);
    for (const Ref<Transform>& part : instance->GetTransform()->GetComponentsInChildren<Transform>())
        EXPECT_EQ(part->GetSceneObject()->Layer(), 0) << part->Name();
    EXPECT_EQ(instance->GetTransform()->Parent(), FXManager::Instance()->GetTransform());
}

TEST_F(FXManagerTest, FollowsASoftStopOnceWithItsEndEffectAndAKillWithNothing) {
    const auto spark = MakePuff("Spark");
    const auto onEnd = m_Puff->AddComponent<FXOnEnd>();
    // Set on the template before the first spawn, so that the clones carry it.
    onEnd->GetType().FindField("m_FXPrefab")->Of(engine::Value::Of(*onEnd)).SetTarget(spark);

    const Ref<FXInstance> instance = Spawn(false);
    instance->Scale(FXScaleSource::Unit, {3, 3, 3});
    instance->Stop(true);
    EXPECT_FALSE(FXManager::Exists(spark));

    ASSERT_EQ(Spawn(false), instance);
    // The new run starts at the template's scale, so the effect is scaled again; the spark has to
    // take over the factor 3 and show its own part at 6.
    instance->Scale(FXScaleSource::Unit, {3, 3, 3});
    instance->GetTransform()->SetPosition({1, 0, 5});
    instance->Stop(false);
    ASSERT_TRUE(FXManager::Exists(spark));
    std::vector<Ref<PoolInstance>> sparks;
    std::string name;
    FXManager::Instance()->GetDebugItems(spark->InstanceId(), name, sparks);
    ASSERT_EQ(sparks.size(), 1u);
    const Ref<FXInstance> follow = Cast<FXInstance>(sparks[0]);
    EXPECT_EQ(follow->GetTransform()->Position(), Vector3(1, 0, 5));
    EXPECT_EQ(PartScale(follow, "ByUnit"), Vector3(6));

    StepFor(0.5f);
    // By now the stopped effect's particles are gone too, and that end may not spawn a second
    // spark.
    FXManager::Instance()->GetDebugItems(spark->InstanceId(), name, sparks);
    EXPECT_EQ(sparks.size(), 1u);
}

TEST_F(FXManagerTest, AnEffectThatEndsByItselfTakesItsMeshWithItsParticles) {
    // A ray or a mark drawn as a mesh beside its sparks: once the sparks have played out, a free instance that still
    // drew the mesh would leave the ray standing in the room until the pool happened to reuse it.
    const Ref<SceneObject> ray = test::BuildTemplate(R"({
        ParticleSystem: { Loop: false, Duration: 0.2, StartLifetime: 0.2, RateOverTime: 20 },
        /Ray: { MeshRenderer: {} } })",
                                                     "Ray");
    const auto mesh = [](const Ref<FXInstance>& instance) {
        return instance->GetTransform()->GetComponentInChildren<engine::MeshRenderer>();
    };
    const Ref<FXInstance> free = FXManager::Spawn(ray, Vector3(0), engine::Euler(0, 0, 0), nullptr, true);
    const Ref<FXInstance> held = FXManager::Spawn(ray, Vector3(0), engine::Euler(0, 0, 0), nullptr, false);
    // The system emits for 0.2 s and its last particles live up to 0.2 s more, so at 0.2 s it
    // still plays and at 0.7 s it is done.
    StepFor(0.2f);
    EXPECT_TRUE(free->IsActive());
    EXPECT_TRUE(mesh(free)->Enabled()) << "it shows while its sparks fly";

    StepFor(0.5f);
    // Checked before IsActive(), so that asking the instance can't be what switches the mesh off.
    EXPECT_FALSE(mesh(free)->Enabled()) << "the pool's own walk finds it finished, with no one asking";
    EXPECT_FALSE(free->IsActive());
    EXPECT_TRUE(held->IsActive());
    EXPECT_TRUE(mesh(held)->Enabled()) << "an effect that its owner holds shows until the owner stops it";

    ASSERT_EQ(FXManager::Spawn(ray, Vector3(0), engine::Euler(0, 0, 0), nullptr, true), free);
    EXPECT_TRUE(mesh(free)->Enabled());
}

TEST_F(FXManagerTest, RecallsRoomEffectsUnderThePoolAsFreeInstances) {
    const auto room = SceneObject::Create("Room");
    const Ref<FXInstance> instance = Spawn(false, room->GetTransform());
    // Has to come before the room is destroyed: it moves the instance back under the pool, and a
    // clone left below the room would go with it.
    FXManager::ProtectInstancesFromParentDestruction();
    DestroyImmediate(room);

    EXPECT_TRUE(instance->IsValid());
    EXPECT_FALSE(instance->IsActive());
    EXPECT_EQ(instance->GetTransform()->Parent(), FXManager::Instance()->GetTransform());
    EXPECT_EQ(FXManager::Instance()->GetTransform()->GetSceneObject()->Tag(), "Persist");
    EXPECT_EQ(Spawn(), instance);
}

TEST_F(FXManagerTest, AnEffectOfUIAnimationsIsInUseWhileOneOfThemPlays) {
    const Ref<SceneObject> label = test::BuildTemplate(R"({ rect: {}, CanvasGroup: {},
        UIAlphaAnimationHandler: { Target: ".", Trigger: "OnEnable", UseUnScaledTime: true,
            Animation: { ContentDuration: 0.5 } },
        /Pop: { rect: {}, UIScaleAnimationHandler: { Target: ".", Trigger: "OnEnable", UseUnScaledTime: true,
            Animation: { ContentDuration: 0.25 } } } })",
                                                       "Label");
    const auto spawn = [&] { return FXManager::Spawn(label, Vector3(0), engine::Euler(0, 0, 0), nullptr, true); };
    const Ref<FXInstance> first = spawn();
    // 0.375 s lies between the 0.25 s of the child's animation and the 0.5 s of the root's.
    StepFor(0.375f);
    EXPECT_TRUE(first->IsActive()) << "the longer animation plays on";
    EXPECT_NE(spawn(), first);
    StepFor(0.25f);
    EXPECT_FALSE(first->IsActive());

    // Played again by the pool; then the playing handler goes with its object, and nothing is left to show.
    ASSERT_EQ(spawn(), first);
    StepFor(0.375f);
    EXPECT_TRUE(first->IsActive());
    // GetComponent() finds the root's handler, the one still playing at this time. The Step()
    // after it lets the pool notice that the handler is gone.
    Destroy(first->GetTransform()->GetComponent<UI::UIBaseAnimationHandler>());
    Step();
    EXPECT_FALSE(first->IsActive());

    // A clone destroyed by someone else is made again, and counts only its own handlers.
    DestroyImmediate(first->GetTransform()->GetSceneObject());
    ASSERT_EQ(spawn(), first);
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::HasSubstr("Re-initializing Label")));
    EXPECT_TRUE(first->IsActive());
    StepFor(0.625f);
    EXPECT_FALSE(first->IsActive());
}

TEST_F(FXManagerTest, KeepsNoMoreInstancesAfterTenRoomsThanAfterTheFirstAndRespawnsWithoutAllocating) {
    // Counts the instances of all templates, in use or free, so growth under any template shows.
    const auto pooled = [] {
        size_t count = 0;
        for (const int32_t id : FXManager::Instance()->GetIDs()) {
            std::string name;
            std::vector<Ref<PoolInstance>> instances;
            FXManager::Instance()->GetDebugItems(id, name, instances);
            count += instances.size();
        }
        return count;
    };
    test::TestRoom room;
    size_t afterFirst = 0;
    for (int index = 0; index < 10; ++index) {
        ASSERT_TRUE(room.Build(test::TestRoom::Layout("RoomLayout_11x21")));
        ASSERT_GE(room.Setup(), 0);
        room.Pre();
        // One held effect per room item plus a self-ending one. None is stopped here, so they have
        // to come back to the pool with the teardown for the next room to reuse them.
        for (const Ref<Rooms::RoomItem>& item : room.Builder().RoomItems()) Spawn(false, item->GetTransform());
        Spawn(true, room.Builder().RoomItems().front()->GetTransform());
        room.Active();
        room.Complete();
        room.Post();
        room.Teardown();
        if (index == 0) afterFirst = pooled();
    }
    EXPECT_GT(afterFirst, 0u);
    EXPECT_EQ(pooled(), afterFirst);

    // Makes sure a free instance exists before the counter starts, so what is counted is a reuse
    // and its stop alone.
    const Ref<FXInstance> warm = Spawn(false);
    warm->Stop(true);
    const AllocationCounter allocations;
    const Ref<FXInstance> again = Spawn(false);
    again->Stop(true);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(again, warm);
}

TEST_F(FXManagerTest, DrawsMenuEffectsAboveTheirMenuUnlessAuthoredHigher) {
    const auto menu = SceneObject::Create("Menu", TypeOf<engine::RectTransform>());
    menu->AddComponent<engine::Canvas>()->SetSortOrder(10);
    const auto effect = SceneObject::Create("Glow", menu->GetTransform());
    const auto low = SceneObject::Create("Low", effect->GetTransform())->AddComponent<engine::ParticleSystemRenderer>();
    const auto high =
        SceneObject::Create("High", effect->GetTransform())->AddComponent<engine::ParticleSystemRenderer>();
    low->SortingOrder = 5;
    high->SortingOrder = 20;
    effect->AddComponent<FXSort>();
    // The sorting is done at the component's start, which comes with the next frame. 5 lies below
    // the menu's 10 and becomes 15; 20 is already above it and stays.
    Step();
    EXPECT_EQ(low->SortingOrder, 15);
    EXPECT_EQ(high->SortingOrder, 20);

    const auto stray = SceneObject::Create("Stray")->AddComponent<FXSort>();
    Step();
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("FXSort.Start() Stray could not find GameMenu")));
}

TEST(FXUtilTest, BurstLifetimeEndsWithTheLastBurstsParticlesUnderTheLimit) {
    ParticleSystem system;
    system.RateOverTime = 0.0f;
    system.StartLifetime = 2.0f;
    system.Bursts = {engine::ParticleBurst{.Time = 0}, engine::ParticleBurst{.Time = 1}};
    // The last burst at 1 s plus a life of 2 s gives 3. Under a limit of 2.5 that burst falls out
    // and the first one counts, 0 + 2.
    EXPECT_EQ(FXUtil::CalculateParticalSystemLifetime(system), 3);
    EXPECT_EQ(FXUtil::CalculateParticalSystemLifetime(system, 2.5f), 2);

    system.RateOverTime = 10.0f;
    system.StartDelay = 0.5f;
    system.Duration = 1;
    // With a steady rate the sum is 0.5 delay + 1 duration + 2 life = 3.5. Above the limit the
    // answer is then 0, though the bursts are still set.
    EXPECT_EQ(FXUtil::CalculateParticalSystemLifetime(system), 3.5f);
    EXPECT_EQ(FXUtil::CalculateParticalSystemLifetime(system, 3), 0);
}

} // namespace
