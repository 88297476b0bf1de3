/*
 * Checks where effect locators end up on a combat unit and on a plain object. ObjLocator makes an
 * object below its named parent once and finds it again later, so it turns with the parent;
 * WorldObjLocator makes none and adds its offset and rotation in world directions. Both come in a
 * quiet form, TryGetLocator, which reports a missing parent by returning false, and in GetLocator,
 * which logs an error and falls back to a place on the target.
 */
#include "fx/models/object_locators.h"

#include "combat/units/combat_unit.h"
#include "core/util/scene/hierarchy_util.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/near.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

template <class T>
Ref<T> MakeLocator(std::string_view fields, std::string_view name = "Spot") {
    // The type's own name becomes the component key, so ObjLocator with a position gives "{
    // ObjLocator: { Position: [0, 1, 0.5] } }". The asset's name matters too: ObjLocator registers
    // the object it makes as a bone of that name.
    return Cast<T>(test::BuildAsset(Concat("{ ", TypeOf<T>().Name(), ": { ", fields, " } }"), name));
}

class ObjectLocatorsTest : public EngineTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero();
        // A quarter turn makes the hero face +x, so an offset in the unit's own space and one in
        // world space give different results.
        m_Hero->GetTransform()->SetEulerAngles({0, 90, 0});
        m_Hero->GetTransform()->SetPosition({2, 0, 0});
    }

    test::CombatArena m_Arena;
    Ref<CombatUnit> m_Hero;
};

TEST_F(ObjectLocatorsTest, AnObjectLocatorIsMadeOnceBelowItsParentAndTurnsWithIt) {
    const auto above = MakeLocator<ObjLocator>("Position: [0, 1, 0.5]");
    const Ref<LocatorTransform> first = above->GetLocator(*m_Hero);
    const Ref<LocatorTransform> second = above->GetLocator(*m_Hero);
    // The transforms are compared and not the two references, since what must be shared is the
    // object in the scene.
    EXPECT_EQ(first->TopLevelTransform(), second->TopLevelTransform());
    EXPECT_EQ(first->TopLevelTransform()->Parent(), m_Hero->GetRootTransform());
    EXPECT_EQ(m_Hero->GetBone(above->GetName()), first->TopLevelTransform());
    // Half a unit forward of a unit that faces +x.
    EXPECT_THAT(first->Position(), test::Near(m_Hero->GetRootTransform()->Position() + Vector3(0.5f, 1, 0)));

    const auto onBody = MakeLocator<ObjLocator>(R"(ParentName: "Missing", FallbackNames: ["Body"])", "Chest");
    // Parents on a unit are looked up among its bones, so the body is registered under its name
    // first. "Missing" isn't there, and the first fallback name then matches.
    m_Hero->AddBone("Body", Core::Util::FindInTransformChildren(m_Hero->GetTransform(), "Body"));
    EXPECT_EQ(onBody->GetLocator(*m_Hero)->TopLevelTransform()->Parent()->Name(), "Body");

    const auto lost = MakeLocator<ObjLocator>(R"(ParentName: "Missing")", "Lost");
    Ref<LocatorTransform> none;
    EXPECT_FALSE(lost->TryGetLocator(*m_Hero, none));
    EXPECT_FALSE(none);
    EXPECT_EQ(lost->GetLocator(*m_Hero)->TopLevelTransform()->Parent(), m_Hero->GetRootTransform());
    // One error in all: it comes from GetLocator, and the failed TryGetLocator before it logs
    // nothing.
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("Lost FXLocator.GetLocator() Could not find Missing or fallbacks")));
}

