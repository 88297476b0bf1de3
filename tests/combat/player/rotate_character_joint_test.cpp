/*
 * Checks that a joint rotation queued from code is written to the joint once, in the next step,
 * and then forgotten. One joint is queued twice and another is destroyed while queued, to cover
 * both cases in a single update.
 */
#include "combat/player/rotate_character_joint_behaviour.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/near.h"

using RotateCharacterJointTest = EngineTest;

TEST_F(RotateCharacterJointTest, AQueuedRotationLastsOneLateUpdateAndSkipsDestroyedJoints) {
    const Ref<engine::SceneObject> unit =
        test::BuildObject("{ RotateCharacterJointBehaviour: {}, /Arm: {}, /Leg: {} }");
    const auto joints = unit->GetComponent<RotateCharacterJointBehaviour>();
    const Ref<engine::Transform> arm = unit->GetTransform()->Find("Arm");
    const Ref<engine::Transform> leg = unit->GetTransform()->Find("Leg");
    const Quaternion quarter = engine::Euler({0, 90, 0});

    joints->SetJointToRotate(arm, engine::Euler({0, 45, 0}));
    joints->SetJointToRotate(arm, quarter); // replaces the first
    joints->SetJointToRotate(leg, quarter);
    engine::DestroyImmediate(leg->GetSceneObject());
    Step();
    // Exactly 90°: the two requests for the arm aren't added up to 135°.
    EXPECT_EQ(arm->Rotation(), quarter);

    // Without this reset the arm would still read 90° and a repeated write would go unnoticed.
    arm->SetRotation(Quaternion(1, 0, 0, 0));
    Step();
    EXPECT_EQ(arm->Rotation(), Quaternion(1, 0, 0, 0)); // nothing queued, nothing set
}
