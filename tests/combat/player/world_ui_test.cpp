#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "act/hosts/act_method_track.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/player/world_ui/health_bar.h"
#include "combat/player/world_ui/health_bar_ui_object.h"
#include "combat/player/world_ui/hit_text.h"
#include "combat/player/world_ui/unit_indicators.h"
#include "combat/player/world_ui/unit_shadow_behaviour.h"
#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_text_info.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/loading/unit_loader.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "combat/units/unit_data.h"
#include "content/bundles/content_abm.h"
#include "core/pools/pool_instance.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/light.h"
#include "engine/gfx/quality_settings.h"
#include "engine/gfx/renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/authored_event.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "run/bundle_unit_handle.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/near.h"
#include "support/pixels.h"
#include "support/tables.h"
#include "support/test_room.h"

namespace {

using test::CombatArena;
using testing::ElementsAre;

bool MobBarShown(const CombatUnit& unit) {
    return unit.GetWorldUI()->Elements().at(0)->GetSceneObject()->ActiveSelf();
}

class WorldUITest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({0, 0, -3});
        m_Brute = m_Arena.SpawnMob("Brute", {-2.5f, 0, 1});
        m_Spitter = m_Arena.SpawnMob("Spitter", {2.5f, 0, 1});
        Step();
    }

    static Ref<HealthBarUIObject> MobBar(const CombatUnit& unit) {
        return Cast<HealthBarUIObject>(unit.GetWorldUI()->Elements().at(0));
    }
    /// The damage numbers that are showing.
    static std::vector<std::string> ShownNumbers() {
        std::vector<std::string> numbers;
        for (const Ref<HitTextDamage>& text : engine::FindObjectsOfType<HitTextDamage>()) {
            if (text->IsInUse()) numbers.push_back(text->DamageText()->GetText());
        }
        return numbers;
    }
    static bool RingShown(const CombatUnit& unit) {
        return unit.GetTransform()->Find("TargetRing")->GetSceneObject()->ActiveSelf();
    }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
    Ref<CombatUnit> m_Spitter;
};

TEST_F(WorldUITest, AHitShowsItsRoundedChangeNeverZeroAndTheTextGoesAway) {
    struct Case {
        float Amount;
        const char* Shown;
    };
    // The pools of the texts were filled when the units started, so that the first hit of a fight clones none.
    const size_t prepared = engine::FindObjectsOfType<HitTextDamage>(true).size();
    EXPECT_GE(prepared, static_cast<size_t>(HitText::MaxLive));
    for (const Case& c : {Case{-0.4f, "1"}, Case{-12.5f, "12"}, Case{-13.5f, "14"}}) {
        CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", c.Amount)}));
        EXPECT_THAT(ShownNumbers(), ElementsAre(c.Shown)) << c.Amount;
        ASSERT_TRUE(StepUntil([] { return ShownNumbers().empty(); }, 3));
    }
    EXPECT_EQ(engine::FindObjectsOfType<HitTextDamage>(true).size(), prepared);
}

TEST_F(WorldUITest, WhatThePassReadsOfAnElementStartsALineOfMemory) {
    // The manager's pass reads the head of an element and the three lines from `InlineLineStart`: the clones put them
    // where a line begins, pooled texts and bars alike.
    std::vector<const WorldUIObject*> elements{MobBar(*m_Brute).Get()};
    for (const Ref<HitTextDamage>& text : engine::FindObjectsOfType<HitTextDamage>(true))
        elements.push_back(text.Get());
    ASSERT_GT(elements.size(), 1u);
    for (const WorldUIObject* element : elements)
        EXPECT_EQ((reinterpret_cast<uintptr_t>(element) + WorldUIObject::InlineLineStart()) % 64, 0u)
            << element->Name();
}

/// A crowded fight shows at most `MaxLive` texts: each hit past it retires the oldest still floating once that one has
/// been shown for `MinShown`, while every hit still lands whole. Until then the hits past the cap make no text, and
/// clone none.
TEST_F(WorldUITest, HitTextsPastTheCapRetireTheOldestFirst) {
    // Small cuts, so that the Brute outlives them all.
    const Ref<SOHit> cut = CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -0.4f)});
    const float before = m_Brute->GetHealth()->GetCurrentHealth();
    const size_t clonesBefore = engine::FindObjectsOfType<HitTextDamage>(true).size();
    constexpr int Hits = HitText::MaxLive + 5;
    for (int i = 0; i < Hits; ++i) CombatArena::Hit(*m_Hero, *m_Brute, cut);
    EXPECT_EQ(CountOf(ShownNumbers()), HitText::MaxLive);
    EXPECT_NEAR(m_Brute->GetHealth()->GetCurrentHealth(), before - 0.4f * Hits, 1e-3f);
    const size_t clones = engine::FindObjectsOfType<HitTextDamage>(true).size();
    EXPECT_LE(clones, clonesBefore + HitText::MaxLive) << "a hit past the cap in its frame makes no clone";
    // A frame later the texts are still too young to give way: the same ones float.
    Step();
    const auto uses = [] {
        std::vector<uint32_t> found;
        for (const Ref<HitTextDamage>& text : engine::FindObjectsOfType<HitTextDamage>()) {
            if (text->IsInUse()) found.push_back(text->FXInstance()->UseID());
        }
        return found;
    };
    const std::vector<uint32_t> floating = uses();
    for (int i = 0; i < 5; ++i) CombatArena::Hit(*m_Hero, *m_Brute, cut);
    EXPECT_EQ(uses(), floating);
    EXPECT_TRUE(HitText::IsFull());
    // Once they have been read, each hit retires the oldest first, and the pool hands that text out again.
    StepFor(static_cast<float>(HitText::MinShown));
    EXPECT_FALSE(HitText::IsFull());
    for (int i = 0; i < 5; ++i) CombatArena::Hit(*m_Hero, *m_Brute, cut);
    EXPECT_EQ(CountOf(ShownNumbers()), HitText::MaxLive);
    EXPECT_NE(uses(), floating);
    EXPECT_EQ(engine::FindObjectsOfType<HitTextDamage>(true).size(), clones);
    ASSERT_TRUE(StepUntil([] { return ShownNumbers().empty(); }, 3));
}

