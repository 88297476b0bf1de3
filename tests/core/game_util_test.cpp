/*
 * Checks the text that GameUtil gives for masks, unit IDs and background tasks, and which
 * transform it takes as the motion root of a model.
 */
#include "core/game_util.h"
#include "game/game_util.h"

#include "engine/scene/background_task.h"
#include "engine/scene/transform.h"
#include "support/engine_test.h"

namespace {

using GameUtilTest = EngineTest;

TEST_F(GameUtilTest, DescribesMasksAndUnitIDs) {
    EXPECT_EQ(GameUtil::MaskToString<Team>(0b010), "TeamA");
    // One set bit gives the name of its team, and two or more are summed up without listing them.
    EXPECT_EQ(GameUtil::MaskToString<Team>(0b110), "Many...");
    EXPECT_EQ(GameUtil::MaskToString<Team>(0b1000), "");
    // Both parts are written as two hexadecimal digits, so 2 becomes 02 and 0xA5 becomes A5.
    EXPECT_EQ(GameUtil::UnitIDToString(GameUtil::CreateUnitID(2, 0xA5)), "02A5");
}

// The same model gains one bone at a time, and each must replace the answer before it: the model
// itself, then its root bone, then the motion root, even though that hangs below the root bone.
TEST_F(GameUtilTest, PrefersTheMotionRootToTheRootBone) {
    const auto model = engine::SceneObject::Create("Model")->GetTransform();
    EXPECT_EQ(GameUtil::GetMotionRoot(model), model);
    const auto root = engine::SceneObject::Create("bn_root01", model)->GetTransform();
    EXPECT_EQ(GameUtil::GetMotionRoot(model), root);
    const auto motionRoot = engine::SceneObject::Create("bn_motionRoot01", root)->GetTransform();
    EXPECT_EQ(GameUtil::GetMotionRoot(model), motionRoot);
}

TEST_F(GameUtilTest, DescribesATaskByItsInnermostError) {
    const auto task = New<engine::BackgroundTask>([] {
        try {
            throw std::runtime_error("disk");
        } catch (const std::exception&) {
            // Has to be called inside the catch block, where it wraps the error being handled.
            // Disk is then the inner error and load the outer one.
            std::throw_with_nested(std::runtime_error("load"));
        }
    });
    EXPECT_EQ(GameUtil::TaskToString(*task), "Status: Created");
    task->Start();
    task->Join();
    EXPECT_THAT(GameUtil::TaskToString(*task),
                testing::AllOf(testing::StartsWith("Status: Faulted Exception: disk\n\nFull Exception:\n"),
                               testing::EndsWith("load")));
}

} // namespace
