/*
 * Checks how the parts of worn gear are hung on a model, moved between hand and resting place,
 * shown, hidden and removed. The behaviour is first called directly, then through the gear tracks
 * of an act tree, and last on the starter hero in a built room. The first two groups share one
 * model and one made-up gear content. Gear has to be equipped into a slot before that slot's parts
 * can be switched, and what a track sets at its start and end is seen only after stepping time.
 */
#include "meta/gear/equip_gear_behaviour.h"

#include "meta/gear/equip_gear_tracks.h"

#include <gmock/gmock.h>

#include "act/graph/act_tree.h"
#include "act/hosts/act_tree_behaviour.h"
#include "combat/act/anim_tree_behaviour.h"
#include "combat/stats/character_intention.h"
#include "combat/stats/gesture.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/game_util.h"
#include "core/util/color_const.h"
#include "engine/base/format.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/models/object_locators.h"
#include "fx/models/so_gear_content.h"
#include "game/game_util.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"
#include "support/tables.h"
#include "support/test_room.h"

using engine::SceneObject;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// `parent` is the name of the part of the model that the locator hangs from, while `name` becomes
// the name of the asset itself.
Ref<ObjLocator> Locator(std::string_view parent, std::string_view name) {
    return Cast<ObjLocator>(test::BuildAsset(Concat(R"({ ObjLocator: { ParentName: ")", parent, R"(" } })"), name));
}

/// A pistol that is held in the hand and hangs on the back when not in use, a charm that is only shown or hidden, and
/// an attachment without a model.
Ref<SOGearContent> PistolAndCharm() {
    // The child is there so that a test can see the layer reach below the root of the part.
    const auto pistol = test::BuildObject("{ /Barrel: {} }");
    // The source is inactive, so a pistol that is seen later must have been turned on by the
    // behaviour.
    pistol->SetActive(false);
    // The two locators are the place in hand and the place at rest, in that order, and the last
    // value is the name the part gets on the model. A null second locator means there is no place
    // at rest.
    std::vector<SOGearContent::Attachement> attachments = {
        {pistol, Locator("Hand", "Grip"), Locator("Back", "Holster"), "Pistol"},
        {test::BuildObject("{}"), Locator("Hand", "Wrist"), nullptr, "Charm"},
        {nullptr, Locator("Hand", "Palm"), nullptr, "Nothing"},
    };
    auto content = New<SOGearContent>();
    test::SetField(*content, "m_Attachments", attachments);
    return content;
}

/// A model with a hand and a back.
class EquipGearBehaviourTest : public EngineTest {
protected:
    // Takes the model as text so that a derived fixture can bring its own hierarchy and
    // components, as long as it has a `Hand` and a `Back`.
    explicit EquipGearBehaviourTest(std::string_view model = "{ /Hand: {}, /Back: {} }")
        : m_Model(test::BuildObject(model)) {}
    // Searches the model on each call and gives null when the part is absent, which is how a test
    // sees that gear has been removed.
    Ref<SceneObject> Part(std::string_view name) const {
        const auto found = m_Model->GetTransform()->FindDescendant(name);
        return found ? found->GetSceneObject() : nullptr;
    }

    // Must stay declared before `m_Gear`, whose initializer uses the model; members are
    // initialized in the order of their declaration.
    Ref<SceneObject> m_Model;
    Ref<EquipGearBehaviour> m_Gear = m_Model->GetOrAddComponent<EquipGearBehaviour>();
    Ref<SOGearContent> m_Content = PistolAndCharm();
};