/// A text that a new one retires plays again in place, as the new one, wherever a kill of it and a spawn would hand
/// that very instance out: the same scenario run both ways shows the same texts, frame by frame, in the same
/// instances and the same order, with the same values of their animations and places, and retires the same ones
/// later. Texts that the pass places first show where those placed at once do.
TEST_F(WorldUITest, ARetiredTextPlaysAgainInPlaceAsAKilledAndSpawnedOneWould) {
    const Ref<HitText> original = test::BuildTemplate(R"({ template: "HitText_Damage" })")->GetComponent<HitText>();
    const Ref<WorldUIManager> manager = WorldUIManager::Get();
    const Ref<engine::Transform> anchor = m_Brute->GetRootTransform();
    const Ref<SOHit> nothing = New<SOHit>();
    std::vector<const HitText*> clones;
    const auto identity = [&](const HitText& text) {
        const auto found = std::ranges::find(clones, &text);
        if (found != clones.end()) return static_cast<int>(found - clones.begin());
        clones.push_back(&text);
        return CountOf(clones) - 1;
    };
    struct Shown {
        int Text;
        uint32_t Use;
        std::string Number;
        float Alpha;
        Vector3 NumberScale;
        Vector3 Position;
        Quaternion Rotation;
        int Sibling;
        bool operator==(const Shown&) const = default;
    };
    struct Trace {
        std::vector<std::vector<Shown>> Frames;
        std::vector<int> Retired;
        int InPlace = 0;
        int Refused = 0;
    };
    const engine::RandomState seed = engine::Random::Global().State();
    const auto run = [&](bool inPlace) {
        Trace trace;
        std::vector<Ref<HitText>> texts;
        std::map<int, uint32_t> firstUse;
        engine::Random::Global().SetState(seed);
        const auto show = [&](Vector3 at) {
            HitInstance::Apply(HitContext(*m_Hero), *m_Brute, nothing, {at, {}, {}}, [&](HitInstance& hit) {
                Ref<HitText> retiring;
                ASSERT_TRUE(HitText::MakeRoom(retiring));
                if (retiring) trace.Retired.push_back(identity(*retiring));
                Ref<HitText> text = inPlace && retiring ? manager->RestartPooled(retiring, original, anchor) : nullptr;
                if (inPlace && retiring) ++(text ? trace.InPlace : trace.Refused);
                if (!text) {
                    if (retiring) HitText::Retire(retiring);
                    // As a hit does it, where the restart is tried: left for the pass to place.
                    text = manager->GetOrCreatePooled(
                        original, anchor, inPlace ? WorldUIManager::Placing::ByNextPass : WorldUIManager::Placing::Now);
                }
                ASSERT_TRUE(text);
                texts.push_back(text);
                text->Setup(hit, m_Brute, HitTextInfo{});
                HitText::Admit(text);
            });
        };
        const auto record = [&] {
            std::vector<Shown> frame;
            for (const Ref<HitTextDamage>& text : engine::FindObjectsOfType<HitTextDamage>()) {
                if (!text->IsInUse()) continue;
                // Only this template's texts show: a hit that changes nothing shows none of the unit's own.
                EXPECT_NE(std::ranges::find(texts, Ref<HitText>(text)), texts.end());
                const int id = identity(*text);
                const uint32_t use = text->FXInstance()->UseID();
                firstUse.try_emplace(id, use);
                const engine::Transform& number = *text->DamageText()->GetTransform();
                frame.push_back({id, use - firstUse[id], text->DamageText()->GetText(),
                                 text->GetComponent<engine::CanvasGroup>()->Alpha(), number.LocalScale(),
                                 text->GetTransform()->Position(), text->GetTransform()->Rotation(),
                                 text->GetTransform()->SiblingIndex()});
            }
            std::ranges::sort(frame, {}, &Shown::Text);
            trace.Frames.push_back(std::move(frame));
        };
        // As many as may float, over a few points, four to a frame; then, once they have been read, a new one a frame.
        for (int i = 0; i < HitText::MaxLive; ++i) {
            show({-2.5f + 0.1f * static_cast<float>(i % 7), 1, 1});
            if (i % 4 == 3) {
                Step();
                record();
            }
        }
        StepFor(static_cast<float>(HitText::MinShown));
        record();
        for (int i = 0; i < 8; ++i) {
            // A young text ends early, and lies in the pool before the oldest: from then on a new text takes the first
            // free one, and a kill and a spawn would not hand out the one retired.
            if (i == 3) HitText::Retire(texts.at(HitText::MaxLive + 1));
            show({2.5f, 1, 1 + 0.2f * static_cast<float>(i)});
            Step();
            record();
        }
        while (!trace.Frames.back().empty()) {
            Step();
            record();
        }
        return trace;
    };
    // Once to fill the template's pool, so that both runs find its texts made and free.
    run(false);
    const Trace spawned = run(false);
    const Trace restarted = run(true);
    EXPECT_GT(restarted.InPlace, 0);
    EXPECT_GT(restarted.Refused, 0) << "a free text before the retired one is handed out instead";
    EXPECT_EQ(spawned.Retired, restarted.Retired);
    ASSERT_EQ(spawned.Frames.size(), restarted.Frames.size());
    for (size_t i = 0; i < spawned.Frames.size(); ++i) EXPECT_TRUE(spawned.Frames[i] == restarted.Frames[i]) << i;
}

