#include "meta/gear/equip_gear_behaviour.h"

#include <gmock/gmock.h>

#include "core/game_util.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/models/object_locators.h"
#include "fx/models/so_gear_content.h"
#include "support/content.h"
#include "support/engine_test.h"

using engine::SceneObject;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

Ref<ObjLocator> Locator(std::string_view parent, std::string_view name) {
    return Cast<ObjLocator>(test::BuildAsset(Concat(R"({ ObjLocator: { ParentName: ")", parent, R"(" } })"), name));
}

/// A model with a hand and a back, and a pistol that is held in the hand and hangs on the back when not in use, and a
/// charm that is only shown or hidden.
class EquipGearBehaviourTest : public EngineTest {
protected:
    EquipGearBehaviourTest() {
        const auto pistol = test::BuildObject("{ /Barrel: {} }");
        pistol->SetActive(false);
        std::vector<SOGearContent::Attachement> attachments = {
            {pistol, Locator("Hand", "Grip"), Locator("Back", "Holster"), "Pistol"},
            {test::BuildObject("{}"), Locator("Hand", "Wrist"), nullptr, "Charm"},
            {nullptr, Locator("Hand", "Palm"), nullptr, "Nothing"},
        };
        test::SetField(*m_Content, "m_Attachments", attachments);
    }
    Ref<SceneObject> Part(std::string_view name) const {
        const auto found = m_Model->GetTransform()->FindDescendant(name);
        return found ? found->GetSceneObject() : nullptr;
    }

    Ref<SceneObject> m_Model = test::BuildObject("{ /Hand: {}, /Back: {} }");
    Ref<EquipGearBehaviour> m_Gear = m_Model->AddComponent<EquipGearBehaviour>();
    Ref<SOGearContent> m_Content = New<SOGearContent>();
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
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("has null content source"), HasSubstr("has null prefab or locator")));

    m_Gear->SetEquiped("Weapon", false);
    EXPECT_TRUE(pistol->ActiveSelf()) << "it hangs at its place at rest";
    EXPECT_EQ(pistol->GetTransform()->Parent()->Parent()->Name(), "Back") << "at the holster made on her back";
    EXPECT_FALSE(charm->ActiveSelf()) << "with no place at rest it is hidden";
    m_Gear->SetEquiped("Weapon", true);
    EXPECT_EQ(pistol->GetTransform()->Parent()->Name(), "Hand");
    EXPECT_TRUE(charm->ActiveSelf());
    m_Gear->SetShown("Weapon", false);
    EXPECT_FALSE(pistol->ActiveSelf());
    m_Gear->SetEquiped("Ring01", true);

    std::vector<Ref<SceneObject>> parts;
    m_Gear->GetGearInstancesInSlot("Weapon", parts);
    EXPECT_THAT(parts, ElementsAre(pistol, charm));
    m_Gear->UnequipGear("Weapon", m_Content);
    Step();
    EXPECT_FALSE(Part("Pistol"));
    EXPECT_FALSE(Part("Charm"));
    parts.clear();
    m_Gear->GetGearInstancesInSlot("Weapon", parts);
    EXPECT_TRUE(parts.empty());
}

} // namespace