TEST_F(EquipGearBehaviourTest, PartsStartHiddenAndMoveBetweenHandAndRest) {
    m_Gear->EquipGear("Weapon", m_Content, true);
    const auto pistol = Part("Pistol");
    const auto charm = Part("Charm");
    ASSERT_TRUE(pistol && charm);
    EXPECT_FALSE(pistol->ActiveSelf());
    EXPECT_EQ(pistol->GetTransform()->Parent()->Name(), "Hand");
    EXPECT_EQ(pistol->Layer(), GameUtil::LAYER_INDEX_MODELVIEWER);
    EXPECT_EQ(pistol->GetTransform()->Find("Barrel")->GetSceneObject()->Layer(), GameUtil::LAYER_INDEX_MODELVIEWER);
    // The attachment without a model is reported and skipped, and the pistol and charm are
    // equipped all the same.
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("has null content source"), HasSubstr("has null prefab or locator")));

    m_Gear->SetEquiped("Weapon", false);
    EXPECT_TRUE(pistol->ActiveSelf()) << "it hangs at its place at rest";
    // At rest the pistol sits one step deeper than in hand: its parent is the holster, and the
    // holster's parent is the back.
    EXPECT_EQ(pistol->GetTransform()->Parent()->Parent()->Name(), "Back") << "at the holster made on her back";
    EXPECT_FALSE(charm->ActiveSelf()) << "with no place at rest it is hidden";
    m_Gear->SetEquiped("Weapon", true);
    EXPECT_EQ(pistol->GetTransform()->Parent()->Name(), "Hand");
    EXPECT_TRUE(charm->ActiveSelf());
    m_Gear->SetShown("Weapon", false);
    EXPECT_FALSE(pistol->ActiveSelf());
    // Nothing is worn in this slot, and the call has to cope with that.
    m_Gear->SetEquiped("Ring01", true);

    std::vector<Ref<SceneObject>> parts;
    m_Gear->GetGearInstancesInSlot("Weapon", parts);
    EXPECT_THAT(parts, ElementsAre(pistol, charm));
    m_Gear->UnequipGear("Weapon", m_Content);
    // The removed parts are looked for only after a step, which gives the removal time to take
    // effect.
    Step();
    EXPECT_FALSE(Part("Pistol"));
    EXPECT_FALSE(Part("Charm"));
    // Emptied first, so the check below sees only what the second call puts in.
    parts.clear();
    m_Gear->GetGearInstancesInSlot("Weapon", parts);
    EXPECT_TRUE(parts.empty());
}

/// The pistol and the charm played by a tree's gear tracks: in hand for half a second, drawn for good, or hidden. The
/// tracks find the model's behaviour, or add it.
class EquipGearTrackTest : public EquipGearBehaviourTest {
protected:
    // Each node waits 2 seconds, longer than its gear track of half a second, so a test can look
    // at the parts after the track has ended while the node still plays. `Aim` keeps the default
    // start and end, `Draw` has no end state, and `Stow` hides at its start.
    EquipGearTrackTest()
        : EquipGearBehaviourTest(R"({ /Hand: {}, /Back: {}, ActTreeBehaviour: { Tree: { GOTree: {
            /Aim: { Tracks: [{ EquipGearTrack: { Slot: "Weapon", EndTime: 0.5 } },
                             { WaitTrack: { EndTime: 2, Master: true } }] },
            /Draw: { Tracks: [{ EquipGearTrack: { Slot: "Weapon", OnEnd: "None", EndTime: 0.5 } },
                              { WaitTrack: { EndTime: 2, Master: true } }] },
            /Stow: { Tracks: [{ EquipGearTrack: { Slot: "Weapon", OnStart: "Hide", OnEnd: "None" } },
                              { WaitTrack: { EndTime: 2, Master: true } }] } } } } })") {
        m_Host = m_Model->GetComponent<ActTreeBehaviour>();
        m_Gear->EquipGear("Weapon", m_Content, false);
        // Drops the errors that this content brings with it, which the test of the parts already
        // checks.
        TakeErrors();
    }
    Ref<ActTreeBehaviour> m_Host;
};

TEST_F(EquipGearTrackTest, ATrackShowsTheSlotAtItsStartAndItsEndStateAfterward) {
    // A count of 1 is 0.25 seconds, inside the track's half second, and 4 is a full second, after
    // its end. `Aim` is looked at on both sides: at its end the pistol goes to the back, and the
    // charm, without a place there, is hidden. For `Stow` the pistol still hangs from the hand,
    // because hiding does not move it.
    const struct {
        const char* Node;
        int QuarterSeconds;
        bool PistolShown;
        const char* PistolHangsFrom;
        bool CharmShown;
    } cases[] = {
        {"Aim", 1, true, "Hand", true},
        {"Aim", 4, true, "Back", false},
        // An end of `None` leaves the parts as the start set them.
        {"Draw", 4, true, "Hand", true},
        {"Stow", 4, false, "Hand", false},
    };
    std::vector<Ref<EquipGearBehaviour>> behaviours;
    m_Model->GetComponents(behaviours);
    EXPECT_EQ(behaviours.size(), 1u) << "the tracks share the model's one behaviour";
    for (const auto& c : cases) {
        SCOPED_TRACE(Concat(c.Node, " after ", c.QuarterSeconds, " quarter seconds"));
        // Puts the parts back in hand, so the end state of the case before cannot pass for the
        // result of this one.
        m_Gear->SetEquiped("Weapon", true);
        m_Host->PlayNode(c.Node);
        Step(c.QuarterSeconds, 0.25f);
        const auto pistol = Part("Pistol");
        EXPECT_EQ(pistol->ActiveSelf(), c.PistolShown);
        const auto parent = pistol->GetTransform()->Parent();
        // The hand is the pistol's direct parent, but the back is its parent's parent, so both
        // steps are tried.
        EXPECT_TRUE(parent->Name() == c.PistolHangsFrom || parent->Parent()->Name() == c.PistolHangsFrom);
        EXPECT_EQ(Part("Charm")->ActiveSelf(), c.CharmShown);
    }
}