/// What nobody can see costs nothing: a hit off screen makes no text, and a text that floats off screen ends. The hit
/// lands whole either way, and the game's random numbers run on as if the text had shown.
TEST_F(WorldUITest, AHitOffScreenShowsNoTextAndATextThatLeavesTheScreenEnds) {
    const Ref<SOHit> cut = CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -2)});
    const Ref<engine::Transform> camera = engine::Camera::Main()->GetTransform();
    const Vector3 home = camera->Position();
    const engine::RandomState start = engine::Random::Global().State();
    CombatArena::Hit(*m_Hero, *m_Brute, cut);
    const engine::RandomState shown = engine::Random::Global().State();
    EXPECT_THAT(ShownNumbers(), ElementsAre("2"));
    camera->SetPosition(home + Vector3(0, 0, -500));
    Step();
    EXPECT_TRUE(ShownNumbers().empty());

    engine::Random::Global().SetState(start);
    const float before = m_Brute->GetHealth()->GetCurrentHealth();
    CombatArena::Hit(*m_Hero, *m_Brute, cut);
    EXPECT_TRUE(ShownNumbers().empty());
    EXPECT_NEAR(m_Brute->GetHealth()->GetCurrentHealth(), before - 2, 1e-3f);
    EXPECT_EQ(engine::Random::Global().State(), shown);
    camera->SetPosition(home);
}

TEST_F(WorldUITest, AHitTextStaysWhereItsHitLandedAfterTheRecordIsReused) {
    const auto original = test::BuildTemplate(R"({ rect: {}, HitTextDamage: { UseHitLocation: true, CloudSize: 0,
        DamageText: "N:Text" }, /N: { Text: {} }, CanvasGroup: {},
        UIAlphaAnimationHandler: { Target: ".", Trigger: "OnEnable", Animation: { AlphaCurve: "linear" } } })")
                              ->GetComponent<HitTextDamage>();
    Ref<HitTextDamage> text;
    const auto show = [&](HitInstance& hit) {
        text = WorldUIManager::Get()->GetOrCreatePooled(original, m_Brute->GetRootTransform());
        text->Setup(hit, m_Brute, HitTextInfo{});
    };
    const Ref<SOHit> cut = CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -5)});
    HitInstance::Apply(HitContext(*m_Hero), *m_Brute, cut, {{-2, 1, 1}, {}, {}}, show);
    HitInstance::Apply(HitContext(*m_Hero), *m_Spitter, cut, {{7, 7, 7}, {}, {}});
    Step(2);
    EXPECT_THAT(text->GetTransform()->Position(), test::Near(Vector3(-2, 1, 1)));
}

TEST_F(WorldUITest, MobBarsWaitForAWoundThatChangesHealthWhileTheHerosShowsAtOnce) {
    const Ref<PlayerUIObject> heroBar = Cast<PlayerUIObject>(m_Hero->GetWorldUI()->Elements().at(0));
    EXPECT_TRUE(heroBar->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(heroBar->GetComponentInChildren<engine::Text>()->GetText(), "200");
    EXPECT_FALSE(MobBar(*m_Brute)->GetSceneObject()->ActiveSelf());

    // A hit that changes nothing leaves the bar hidden.
    CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Tap", {CombatArena::MakeEffect("Tap", 0)}));
    EXPECT_FALSE(MobBar(*m_Brute)->GetSceneObject()->ActiveSelf());
    CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -10)}));
    EXPECT_TRUE(MobBar(*m_Brute)->GetSceneObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(MobBar(*m_Brute)->GetHealthBar()->GetHealthImage()->FillAmount(), 0.75f);
    EXPECT_FALSE(MobBar(*m_Spitter)->GetSceneObject()->ActiveSelf());

    CombatArena::Hit(*m_Brute, *m_Hero, CombatArena::MakeHit("Bite", {CombatArena::MakeEffect("Bite", -50)}));
    EXPECT_EQ(heroBar->GetComponentInChildren<engine::Text>()->GetText(), "150");

    m_Brute->GetWorldUI()->SetVisible(false);
    EXPECT_FALSE(MobBar(*m_Brute)->GetSceneObject()->ActiveSelf());
    m_Brute->GetWorldUI()->SetVisible(true);
    EXPECT_TRUE(MobBar(*m_Brute)->GetSceneObject()->ActiveSelf());
}