TEST_F(ObjectLocatorsTest, AWorldLocatorStaysStraightAboveItsParentInItsOwnRotation) {
    const auto above = MakeLocator<WorldObjLocator>("Position: [0, 1, 0], Rotation: [0, 30, 0]");
    const Ref<LocatorTransform> locator = above->GetLocator(*m_Hero);
    EXPECT_EQ(locator->TopLevelTransform(), m_Hero->GetTransform());
    // The unit stands at (2, 0, 0), and (0, 1, 0) is added as it is to give (2, 1, 0). The unit's
    // quarter turn plays no part, in the place or in the 30 degrees checked next.
    EXPECT_THAT(locator->Position(), test::Near(Vector3(2, 1, 0)));
    EXPECT_THAT(locator->Forward(), test::Near(Euler(0, 30, 0) * Axis::Forward));

    const auto lost = MakeLocator<WorldObjLocator>(R"(ParentName: "Missing")", "Lost");
    Ref<LocatorTransform> found;
    // Unlike ObjLocator, this returns false but still fills in a locator on the unit itself, so a
    // caller can't tell failure from a null result.
    EXPECT_FALSE(lost->TryGetLocator(*m_Hero, found));
    EXPECT_EQ(found->TopLevelTransform(), m_Hero->GetTransform());
    lost->GetLocator(*m_Hero);
    lost->GetLocator(*m_Hero);
    // An error for each GetLocator call: the failed search isn't remembered, so it is made and
    // reported anew.
    EXPECT_EQ(TakeErrors().size(), 2u);
}

/// A locator's place read from its parents' links alone is its place to the bit, and comes with the stamp of its
/// chain, through moves of the unit and of the bone it hangs from.
TEST_F(ObjectLocatorsTest, ALocatorsPlaceFromItsParentsIsItsPlaceToTheBit) {
    const Ref<LocatorTransform> locators[] = {
        MakeLocator<ObjLocator>("Position: [0.3, 1.1, 0.5]")->GetLocator(*m_Hero),
        MakeLocator<WorldObjLocator>("Position: [0, 1.3, 0.1]", "Over")->GetLocator(*m_Hero),
    };
    const auto expectSame = [&](const char* after) {
        for (const Ref<LocatorTransform>& locator : locators) {
            uint64_t stamp = 0;
            const Vector3 place = locator->PositionFromParents(stamp);
            // Compared exactly and not with Near. The uneven numbers used for the moves leave
            // rounding in the result, so a calculation done in another order would show up here.
            EXPECT_EQ(place, locator->Position()) << after;
            EXPECT_EQ(stamp, locator->TopLevelTransform()->PoseStamp()) << after;
        }
    };
    expectSame("made");
    m_Hero->GetTransform()->SetPositionAndRotation({-1.7f, 0.2f, 3.9f}, Euler(0, 37, 0));
    expectSame("the unit moved");
    // The scale differs by axis and is followed by a turn about all three, so the two ways of
    // reading the place must combine them alike.
    m_Hero->GetRootTransform()->SetLocalScale({1.3f, 0.9f, 1.1f});
    m_Hero->GetRootTransform()->SetLocalRotation(Euler(11, -23, 5));
    expectSame("its root turned and grew");
}

TEST_F(ObjectLocatorsTest, OnAPlainObjectTheLocatorIsFoundByNameOrMadeBelowTheParent) {
    const auto prop = test::BuildObject("{ /Hand: { position: [1, 0, 0] } }");
    const auto grip = MakeLocator<ObjLocator>(R"(ParentName: "Hand", Position: [0, 0.5, 0])", "Grip");
    const Ref<LocatorTransform> made = grip->GetLocator(*prop);
    EXPECT_EQ(made->TopLevelTransform()->Parent()->Name(), "Hand");
    // A plain object has no bones to register with, so the second call finds the locator by its
    // name in the hierarchy. Without that, a new Grip would be added with each call.
    EXPECT_EQ(grip->GetLocator(*prop)->TopLevelTransform(), made->TopLevelTransform());
    EXPECT_THAT(made->Position(), test::Near(Vector3(1, 0.5f, 0)));

    const auto lost = MakeLocator<ObjLocator>(R"(ParentName: "Foot")", "Lost");
    Ref<LocatorTransform> none;
    EXPECT_FALSE(lost->TryGetLocator(*prop, none));
    EXPECT_EQ(lost->GetLocator(*prop)->TopLevelTransform()->Parent(), prop->GetTransform());
    // As on a unit, the failed TryGetLocator stays silent and the one error is GetLocator's, which
    // then falls back to the object's own transform.
    EXPECT_EQ(TakeErrors().size(), 1u);
}

} // namespace