TEST_F(EquipGearTrackTest, OnlyAnEndStateGivesTheTrackAnEnd) {
    const auto track = New<EquipGearTrack>();
    // A new track has an end state by default and so asks for an event at its end time. With
    // `None` there is nothing left to do at the end, and no event is asked for.
    EXPECT_EQ(track->GetEndEventType(), ActTrack::EndEventType::EndTime);
    test::SetField(*track, "m_OnEnd", EquipGearTrack::State::None);
    EXPECT_EQ(track->GetEndEventType(), ActTrack::EndEventType::NoEndEvent);
}

/// The starter hero in a room of the starter content.
class StarterHeroGearTest : public EngineTest {
protected:
    // Prepares what the room and the hero rely on, so it has to be complete before a test builds a
    // room: tables, content, the unit manager and a camera tagged as the main one.
    StarterHeroGearTest() {
        test::LoadStarterTables();
        test::StartContent();
        SceneObject::Create("Units")->AddComponent<CombatUnitManager>();
        const Ref<SceneObject> camera = SceneObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
    }
};

TEST_F(StarterHeroGearTest, HerBackpackGlowsStormBlueWhileHerUltimatePlaysAndWarmInTheIdleAfter) {
    test::TestRoom room;
    ASSERT_TRUE(room.Build(test::TestRoom::Layout("RoomLayout_11x21")));
    room.Setup();
    room.Pre();
    Ref<CombatUnit> hero;
    // The hero is not there at once after `Pre`, so the test steps until she is found and only
    // then makes the room active.
    ASSERT_TRUE(StepUntil([&] { return GameUtil::TryGetMainPlayer(hero); }));
    room.Active();
    const auto gear = hero->GetSharedComponent<EquipGearBehaviour>();
    ASSERT_TRUE(gear) << "her act tree's gear tracks give her the behaviour";
    // A plain bag with a renderer stands in the backpack slot, since the glow is read from a
    // material.
    auto content = New<SOGearContent>();
    test::SetField(*content, "m_Attachments",
                   std::vector<SOGearContent::Attachement>{{test::BuildObject("{ /Bag: { SkinnedMeshRenderer: {} } }"),
                                                            Locator("armR", "Back"), nullptr, "Bag"}});
    gear->EquipGear("Backpack", content, false);
    TakeErrors(); // the bag brings no act content of its own
    std::vector<Ref<SceneObject>> parts;
    gear->GetGearInstancesInSlot("Backpack", parts);
    ASSERT_EQ(parts.size(), 1u);
    const auto bag = parts[0]->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    // Compares the emission colour channel by channel and leaves out alpha. The tolerance of 0.01
    // is about two and a half steps of 255, enough for rounding but far less than the distance
    // between the two colours.
    const auto glows = [&](std::string_view hex) {
        const Color glow = bag->GetMaterial()->GetColor(engine::Material::EmissionMapProperty);
        const Color wanted = ColorConst::FromHex(hex);
        return std::abs(glow.r - wanted.r) < 0.01f && std::abs(glow.g - wanted.g) < 0.01f &&
               std::abs(glow.b - wanted.b) < 0.01f;
    };

    // Fired as her double tap fires it.
    hero->GetSharedComponent<PlayerCharacterIntention>()->Gesture(::Gesture::Ultimate, {0, 0});
    ASSERT_TRUE(StepUntil([&] { return hero->GetAnimController()->IsPlaying("Ultimate"); }, 1));
    // The animation has only just begun, and two more steps let the glow reach the material.
    Step(2);
    EXPECT_TRUE(glows("#2F7FA0"));
    ASSERT_TRUE(StepUntil([&] { return hero->GetAnimController()->IsPlaying("Idle"); }, 2));
    Step(2);
    EXPECT_TRUE(glows("#5A3A10"));
}

} // namespace