/// A bar whose point is off screen is culled: it is neither moved nor drawn, and nothing in it marks the world canvas
/// for painting, hits and all. It comes back where its mob is, with the health that the mob has then.
TEST_F(WorldUITest, ABarOffScreenCostsNothingAndComesBackAsItIsThen) {
    const Ref<SOHit> cut = CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -10)});
    CombatArena::Hit(*m_Hero, *m_Brute, cut);
    Step();
    const Ref<HealthBarUIObject> bar = MobBar(*m_Brute);
    const engine::CanvasPainter& painter = bar->GetComponent<engine::Image>()->GetCanvas()->Painter();
    engine::DrawQueue queue;
    const auto drawFrame = [&queue](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            queue.Clear();
            engine::DrawQueue::Collecting()(queue);
        }
    };
    EXPECT_FALSE(bar->IsCulled());

    const Ref<engine::Transform> camera = engine::Camera::Main()->GetTransform();
    const Vector3 home = camera->Position();
    camera->SetPosition(home + Vector3(0, 0, -500));
    drawFrame(2);
    ASSERT_TRUE(bar->IsCulled());
    const Vector3 culledAt = bar->GetTransform()->Position();
    const int paints = painter.PaintCount();
    m_Brute->GetRootTransform()->SetPosition(m_Brute->GetRootTransform()->Position() + Vector3(1, 0, 0));
    CombatArena::Hit(*m_Hero, *m_Brute, cut);
    drawFrame(80);
    EXPECT_EQ(painter.PaintCount(), paints);
    EXPECT_EQ(bar->GetTransform()->Position(), culledAt);

    camera->SetPosition(home);
    drawFrame(1);
    EXPECT_FALSE(bar->IsCulled());
    EXPECT_GT(painter.PaintCount(), paints);
    EXPECT_THAT(bar->GetTransform()->Position(), test::Near(bar->GetOffset()));
    const Ref<UI::HealthBar>& health = bar->GetHealthBar();
    EXPECT_FLOAT_EQ(health->GetHealthImage()->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(health->GetHealthLaggyImage()->FillAmount(), 0.5f) << "the trail ran on while it was culled";
}

/// The pass keeps each bar's screen test while its point and the view stand: a change of the camera's lens alone
/// culls a bar and shows it again.
TEST_F(WorldUITest, AStillBarIsCulledAndShownAgainAsTheLensAloneChanges) {
    CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -10)}));
    Step(2);
    const Ref<HealthBarUIObject> bar = MobBar(*m_Brute);
    ASSERT_FALSE(bar->IsCulled());
    engine::Camera& camera = *engine::Camera::Main();
    const Vector3 at = bar->GetOffset();
    const float fieldOfView = camera.FieldOfView;
    // Each lens narrows the view until the bar leaves it, then gives the view back.
    const std::pair<std::string_view, std::function<void(bool)>> lenses[] = {
        {"a narrow field of view", [&](bool narrow) { camera.FieldOfView = narrow ? 1 : fieldOfView; }},
        {"a small orthographic view",
         [&](bool narrow) {
             camera.Orthographic = narrow;
             if (narrow) camera.OrthographicSize = 0.01f;
         }},
    };
    for (const auto& [lens, narrow] : lenses) {
        narrow(true);
        Step();
        EXPECT_TRUE(bar->IsCulled()) << lens;
        narrow(false);
        Step();
        EXPECT_FALSE(bar->IsCulled()) << "after " << lens;
    }
    EXPECT_EQ(bar->GetOffset(), at) << "the bar's point stood still throughout";
}

/// A hidden bar leaves the manager's pass, and comes back to it as it shows, however it is shown.
TEST_F(WorldUITest, AHiddenBarIsPlacedAgainOnceItShows) {
    const Ref<HealthBarUIObject> bar = MobBar(*m_Brute);
    ASSERT_FALSE(bar->GetSceneObject()->ActiveSelf());
    m_Brute->GetRootTransform()->SetPosition(m_Brute->GetRootTransform()->Position() + Vector3(1, 0, 0));
    Step(2);
    bar->GetSceneObject()->SetActive(true);
    Step();
    EXPECT_THAT(bar->GetTransform()->Position(), test::Near(bar->GetOffset()));
    m_Brute->GetRootTransform()->SetPosition(m_Brute->GetRootTransform()->Position() + Vector3(0, 0, 1));
    Step();
    EXPECT_THAT(bar->GetTransform()->Position(), test::Near(bar->GetOffset())) << "it follows its mob again";
}

