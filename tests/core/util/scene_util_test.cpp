/*
 * Builds a small tree of named nodes at known heights and runs the scene helpers over it:
 * searches, reparenting, component lookup, component copying and renderer tinting. The fixture
 * makes a new tree for every test, so a test may move, scale, disable or extend nodes without
 * undoing it. Two nodes share the name Tip and the height 5, which makes the order of each search
 * visible in its result. Errors that a helper logs are taken out and compared by the test that
 * provokes them.
 */
#include "core/util/scene/component_util.h"
#include "core/util/scene/hierarchy_util.h"
#include "core/util/scene/renderer_util.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/reflect/register.h"
#include "support/engine_test.h"

namespace {

class Beacon : public engine::Behaviour {
public:
    // Both fields are public to C++ and both are registered, so when a copy takes Range and leaves
    // m_Charge, neither access nor registration explains it.
    int Range = 0;
    int m_Charge = 0;
};

} // namespace

QUOR_REGISTER(Beacon) {
    QUOR_FIELDS(Range, m_Charge);
}

namespace {

using namespace Core::Util;
using engine::SceneObject;
using engine::Transform;
using testing::ElementsAre;

/// Root has the children Arm and Tip; Arm has a Tip of its own, which has a Nail.
class SceneUtilTest : public EngineTest {
protected:
    static Ref<Transform> Node(std::string name, const Ref<Transform>& parent, float height) {
        const auto object = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name);
        // The height is a world height, set once the parent is in place. Were it local, Nail would
        // stand at 9 + 1 + 5 - 2 = 13, above Root, and could not be the lowest.
        object->GetTransform()->SetPosition({0, height, 0});
        return object->GetTransform();
    }

    // Members are initialised in the order of their declaration, so a parent must stay declared
    // above its children.
    const Ref<Transform> m_Root = Node("Root", nullptr, 9);
    const Ref<Transform> m_Arm = Node("Arm", m_Root, 1);
    const Ref<Transform> m_ArmTip = Node("Tip", m_Arm, 5);
    const Ref<Transform> m_Nail = Node("Nail", m_ArmTip, -2);
    const Ref<Transform> m_Tip = Node("Tip", m_Root, 5);
};

TEST_F(SceneUtilTest, EachSearchHasItsOwnOrder) {
    // Root's own child wins over the Tip below Arm, although Arm comes first: nearer levels are
    // searched before deeper ones.
    EXPECT_EQ(FindInTransformChildren(m_Root, "Tip"), m_Tip);
    // Root's own Tip has no Nail, so the search must go on to the other Tip to complete the path.
    EXPECT_EQ(FindInTransformChildren(m_Root, "Tip/Nail"), m_Nail);
    EXPECT_FALSE(FindInTransformChildren(m_Root, "Root"));
    // Here Arm's branch is followed down before Root's next child is looked at, so the deeper Tip
    // is found first.
    EXPECT_EQ(FindChildIgnoreCase(m_Root, "tIP"), m_ArmTip);
    // Root, at 9, is left out by the last argument. Both Tips stand at 5, and the first one met
    // keeps the place.
    EXPECT_EQ(FindHighestChild(m_Root, nullptr, {m_Root}), m_ArmTip);
    EXPECT_EQ(FindLowestChild(m_Root, nullptr), m_Nail);
    EXPECT_TRUE(IsTransformMyChild(m_Root, m_Nail));
    EXPECT_FALSE(IsTransformMyChild(m_Root, m_Root));
}

TEST_F(SceneUtilTest, ReparentingAndRelayering) {
    m_Tip->SetLocalScale(Vector3(2));
    m_Nail->SetLocalScale(Vector3(3));
    AssignParent(m_Tip, m_Nail);
    // Tip stood at 5 and Nail at -2: the child is moved onto its new parent, not left where it
    // was. Its local scale is kept, which gives 2 * 3 = 6 in the world.
    EXPECT_EQ(m_Tip->Position(), m_Nail->Position());
    EXPECT_EQ(GetWorldScale(m_Tip), Vector3(6));

    SetLayer(m_Root->GetSceneObject(), 5, true, {0});
    // Tip now hangs four levels below Root, so the new layer went all the way down while Root kept
    // its own.
    EXPECT_EQ(m_Root->GetSceneObject()->Layer(), 0);
    EXPECT_EQ(m_Tip->GetSceneObject()->Layer(), 5);
}

