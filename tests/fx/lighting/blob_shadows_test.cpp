/*
 * Checks two blob shadows: one that lies on the floor beneath a shot, and one beneath a unit whose
 * width follows the unit's size and height. Both are moved by setting the owner's position and
 * stepping a frame, after which the blob is read back. Only x and z of a blob's scale change; its
 * thickness stays 0.1.
 */
#include "fx/lighting/blob_shadows.h"

#include "combat/units/combat_unit.h"
#include "engine/base/curve.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/near.h"

namespace {

using test::Near;

class BlobShadowsTest : public EngineTest {};

TEST_F(BlobShadowsTest, AShotsBlobLiesOnTheFloorUnderItAndShrinksAlongItsCurveWithHeight) {
    const auto shot =
        test::BuildObject(R"({ position: [3, 2.5, -1], BlobShadowBehaviour: { Shadow: "Blob" }, /Blob: {} })");
    const auto blob = shot->GetTransform()->Find("Blob");
    // No step has run yet, so the blob must be in place as soon as the object is built. Though it
    // is a child of the shot, its world height is 0.2 and not the shot's 2.5.
    EXPECT_THAT(blob->Position(), Near(Vector3(3, 0.2f, -1)));
    EXPECT_THAT(blob->LocalScale(), Near(Vector3(0.5f, 0.1f, 0.5f)));
    // Past the curve's height its end holds; a shot that follows keeps its blob beneath it.
    shot->GetTransform()->SetPosition({-2, 9, 4});
    Step();
    EXPECT_THAT(blob->Position(), Near(Vector3(-2, 0.2f, 4)));
    EXPECT_THAT(blob->LocalScale(), Near(Vector3(1, 0.1f, 1)));
}

class CharacterShadowBlobTest : public test::CombatArenaTest {};

TEST_F(CharacterShadowBlobTest, AUnitsBlobIsAsWideAsItAndShrinksAsItRisesButHoldsBelowItsRest) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {});
    const auto blob = engine::SceneObject::Create("Blob")->GetTransform();
    blob->SetParent(brute->GetTransform(), false);
    const auto shadow = brute->GetSceneObject()->AddComponent<CharacterShadowBlobBehaviour>();
    test::SetField(*shadow, "m_ShadowBlob", blob);
    // The width factor falls from 1 at rest to 0.5 at the curve's end, where the input 1 stands
    // for a rise of MAXHEIGHT.
    test::SetField(*shadow, "m_ShadowScaleCurve", engine::Curve::Linear(0, 1, 1, 0.5f));
    shadow->OnInitializeUnit(*brute);
    const float width = brute->GetExtents().x;
    EXPECT_THAT(blob->LocalScale(), Near(Vector3(width, 0.1f, width)));

    // Half of MAXHEIGHT reads the curve at 0.5, which gives 1 - 0.5 * 0.5 = 0.75 of the unit's
    // width.
    brute->GetTransform()->SetPosition({0, CharacterShadowBlobBehaviour::MAXHEIGHT / 2, 0});
    Step();
    EXPECT_THAT(blob->LocalScale(), Near(Vector3(0.75f * width, 0.1f, 0.75f * width)));
    // Below its rest the blob keeps the last factor, 0.75, rather than going back to 1.
    brute->GetTransform()->SetPosition({0, -1, 0});
    Step();
    EXPECT_THAT(blob->LocalScale(), Near(Vector3(0.75f * width, 0.1f, 0.75f * width)));

    // Once some object has been destroyed, what the blob keeps of its anchor is looked at again.
    engine::DestroyImmediate(engine::SceneObject::Create("Gone"));
    // The full height gives 0.5, a value not seen before, so a blob that had stopped updating
    // after the destruction would fail here.
    brute->GetTransform()->SetPosition({0, CharacterShadowBlobBehaviour::MAXHEIGHT, 0});
    Step();
    EXPECT_THAT(blob->LocalScale(), Near(Vector3(0.5f * width, 0.1f, 0.5f * width)));
}

} // namespace