/// The pass takes an element's anchor as it last saw it alive only while nothing has been destroyed: once the anchor
/// is, the element stays where it was, wherever the gone anchor's fields say it stands.
TEST_F(WorldUITest, ABarLeftByItsDestroyedAnchorStaysWhereItWas) {
    const Ref<HealthBarUIObject> bar = MobBar(*m_Brute);
    const Ref<engine::Transform> anchor = engine::SceneObject::Create("Anchor")->GetTransform();
    anchor->SetPosition({1, 0, 1});
    bar->Attach(anchor);
    Step();
    anchor->SetPosition({2, 0, 1});
    Step();
    const Vector3 placed = bar->GetTransform()->Position();
    EXPECT_THAT(placed, test::Near(bar->GetOffset())) << "it follows its anchor";

    engine::Destroy(anchor->GetSceneObject());
    Step();
    anchor->SetPosition({3, 0, 1});
    Step(2);
    EXPECT_TRUE(bar->IsInUse());
    EXPECT_THAT(bar->GetTransform()->Position(), test::Near(placed));
}

/// A bar keeps how far its unit lifts it, and takes up a unit that grows at once.
TEST_F(WorldUITest, ABarRisesWithItsUnitsGrowth) {
    CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -10)}));
    Step(2);
    const Ref<HealthBarUIObject> bar = MobBar(*m_Brute);
    const auto over = [&] {
        const Ref<engine::Transform>& root = m_Brute->GetRootTransform();
        return root->Position() + root->TransformDirection(bar->GetOffsetRaw()) + m_Brute->GetWorldUIOffset() +
               Vector3(0, m_Brute->GetExtents().y, 0);
    };
    EXPECT_EQ(bar->GetOffset(), over());
    const float height = m_Brute->GetExtents().y;
    m_Brute->ScaleUnit(1.5f);
    ASSERT_NEAR(m_Brute->GetExtents().y, 1.5f * height, 1e-5f);
    EXPECT_EQ(bar->GetOffset(), over());
    Step();
    EXPECT_THAT(bar->GetTransform()->Position(), test::Near(over()));
}

/// A bar that stands as it was left is not worked out again, but every change of what places, turns or scales it is
/// taken up: its mob's move and turn, the camera's, a turn of the bar itself and a new offset.
TEST_F(WorldUITest, AStillBarTakesUpEveryChangeOfItsPlaceFacingAndScale) {
    CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -10)}));
    Step(3);
    const Ref<HealthBarUIObject> bar = MobBar(*m_Brute);
    const Ref<engine::Transform>& transform = bar->GetTransform();
    const Ref<engine::Transform> camera = engine::Camera::Main()->GetTransform();
    const Ref<engine::Transform>& root = m_Brute->GetRootTransform();
    const auto expectFollowing = [&](const char* after) {
        // Its point, worked out afresh from its anchor, offset and unit, rather than from what the bar kept.
        const Vector3 point = root->Position() + root->TransformDirection(bar->GetOffsetRaw()) +
                              m_Brute->GetWorldUIOffset() + Vector3(0, m_Brute->GetExtents().y, 0);
        EXPECT_THAT(bar->GetOffset(), test::Near(point)) << after;
        EXPECT_THAT(transform->Position(), test::Near(point)) << after;
        EXPECT_THAT(transform->Forward(), test::Near(camera->Forward())) << after;
        // The mob bar's scaler: 1 at 10 units from the camera along the ground, growing by 0.35 per 10 units.
        const Vector3 flat = transform->Position() - camera->Position();
        const float distance = std::sqrt(flat.x * flat.x + flat.z * flat.z);
        EXPECT_NEAR(transform->LocalScale().x, 1 + 0.35f * (distance / 10 - 1), 1e-5f) << after;
    };
    expectFollowing("a few frames");
    const uint64_t stamp = transform->PoseStamp();
    Step();
    EXPECT_EQ(transform->PoseStamp(), stamp) << "nothing moved it";

    const std::function<void()> changes[] = {
        [&] { m_Brute->GetRootTransform()->SetPosition(m_Brute->GetRootTransform()->Position() + Vector3(3, 0, 2)); },
        [&] { camera->SetPosition(camera->Position() + Vector3(0, 0, -4)); },
        [&] { transform->SetRotation(engine::Euler(0, 40, 0)); },
        [&] { transform->SetLocalScale(Vector3(3)); },
        [&] { bar->SetOffset(bar->GetOffsetRaw() + Vector3(0.5f, 0, 0)); },
        [&] { root->SetRotation(engine::Euler(0, 70, 0)); },
    };
    for (const auto& change : changes) {
        change();
        Step(2);
        expectFollowing(Concat("change ", &change - changes).c_str());
    }
}

TEST_F(WorldUITest, TheRingShowsUnderTheMobThatTheHeroTargetsOnly) {
    m_Hero->GetTargeting()->SetTarget(m_Spitter);
    Step();
    EXPECT_TRUE(RingShown(*m_Spitter));
    EXPECT_FALSE(RingShown(*m_Brute));
    EXPECT_FALSE(RingShown(*m_Hero));
    // A mob's own aim at another shows nothing.
    m_Brute->GetTargeting()->SetTarget(m_Spitter);
    m_Hero->GetTargeting()->SetTarget(m_Brute);
    Step();
    EXPECT_TRUE(RingShown(*m_Brute));
    EXPECT_FALSE(RingShown(*m_Spitter));
    m_Spitter->GetWorldUI()->ForceOnTargetIndicator(true);
    Step();
    EXPECT_TRUE(RingShown(*m_Spitter));
    // Each of the hero's aims is read again in the frame after it changes, and only the hero's counts.
    m_Spitter->GetWorldUI()->ForceOnTargetIndicator(false);
    m_Hero->GetTargeting()->ClearTarget();
    Step();
    EXPECT_FALSE(RingShown(*m_Brute));
    EXPECT_FALSE(RingShown(*m_Spitter));
    m_Hero->GetTargeting()->SetTarget(m_Spitter);
    Step();
    EXPECT_TRUE(RingShown(*m_Spitter));
}