TEST_F(SceneUtilTest, TheFamilyHasSiblingsButNoGrandchildren) {
    const auto deep = GetOrAddComponent<Beacon>(m_Nail->GetSceneObject());
    // Nail is two levels below Arm, which is too far for the family but within reach of the search
    // through children on the next line; that one returns the Beacon found instead of adding
    // another.
    EXPECT_FALSE(GetComponentInFamily<Beacon>(m_Arm->GetSceneObject()));
    EXPECT_EQ(GetOrAddComponentInChildren<Beacon>(m_Arm->GetSceneObject()), deep);
    const auto high = GetOrAddComponent<Beacon>(m_Arm->GetSceneObject());
    EXPECT_EQ(GetComponentInFamily<Beacon>(m_Tip->GetSceneObject()), high);
    // Nail has a Beacon of its own, yet the one highest up the chain is returned.
    EXPECT_EQ(GetComponentInHighestParent<Beacon>(m_Nail), high);

    // The list starts with an entry so that a search without a result has to empty it, not merely
    // leave it alone.
    std::vector<Ref<Beacon>> found{deep};
    EXPECT_FALSE(TryGetComponentsInChildren(*m_Tip, found));
    EXPECT_TRUE(found.empty());
}

TEST_F(SceneUtilTest, DuplicatingCopiesPublicFieldsByMode) {
    const auto from = m_Arm->GetSceneObject();
    const auto to = m_Tip->GetSceneObject();
    const auto source = from->AddComponent<Beacon>();
    from->AddComponent<engine::MeshRenderer>();
    source->Range = source->m_Charge = 3;
    DuplicateBehaviours(to, from);
    const auto copy = to->GetComponent<Beacon>();
    EXPECT_EQ(to->Components().size(), 2u);
    EXPECT_EQ(copy->m_Charge, 0);

    source->Range = 4;
    // UseMine hands back the target's component with its old value 3; UseShared hands back the
    // same component after writing the source's 4 into it.
    EXPECT_EQ(DuplicateBehaviour(to, source, DuplicateBehaviourMode::UseMine), copy);
    EXPECT_EQ(copy->Range, 3);
    EXPECT_EQ(DuplicateBehaviour(to, source, DuplicateBehaviourMode::UseShared), copy);
    EXPECT_EQ(copy->Range, 4);
    // With false, a target that already has such a component gets no second one and null is
    // returned; the default adds another beside it.
    EXPECT_FALSE(CopyBehaviour(source, to, false));
    EXPECT_NE(CopyBehaviour(source, to), copy);
    EXPECT_FALSE(DuplicateBehaviour(nullptr, source));
    EXPECT_THAT(TakeErrors(), ElementsAre("Core.Util.DuplicateBehaviour() Owner is null"));
}

TEST_F(SceneUtilTest, RenderersAreTintedAloneAndHiddenByReach) {
    const auto root = m_Root->GetSceneObject();
    const auto skinned = root->AddComponent<engine::SkinnedMeshRenderer>();
    const auto rigid = m_Arm->GetSceneObject()->AddComponent<engine::MeshRenderer>();
    const auto hidden = m_Tip->GetSceneObject()->AddComponent<engine::MeshRenderer>();
    const auto shared = New<engine::Material>();
    skinned->SetSharedMaterial(shared);
    rigid->SetSharedMaterial(shared);
    m_Tip->GetSceneObject()->SetActive(false);

    ColorRenderer(root, Color::Red);
    const auto materials = GetMaterials(root);
    ASSERT_EQ(materials.size(), 2u);
    // Both renderers were given one material. Red on the first and white on the second shows that
    // tinting gave the root's renderer a material of its own instead of writing to the shared one.
    EXPECT_EQ(materials[0]->GetColor(), Color::Red);
    EXPECT_EQ(materials[1]->GetColor(), Color::White);

    SetMeshesVisible(root, false);
    EXPECT_FALSE(skinned->Enabled());
    // Enabled() is the renderer's own flag, which deactivating its object does not clear.
    // SetMeshesVisible passes over the inactive object; SetVisible reaches it.
    EXPECT_TRUE(hidden->Enabled());
    SetVisible(root, false);
    EXPECT_FALSE(hidden->Enabled());
}

} // namespace