TEST_F(WorldUITest, TheArenaShowsBarsNumbersAndTheRing) {
    m_Hero->GetTargeting()->SetTarget(m_Brute);
    CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -13)}));
    CombatArena::Hit(*m_Hero, *m_Spitter, CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -20)}));
    CombatArena::Hit(*m_Brute, *m_Hero, CombatArena::MakeHit("Bite", {CombatArena::MakeEffect("Bite", -30)}));
    // Past the flash of the bars, before the numbers fade.
    Step(20);
    test::SaveScreenshot("world_ui_arena");
    EXPECT_TRUE(RingShown(*m_Brute));
    // The texts come from pools filled before the fight, in no order of the hits.
    EXPECT_THAT(ShownNumbers(), testing::UnorderedElementsAre("13", "20", "30"));
}

class HealthBarTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Mob = m_Arena.SpawnMob("Brute", {});
        m_Bar = test::InstantiateStarter("WorldUI_Bar")->GetComponent<UI::HealthBar>();
        m_Bar->Setup(*m_Mob, 1);
    }
    float Fill() const { return m_Bar->GetHealthImage()->FillAmount(); }
    float Trail() const { return m_Bar->GetHealthLaggyImage()->FillAmount(); }
    float HealTrail() const { return m_Bar->GetHealLaggyImage()->FillAmount(); }

    Ref<CombatUnit> m_Mob;
    Ref<UI::HealthBar> m_Bar;
};

TEST_F(HealthBarTest, ALivingUnitKeepsASliverAndTheRemapMovesTheEmptyEnd) {
    struct Case {
        float ZeroFill;
        float Percent;
        float Shown;
    };
    for (const Case& c : {Case{0, 0.01f, 0.03f}, Case{0, 0, 0}, Case{0, 0.5f, 0.5f}, Case{0.2f, 0.01f, 0.23f},
                          Case{0.2f, 0, 0}, Case{0.2f, 0.5f, 0.6f}}) {
        m_Bar->SetZeroFillAmount(c.ZeroFill);
        m_Bar->SetPercents(c.Percent);
        EXPECT_NEAR(Fill(), c.Shown, 1e-5f) << c.ZeroFill << " " << c.Percent;
    }
    EXPECT_TRUE(m_Bar->IsEnemy());
}

TEST_F(HealthBarTest, ALossDropsAtOnceAndAHealFillsAtOnceWhileTheirTrailsFollow) {
    m_Bar->SetPercents(0.5f);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_FLOAT_EQ(m_Bar->GetHealthImage()->GetColor().a, 1);
    EXPECT_FLOAT_EQ(m_Bar->GetHealImage()->GetColor().a, 0);
    StepFor(1.1f);
    EXPECT_FLOAT_EQ(Trail(), 0.5f);

    m_Bar->SetPercents(0.7f);
    EXPECT_FLOAT_EQ(m_Bar->GetHealImage()->FillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(m_Bar->GetHealImage()->GetColor().a, 1);
    EXPECT_FLOAT_EQ(m_Bar->GetHealthImage()->GetColor().a, 0);
    EXPECT_FLOAT_EQ(HealTrail(), 0.5f);
    StepFor(0.5f);
    EXPECT_GT(HealTrail(), 0.5f);
    EXPECT_LT(HealTrail(), 0.7f);
    StepFor(0.6f);
    EXPECT_FLOAT_EQ(HealTrail(), 0.7f);
}

/// The bar remembers which pair it shows, so that a loss after a loss leaves the images alone; a change of colours
/// sets their alphas anew, and the next loss must hide the heal pair again.
TEST_F(HealthBarTest, ANewColourShowsThePairOfTheNextChangeOnly) {
    const auto alphas = [&] {
        return std::vector<float>{m_Bar->GetHealthImage()->GetColor().a, m_Bar->GetHealthLaggyImage()->GetColor().a,
                                  m_Bar->GetHealImage()->GetColor().a, m_Bar->GetHealLaggyImage()->GetColor().a};
    };
    m_Bar->SetPercents(0.5f);
    EXPECT_EQ(alphas(), (std::vector<float>{1, 1, 0, 0}));
    float percent = 0.5f;
    for (const bool reset : {false, true}) {
        if (reset)
            m_Bar->ResetColors();
        else
            m_Bar->SetColors(Color(0.2f, 0.3f, 0.4f, 1), Color(0.5f, 0.5f, 0.5f, 1));
        m_Bar->SetPercents(percent -= 0.1f);
        EXPECT_EQ(alphas(), (std::vector<float>{1, 1, 0, 0})) << reset;
    }
    m_Bar->SetPercents(0.6f);
    EXPECT_EQ(alphas(), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(m_Bar->GetHealImage()->FillAmount(), 0.6f);
}

/// A culled bar's trail stands still, and comes back where a bar that was never culled shows its own.
TEST_F(HealthBarTest, ACulledTrailComesBackWhereItWouldBe) {
    const Ref<UI::HealthBar> seen = test::InstantiateStarter("WorldUI_Bar")->GetComponent<UI::HealthBar>();
    seen->Setup(*m_Mob, 1);
    for (const Ref<UI::HealthBar>& bar : {m_Bar, seen}) bar->SetPercents(0.5f);
    StepFor(0.3f);
    m_Bar->SetCulled(true);
    const float culledTrail = Trail();
    StepFor(0.3f);
    EXPECT_EQ(Trail(), culledTrail);
    m_Bar->SetCulled(false);
    EXPECT_NEAR(Trail(), seen->GetHealthLaggyImage()->FillAmount(), 1e-4f);
    EXPECT_GT(Trail(), 0.5f);

    // A loss while culled starts the next trail from where the last one would have come.
    m_Bar->SetCulled(true);
    StepFor(0.2f);
    for (const Ref<UI::HealthBar>& bar : {m_Bar, seen}) bar->SetPercents(0.25f);
    StepFor(0.3f);
    m_Bar->SetCulled(false);
    EXPECT_NEAR(Trail(), seen->GetHealthLaggyImage()->FillAmount(), 1e-4f);
    StepFor(1.1f);
    EXPECT_FLOAT_EQ(Trail(), 0.25f);
}

/// A bar reads its images as last seen alive: one destroyed while its trail runs is passed over from then on, by the
/// trail's steps and by the next hit, while the others go on as before.
TEST_F(HealthBarTest, AnImageDestroyedMidTrailIsPassedOver) {
    m_Bar->SetPercents(0.5f);
    StepFor(0.3f);
    const Ref<engine::Image> trail = m_Bar->GetHealthLaggyImage();
    engine::DestroyImmediate(trail->GetSceneObject());
    ASSERT_FALSE(m_Bar->GetHealthLaggyImage());
    StepFor(0.3f);
    m_Bar->SetPercents(0.25f);
    EXPECT_FLOAT_EQ(Fill(), 0.25f);
    StepFor(1.1f);
    EXPECT_FLOAT_EQ(HealTrail(), 0.25f) << "the heal's trail follows the bar without the health's";
}

/// A bar that flashes again while it flashes keeps the one overlay shown, and it hides once the last flash ends.
TEST_F(HealthBarTest, AFlashThatPlaysAgainEndsAsItsLastPlay) {
    m_Bar->Flash();
    const Ref<engine::Transform> overlay = m_Bar->GetTransform()->GetChild(m_Bar->GetTransform()->ChildCount() - 1);
    ASSERT_TRUE(overlay->GetSceneObject()->ActiveSelf());
    StepFor(0.1f);
    m_Bar->Flash();
    EXPECT_TRUE(overlay->GetSceneObject()->ActiveSelf());
    StepFor(0.15f);
    EXPECT_TRUE(overlay->GetSceneObject()->ActiveSelf());
    StepFor(0.1f);
    EXPECT_FALSE(overlay->GetSceneObject()->ActiveSelf());
}

} // namespace

namespace {

/// The starter units in a room of the battle scene, with the world canvas that the scene gives them.
class StarterWorldUITest : public EngineTest {};

TEST_F(StarterWorldUITest, TheStarterUnitsShowTheirBarsAndNumbersInTheBattleScene) {
    test::LoadStarterTables();
    test::StartContent();
    test::LoadStarterScene("Battle");
    const Ref<CombatUnitManager> units = engine::SceneObject::Create("Units")->AddComponent<CombatUnitManager>();
    engine::SceneObject::Create("Sun")->AddComponent<engine::Light>()->GetTransform()->SetEulerAngles({50, -30, 0});
    test::TestRoom room;
    ASSERT_TRUE(room.Build(test::TestRoom::Layout("RoomLayout_11x21")));
    const Ref<UnitLoader> loader = Director::GetOrCreate<UnitLoader>();
    loader->StartLoadingUnits({"Gnasher", "Spitter"});
    ASSERT_TRUE(StepUntil([&] { return loader->IsSetupComplete(); }));
    const Ref<CombatUnit> gnasher =
        units->Spawn(*loader->GetUnitHandle("Gnasher"), {-2, 0, 3}, engine::Euler(0, 180, 0), Team::TeamB);
    const Ref<CombatUnit> spitter =
        units->Spawn(*loader->GetUnitHandle("Spitter"), {2, 0, 4}, engine::Euler(0, 180, 0), Team::TeamB);
    const StatData::CoreStatPair core[] = {{CoreUnitStat::HP, TunableValue(200)}};
    const Ref<BundleUnitHandle> hero =
        ContentABM::LoadUnitAsync(ToonDB::Get("Vessa"), AppliedStats::Create("Vessa", core, {}));
    ASSERT_TRUE(StepUntil([&] { return hero->IsDone(); }));
    const Ref<CombatUnit> vessa = units->Spawn(*hero, {0, 0, -2}, engine::Euler(0, 0, 0), Team::TeamA);
    Step();
    vessa->GetTargeting()->SetTarget(gnasher);
    CombatArena::Hit(*vessa, *gnasher, CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -20)}));
    CombatArena::Hit(*gnasher, *vessa, CombatArena::MakeHit("Bite", {CombatArena::MakeEffect("Bite", -7)}));
    Step(20);
    test::SaveScreenshot("world_ui_battle");
    EXPECT_TRUE(MobBarShown(*gnasher));
    EXPECT_FALSE(MobBarShown(*spitter));
    EXPECT_EQ(vessa->GetWorldUI()->Elements().at(0)->GetComponentInChildren<engine::Text>()->GetText(), "193");
    const auto markerShown = [](const CombatUnit& unit) {
        for (const auto& element : unit.GetWorldUI()->Elements())
            if (Is<TargetIndicatorUIObject>(element)) return element->GetSceneObject()->ActiveSelf();
        ADD_FAILURE() << unit.Name() << " has no target marker";
        return false;
    };
    EXPECT_TRUE(markerShown(*gnasher));
    EXPECT_FALSE(markerShown(*spitter));

    // A mob's vulnerable marker waits for its act graph, which reaches it through the act methods of its world UI,
    // and goes with the bars that a track hides.
    const auto vulnerableShown = [](const CombatUnit& unit) {
        for (const auto& element : unit.GetWorldUI()->Elements())
            if (Is<VulnerableIndicatorUIObject>(element)) return element->GetSceneObject()->ActiveSelf();
        ADD_FAILURE() << unit.Name() << " has no vulnerable marker";
        return false;
    };
    const auto callActMethod = [](const CombatUnit& unit, std::string_view name) {
        for (const engine::Method* method : TypeOf<UnitWorldUIBehaviour>().Methods())
            if (method->Name() == name && method->HasMark<ActMethodAttribute>() && method->Parameters().empty())
                return method->Invoke(engine::Value::Of(*unit.GetWorldUI())), true;
        return false;
    };
    EXPECT_FALSE(vulnerableShown(*gnasher));
    ASSERT_TRUE(callActMethod(*gnasher, "ShowVulnerableIndicator"));
    EXPECT_TRUE(vulnerableShown(*gnasher));
    EXPECT_FALSE(vulnerableShown(*spitter));
    gnasher->GetWorldUI()->SetVisible(false);
    EXPECT_FALSE(vulnerableShown(*gnasher));
    gnasher->GetWorldUI()->SetVisible(true);
    EXPECT_TRUE(vulnerableShown(*gnasher));
    ASSERT_TRUE(callActMethod(*gnasher, "HideVulnerableIndicator"));
    EXPECT_FALSE(vulnerableShown(*gnasher));
    for (const Ref<CombatUnit>& unit : std::vector(units->GetUnitList())) unit->DestroyImmediate();
    hero->Unload();
    loader->UnloadAll();
}

} // namespace

namespace {

TEST_F(StarterWorldUITest, ContentSwitchesTheVulnerableMarkerThroughAnAuthoredCall) {
    const auto marker = test::BuildObject("{ rect: {}, VulnerableIndicatorUIObject: {} }");
    for (const bool shown : {false, true}) {
        engine::AuthoredCall{marker->GetComponent<VulnerableIndicatorUIObject>(), "ShowVulnerableIndicator",
                             shown ? "true" : "false"}
            .Invoke();
        EXPECT_EQ(marker->ActiveSelf(), shown);
    }
}

class UnitShadowTest : public test::CombatArenaTest {};

TEST_F(UnitShadowTest, ACopyOfTheModelCastsTheShadowAndFollowsItsBonesUnlessThereAreNoShadows) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {});
    const auto shadow = brute->GetSceneObject()->AddComponent<UnitShadowBehaviour>();
    shadow->OnInitializeUnit(*brute);
    const Ref<UnitModelBehaviour> copy = shadow->ShadowModel();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetSceneObject()->Name(), "ShadowModel");
    EXPECT_FALSE(copy->GetSceneObject()->GetComponent<engine::Collider>());
    for (const auto& renderer : copy->GetComponentsInChildren<engine::Renderer>()) EXPECT_TRUE(renderer->ShadowsOnly);
    for (const auto& renderer : brute->Model()->GetComponentsInChildren<engine::Renderer>()) {
        EXPECT_FALSE(renderer->CastShadows);
    }
    const Ref<engine::Transform> body = brute->Model()->GetBone("Body");
    ASSERT_TRUE(body);
    body->SetLocalEulerAngles({90, 0, 0});
    Step();
    EXPECT_THAT(copy->GetBone("Body")->LocalRotation(), test::Near(body->LocalRotation()));

    const auto flat = New<engine::RenderPipelineSettings>();
    flat->SupportsMainLightShadows = false;
    engine::QualitySettings::SetPipeline(flat);
    const Ref<CombatUnit> spitter = m_Arena.SpawnMob("Spitter", {3, 0, 0});
    const auto none = spitter->GetSceneObject()->AddComponent<UnitShadowBehaviour>();
    none->OnInitializeUnit(*spitter);
    Step();
    EXPECT_FALSE(none);
    EXPECT_FALSE(spitter->GetTransform()->Find("ShadowModel"));
}

} // namespace
