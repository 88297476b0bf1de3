#include "engine/scene/behaviour.h"

#include <cstring>
#include <map>
#include <sstream>

#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/background_task.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "support/allocations.h"
#include "support/engine_test.h"

using engine::SceneObject;
using engine::Transform;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

std::string s_Trace;
/// Where the last probe to be enabled stood.
Vector3 s_EnabledAt{0};

void Trace(std::string_view entry) {
    s_Trace.append(s_Trace.empty() ? "" : " ").append(entry);
}

std::string TakeTrace() {
    return std::exchange(s_Trace, {});
}

/// Traces its callbacks, and runs `Action` in the one named by `Trigger`.
struct Probe : engine::Behaviour {
    void Note(const std::string& callback) {
        Trace(Name() + "." + callback);
        if (callback == Trigger) Action();
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override {
        s_EnabledAt = GetTransform()->Position();
        Note("Enable");
    }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }

    std::string Trigger;
    std::function<void()> Action;
    Ref<Probe> Friend;
};

struct Runner : engine::Behaviour {
    Routine Count(std::string label, int frames) {
        for (int i = 0; i < frames; ++i) {
            Trace(label + std::to_string(i));
            co_await NextFrame{};
        }
    }
    Routine Nest() {
        co_await Count("none", 0);
        co_await Count("a", 2);
        Trace("after");
        co_await EndOfFrame{};
        Trace("drawn");
    }
    template <class Awaited>
    Routine Await(Awaited awaited) {
        co_await awaited;
        Trace("resumed");
    }
    Routine Fail() {
        co_await NextFrame{};
        throw engine::Exception("boom");
    }
    Routine DestroySelf() {
        DestroyImmediate(GetSceneObject());
        Trace("still " + Name());
        co_await NextFrame{};
        Trace("never");
    }
};

} // namespace

QUOR_REGISTER(Probe) {
    QUOR_FIELDS(Friend);
}

namespace {

/// A point taken through each parent in turn, one at the identity passing it through: the plain walk.
Vector3 WalkedPoint(const Transform& t, Vector3 point) {
    const bool identity =
        t.LocalPosition() == Vector3(0.0f) && t.LocalRotation() == Quaternion() && t.LocalScale() == Vector3(1.0f);
    if (!identity) point = t.LocalPosition() + t.LocalRotation() * (point * t.LocalScale());
    return t.Parent() ? WalkedPoint(*t.Parent(), point) : point;
}

/// A point taken back through each parent from the root down, one at the identity passing it through.
Vector3 WalkedInversePoint(const Transform& t, Vector3 point) {
    if (t.Parent()) point = WalkedInversePoint(*t.Parent(), point);
    const bool identity =
        t.LocalPosition() == Vector3(0.0f) && t.LocalRotation() == Quaternion() && t.LocalScale() == Vector3(1.0f);
    if (identity) return point;
    const Vector3 turned = engine::Inverse(t.LocalRotation()) * (point - t.LocalPosition());
    for (int axis = 0; axis < 3; ++axis)
        point[axis] = t.LocalScale()[axis] == 0 ? 0 : turned[axis] / t.LocalScale()[axis];
    return point;
}

Vector3 WalkedPosition(const Transform& t) {
    return t.Parent() ? WalkedPoint(*t.Parent(), t.LocalPosition()) : t.LocalPosition();
}

bool SameBits(Vector3 a, Vector3 b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

class SceneTest : public EngineTest {
protected:
    template <class T>
    static Ref<T> Make(const std::string& name, const Ref<engine::Component>& parent = nullptr) {
        return SceneObject::Create(name, parent ? parent->GetTransform() : nullptr)->template AddComponent<T>();
    }

    /// r with a, b, c (with d) and e below it, awake and started.
    struct Tree {
        Ref<Probe> r, a, b, c, d, e;
    };
    Tree MakeTree() {
        Tree tree;
        tree.r = Make<Probe>("r");
        tree.a = Make<Probe>("a", tree.r);
        tree.b = Make<Probe>("b", tree.r);
        tree.c = Make<Probe>("c", tree.r);
        tree.d = Make<Probe>("d", tree.c);
        tree.e = Make<Probe>("e", tree.r);
        Step();
        TakeTrace();
        return tree;
    }
};

TEST_F(SceneTest, CallbacksComeInOrder) {
    const auto a = Make<Probe>("a");
    Make<Probe>("b", a);
    Step();
    EXPECT_EQ(TakeTrace(), "a.Awake a.Enable b.Awake b.Enable a.Start b.Start a.Update b.Update");

    Destroy(a->GetSceneObject());
    EXPECT_EQ(TakeTrace(), "a.Disable b.Disable");
    EXPECT_TRUE(a);
    Step();
    EXPECT_EQ(TakeTrace(), "a.Destroy b.Destroy");
    EXPECT_FALSE(a);
    EXPECT_EQ(a->Name(), "a");
}

TEST_F(SceneTest, CallbacksMayDestroyDeactivateAndThrow) {
    const auto first = Make<Probe>("a");
    const auto second = Make<Probe>("b");
    const auto third = Make<Probe>("c");
    Make<Probe>("d");
    Step();
    TakeTrace();

    first->Trigger = third->Trigger = "Update";
    first->Action = [&] {
        second->GetSceneObject()->SetActive(false);
        DestroyImmediate(first->GetSceneObject());
    };
    third->Action = [] { throw engine::Exception("boom"); };
    Step();
    EXPECT_EQ(TakeTrace(), "a.Update b.Disable a.Disable a.Destroy c.Update d.Update");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("boom")));
}

TEST_F(SceneTest, ActivationWalksTheChildrenInTheirOrderThroughMovesAndDestruction) {
    const auto [root, a, b, c, d, e] = MakeTree();
    const auto toggle = [&] {
        root->GetSceneObject()->SetActive(false);
        root->GetSceneObject()->SetActive(true);
        return TakeTrace();
    };

    c->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(toggle(),
              "r.Disable c.Disable d.Disable a.Disable b.Disable e.Disable "
              "r.Enable c.Enable d.Enable a.Enable b.Enable e.Enable");
    c->GetTransform()->SetSiblingIndex(2);
    b->GetTransform()->SetParent(d->GetTransform());
    EXPECT_EQ(toggle(),
              "r.Disable a.Disable c.Disable d.Disable b.Disable e.Disable "
              "r.Enable a.Enable c.Enable d.Enable b.Enable e.Enable");
    DestroyImmediate(a->GetSceneObject());
    b->GetTransform()->SetParent(nullptr);
    TakeTrace();
    EXPECT_EQ(toggle(), "r.Disable c.Disable d.Disable e.Disable r.Enable c.Enable d.Enable e.Enable");
    d->GetTransform()->SetParent(root->GetTransform());
    EXPECT_EQ(toggle(), "r.Disable c.Disable e.Disable d.Disable r.Enable c.Enable e.Enable d.Enable");
}

/// The probes that a walk from `object` reaches, in the walk's order: the object's own after its transform, then its
/// children's, passing over every object that is not active itself.
void ExpectedHooks(const SceneObject& object, const std::string& hook, std::string& trace) {
    if (!object.ActiveSelf()) return;
    for (const Ref<engine::Component>& component : object.Components()) {
        if (const Ref<Probe> probe = Cast<Probe>(component); probe && probe->Enabled())
            trace.append(trace.empty() ? "" : " ").append(object.Name() + "." + hook);
    }
    for (const Ref<Transform>& child : object.GetTransform()->Children())
        ExpectedHooks(*child->GetSceneObject(), hook, trace);
}

/// Switches `object` off and on again, twice, and checks that each switch calls the hooks of its tree in the walk's
/// order.
void ExpectTogglesCallTheHooks(SceneObject& object) {
    for (int round = 0; round < 2; ++round) {
        std::string expected;
        ExpectedHooks(object, "Disable", expected);
        object.SetActive(false);
        EXPECT_EQ(TakeTrace(), expected);
        expected.clear();
        object.SetActive(true);
        ExpectedHooks(object, "Enable", expected);
        EXPECT_EQ(TakeTrace(), expected);
    }
}

TEST_F(SceneTest, AnObjectWalkedAgainAndAgainCallsTheHooksInTheTreesOrderThroughEveryChangeBetweenWalks) {
    // Walks that start at the same object again keep the walk of its tree, which every change below it must renew.
    const auto [root, a, b, c, d, e] = MakeTree();
    const auto toggle = [](const Ref<Probe>& from) { ExpectTogglesCallTheHooks(*from->GetSceneObject()); };
    Ref<Probe> f;
    Ref<Probe> second;
    const std::vector<std::function<void()>> changes = {
        [&] {},
        [&] { f = Make<Probe>("f", d); },
        [&] { second = b->GetSceneObject()->AddComponent<Probe>(); },
        [&] { d->GetSceneObject()->SetActive(false); },
        [&] { e->GetTransform()->SetAsFirstSibling(); },
        [&] { DestroyImmediate(second); },
        [&] { c->GetTransform()->SetParent(a->GetTransform()); },
        [&] { d->GetSceneObject()->SetActive(true); },
        [&] { f->SetEnabled(false); },
        [&] { DestroyImmediate(f->GetSceneObject()); },
        [&] { b->GetTransform()->SetParent(d->GetTransform()); },
        [&] { Make<Probe>("g", root)->GetTransform()->SetSiblingIndex(1); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        TakeTrace();
        toggle(c);
        toggle(root);
    }

    // A hook that changes the tree hears the walk that it is in as it was, and the next walk finds the change.
    a->Trigger = "Disable";
    a->Action = [&] { e->GetTransform()->SetParent(b->GetTransform()); };
    root->GetSceneObject()->SetActive(false);
    EXPECT_EQ(TakeTrace(), "r.Disable e.Disable g.Disable a.Disable c.Disable d.Disable b.Disable");
    a->Trigger.clear();
    root->GetSceneObject()->SetActive(true);
    EXPECT_EQ(TakeTrace(), "r.Enable g.Enable a.Enable c.Enable d.Enable b.Enable e.Enable");
    toggle(root);
}

TEST_F(SceneTest, AWalkKeptForATreeThatGrowsLargeAndSmallAgainCallsEveryHookInOrder) {
    // A small tree's kept walk lies in a block of its own and a large one's elsewhere: the walks that follow each
    // growth and each loss between the two call the hooks of the whole tree, in its order.
    const auto root = Make<Probe>("r");
    std::vector<Ref<Probe>> below;
    const auto walk = [&] { ExpectTogglesCallTheHooks(*root->GetSceneObject()); };
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Every third one hangs below the one before it, and some get a second probe.
        const Ref<engine::Component>& parent = i % 3 == 2 ? Ref<engine::Component>(below.back()) : root;
        below.push_back(Make<Probe>("p" + std::to_string(i), parent));
        if (i % 4 == 1) below.back()->GetSceneObject()->AddComponent<Probe>();
        Step();
        TakeTrace();
        walk();
    }
    while (below.size() > 1) {
        SCOPED_TRACE(below.size());
        DestroyImmediate(below.front()->GetSceneObject());
        below.erase(below.begin());
        TakeTrace();
        walk();
    }
}

TEST_F(SceneTest, AHookThatSwitchesItsTreeBackMidWalkLeavesTheRestOfTheWalkAsItNowStands) {
    // Those that the walk has yet to reach hear the flag of their object as the hook left it, not as the walk found it.
    const auto [root, a, b, c, d, e] = MakeTree();
    a->Trigger = "Disable";
    a->Action = [&] { root->GetSceneObject()->SetActive(true); };
    root->GetSceneObject()->SetActive(false);
    EXPECT_EQ(TakeTrace(), "r.Disable a.Disable r.Enable a.Enable");
    EXPECT_TRUE(b->IsActiveAndEnabled() && d->IsActiveAndEnabled() && e->IsActiveAndEnabled());
    a->Trigger.clear();
    root->GetSceneObject()->SetActive(false);
    EXPECT_EQ(TakeTrace(), "r.Disable a.Disable b.Disable c.Disable d.Disable e.Disable");
}

TEST_F(SceneTest, AWalkTakesItsPlaceFromTheParentThatTheObjectHasNow) {
    // c's walks are kept; each starts from whether c's present parent is active, or, for a root, whether it is in a
    // scene.
    const auto [root, a, b, c, d, e] = MakeTree();
    const auto hidden = Make<Probe>("x");
    hidden->GetSceneObject()->SetActive(false);
    TakeTrace();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        c->GetTransform()->SetParent(hidden->GetTransform());
        EXPECT_EQ(TakeTrace(), "c.Disable d.Disable");
        c->GetSceneObject()->SetActive(false);
        c->GetSceneObject()->SetActive(true);
        EXPECT_EQ(TakeTrace(), "");
        EXPECT_FALSE(d->GetSceneObject()->ActiveInHierarchy());
        c->GetTransform()->SetParent(nullptr);
        EXPECT_EQ(TakeTrace(), "c.Enable d.Enable");
        ExpectTogglesCallTheHooks(*c->GetSceneObject());
        c->GetTransform()->SetParent(root->GetTransform());
        ExpectTogglesCallTheHooks(*c->GetSceneObject());
        root->GetSceneObject()->SetActive(false);
        EXPECT_EQ(TakeTrace(), "r.Disable a.Disable b.Disable e.Disable c.Disable d.Disable");
        root->GetSceneObject()->SetActive(true);
        TakeTrace();
    }
    // A root that leaves its scene's list for a parent and comes back.
    const auto dormant = SceneObject::CreateDormant("y", TypeOf<Transform>());
    c->GetTransform()->SetParent(dormant->GetTransform());
    EXPECT_EQ(TakeTrace(), "c.Disable d.Disable");
    for (int round = 0; round < 3; ++round) {
        c->GetSceneObject()->SetActive(false);
        c->GetSceneObject()->SetActive(true);
    }
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_FALSE(c->IsActiveAndEnabled());
    // Taken out of a dormant tree it is a dormant root, until a scene takes it.
    c->GetTransform()->SetParent(nullptr);
    c->GetSceneObject()->SetActive(false);
    c->GetSceneObject()->SetActive(true);
    EXPECT_EQ(TakeTrace(), "");
    engine::Scene::Active()->Add(c->GetSceneObject());
    EXPECT_EQ(TakeTrace(), "c.Enable d.Enable");
}

TEST_F(SceneTest, ABehaviourKeepsItsSwitchAndItsPassesThroughChangesWhileItsObjectIsInactive) {
    // What switching a behaviour on reads lies in its object's first bytes: whether it is enabled, and the passes
    // that it skips or has paused.
    const auto [root, a, b, c, d, e] = MakeTree();
    SceneObject& object = *c->GetSceneObject();
    object.SetActive(false);
    TakeTrace();
    const auto added = object.AddComponent<Probe>();
    const auto gone = object.AddComponent<Probe>();
    added->SetEnabled(false);
    c->SetUpdating(false);
    DestroyImmediate(gone);
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_FALSE(added->Enabled());

    object.SetActive(true);
    EXPECT_EQ(TakeTrace(), "c.Enable c.Awake d.Enable");
    Step();
    EXPECT_THAT(TakeTrace(), testing::Not(HasSubstr("c.Update")));
    added->SetEnabled(true);
    c->SetUpdating(true);
    EXPECT_EQ(TakeTrace(), "c.Enable");
    Step();
    // The one switched back comes last in the pass, after those that were enabled again with it, and the new one
    // after it.
    const std::string updates = TakeTrace();
    EXPECT_THAT(updates, testing::StartsWith("c.Start "));
    EXPECT_THAT(updates, testing::EndsWith(" d.Update c.Update c.Update"));

    // A copy keeps the switch of each behaviour, as its fields are copied.
    added->SetEnabled(false);
    TakeTrace();
    const Ref<Probe> copy = Instantiate(added);
    const auto probes = copy->GetSceneObject()->GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_TRUE(probes[0]->Enabled() && probes[0]->IsActiveAndEnabled());
    EXPECT_FALSE(probes[1]->Enabled() || probes[1]->IsActiveAndEnabled());
}

TEST_F(SceneTest, AnObjectThatHidesItselfWhileWakingIsNeverEnabled) {
    const auto root = SceneObject::CreateDormant("a", TypeOf<Transform>());
    const auto probe = root->AddComponent<Probe>();
    Make<Probe>("b", probe);
    probe->Trigger = "Awake";
    probe->Action = [&] { root->SetActive(false); };
    engine::Scene::Active()->Add(root);
    Step();
    EXPECT_EQ(TakeTrace(), "a.Awake");
}

TEST_F(SceneTest, ACopyRefersIntoItselfAndSharesWhatIsOutside) {
    const auto outside = Make<Probe>("outside");
    const auto original = SceneObject::CreateDormant("a", TypeOf<Transform>())->AddComponent<Probe>();
    original->Friend = Make<Probe>("b", original);
    original->Friend->Friend = outside;
    TakeTrace();

    const Ref<Probe> copy = Instantiate(original, outside->GetTransform());
    EXPECT_EQ(TakeTrace(), "a.Awake a.Enable b.Awake b.Enable");
    EXPECT_EQ(copy->Friend->GetSceneObject()->Path(), "outside/a/b");
    EXPECT_EQ(copy->Friend->Friend, outside);
}

TEST_F(SceneTest, ACopyMadeAtAPlaceWakesWhereItStands) {
    const auto parent = Make<Probe>("parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    const auto original = SceneObject::CreateDormant("a", TypeOf<Transform>())->AddComponent<Probe>();
    original->GetTransform()->SetPosition({-7, 0, 0});
    TakeTrace();
    const Ref<Probe> copy = Instantiate(original, {3, 0, 4}, engine::Euler(0, 90, 0), parent->GetTransform());
    EXPECT_EQ(TakeTrace(), "a.Awake a.Enable");
    EXPECT_EQ(s_EnabledAt, Vector3(3, 0, 4));
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), Vector3(-7, 0, 4));
    EXPECT_NEAR(copy->GetTransform()->EulerAngles().y, 90, 1e-3);
}

// The list of a phase closes its gaps only now and then: between, those that leave and come back still run once a
// pass, in the order they were enabled.
TEST_F(SceneTest, UpdatesKeepTheOrderOfEnablingWhileManyComeAndGo) {
    const auto name = [](int i) { return "p" + std::to_string(i); };
    std::vector<Ref<Probe>> probes;
    for (int i = 0; i < 20; ++i) probes.push_back(Make<Probe>(name(i)));
    Step();
    const auto updates = [] {
        std::vector<std::string> order;
        std::istringstream trace(TakeTrace());
        for (std::string entry; trace >> entry;) {
            if (entry.ends_with(".Update")) order.push_back(entry.substr(0, entry.find('.')));
        }
        return order;
    };
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(name(i));
    // One leaves and comes back, then a few at a time, then most of them.
    for (const std::vector<int>& leaving : std::vector<std::vector<int>>{{3}, {0, 7, 19}, {1, 2, 4, 5, 6, 8, 9, 10}}) {
        TakeTrace();
        for (int i : leaving) probes[i]->SetEnabled(false);
        Step();
        std::vector<std::string> running = expected;
        for (int i : leaving) std::erase(running, name(i));
        EXPECT_EQ(updates(), running);
        for (int i : leaving) {
            probes[i]->SetEnabled(true);
            std::erase(expected, name(i));
            expected.push_back(name(i));
        }
        Step();
        EXPECT_EQ(updates(), expected);
    }
}

// A behaviour switched out of its pass misses it until it is switched back, through disabling and deactivation, and
// then comes last; a switch on a phase whose callback the class lacks changes nothing.
TEST_F(SceneTest, ABehaviourSwitchedOutOfItsPassMissesItUntilSwitchedBack) {
    const auto updates = [] {
        std::string order;
        std::istringstream trace(TakeTrace());
        for (std::string entry; trace >> entry;) {
            if (entry.ends_with(".Update")) order += entry.substr(0, entry.find('.'));
        }
        return order;
    };
    const auto a = Make<Probe>("a");
    const auto b = Make<Probe>("b");
    const auto c = Make<Probe>("c");
    b->SetUpdating(false);
    c->SetLateUpdating(true);
    Step();
    EXPECT_EQ(updates(), "ac");

    b->SetEnabled(false);
    b->SetEnabled(true);
    b->GetSceneObject()->SetActive(false);
    b->GetSceneObject()->SetActive(true);
    Step();
    EXPECT_EQ(updates(), "ac");

    b->SetUpdating(true);
    b->SetUpdating(true);
    a->SetUpdating(false);
    a->SetUpdating(true);
    Step();
    EXPECT_EQ(updates(), "cba");

    // Switched back on while disabled, it joins when it is enabled again.
    c->SetUpdating(false);
    c->SetEnabled(false);
    c->SetUpdating(true);
    Step();
    EXPECT_EQ(updates(), "ba");
    c->SetEnabled(true);
    Step();
    EXPECT_EQ(updates(), "bac");
}

// The world pose is kept until the transform, an ancestor or a parent changes; each value must equal the walk up the
// parents to the last bit, whichever ancestor changed and whichever value was asked for first.
TEST_F(SceneTest, TheKeptWorldPoseEqualsTheWalkUpTheParents) {
    using engine::Transform;
    struct Walk {
        static Vector3 Scale(const Transform& t) {
            return t.Parent() ? Scale(*t.Parent()) * t.LocalScale() : t.LocalScale();
        }
        static Quaternion Rotation(const Transform& t) {
            return t.Parent() ? Rotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
        }
        static engine::Matrix4 Matrix(const Transform& t) {
            return t.Parent() ? Matrix(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
        }
        static Vector3 Point(const Transform& t, Vector3 point) { return WalkedPoint(t, point); }
        static Vector3 Position(const Transform& t) { return WalkedPosition(t); }
    };
    // The stamp must rise whenever a world pose changes, whatever changed above it.
    std::map<const Transform*, std::pair<engine::Matrix4, uint64_t>> seen;
    const auto expectWalk = [&](const Ref<Transform>& t, const std::string& step) {
        SCOPED_TRACE(step + ": " + t->Name());
        EXPECT_PRED2(SameBits, t->Position(), Walk::Position(*t));
        EXPECT_EQ(t->Rotation(), Walk::Rotation(*t));
        EXPECT_EQ(t->WorldScale(), Walk::Scale(*t));
        EXPECT_EQ(t->MatrixFromParents(), Walk::Matrix(*t));
        EXPECT_EQ(t->LocalToWorld(), Walk::Matrix(*t));
        uint64_t stamp = 0;
        EXPECT_PRED2(SameBits, t->PositionFromParents(stamp), Walk::Position(*t));
        EXPECT_EQ(stamp, t->PoseStamp());
        const Vector3 point(0.25f, -3, 8);
        EXPECT_PRED2(SameBits, t->TransformPoint(point), Walk::Point(*t, point));
        EXPECT_PRED2(SameBits, t->InverseTransformPoint(point), WalkedInversePoint(*t, point));
        const auto [at, before] = seen.emplace(t.Get(), std::pair(Walk::Matrix(*t), stamp));
        if (!before && at->second.first != Walk::Matrix(*t)) EXPECT_NE(at->second.second, stamp);
        at->second = {Walk::Matrix(*t), stamp};
    };
    const auto a = SceneObject::Create("a")->GetTransform();
    const auto b = SceneObject::Create("b", a)->GetTransform();
    const auto c = SceneObject::Create("c", b)->GetTransform();
    const auto d = SceneObject::Create("d")->GetTransform();
    // A child that stands where its parent does, as an effect's or a model's root does, and one below it.
    const auto e = SceneObject::Create("e", c)->GetTransform();
    const auto f = SceneObject::Create("f", e)->GetTransform();
    f->SetLocalPosition({-0.4f, 0.6f, 1.25f});
    f->SetLocalRotation(engine::Euler(-20, 3, 48));
    b->SetLocalPosition({0.3f, 1.7f, -2.1f});
    b->SetLocalRotation(engine::Euler(10, 33, -7));
    c->SetLocalPosition({1.1f, 0.2f, 0.9f});
    c->SetLocalScale({0.5f, 1.5f, 3});
    d->SetPositionAndRotation({4, 0, 1}, engine::Euler(0, -45, 0));
    d->SetLocalScale({2, 1, 0.25f});

    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"built", [] {}},
        {"root moved", [&] { a->SetPosition({1.5f, -0.25f, 7}); }},
        {"root turned and scaled", [&] { a->SetLocalRotation(engine::Euler(0, 71, 12)), a->SetLocalScale({1, 2, 1}); }},
        {"middle moved", [&] { b->SetLocalPosition({-2, 0.5f, 0.125f}); }},
        {"leaf turned", [&] { c->SetRotation(engine::Euler(5, 5, 5)); }},
        {"leaf moved to another root", [&] { c->SetParent(d); }},
        {"leaf moved without keeping its pose", [&] { c->SetParent(b, false); }},
        {"middle made a root", [&] { b->SetParent(nullptr); }},
        {"middle under the leaf's old root", [&] { b->SetParent(d); }},
        {"standing child turned, then put back",
         [&] {
             e->SetLocalRotation(engine::Euler(0, 90, 0));
             f->Position();
             e->SetLocalRotation(engine::Euler(0, 0, 0));
         }},
        // Those at the identity are passed over by the walks; each change of a parent or of a pose at the identity
        // must reach them and those below.
        // A world pose set below one at the identity is taken through the transform above it, as the parent would.
        {"child of the standing one placed in the world",
         [&] {
             const Vector3 position(2.5f, -0.75f, 0.3f);
             const Quaternion rotation = engine::Euler(12, -40, 7);
             f->SetPositionAndRotation(position, rotation);
             EXPECT_PRED2(SameBits, f->LocalPosition(), e->InverseTransformPoint(position));
             EXPECT_EQ(f->LocalRotation(), engine::Inverse(e->Rotation()) * rotation);
         }},
        {"standing child moved with its child under another root", [&] { e->SetParent(d); }},
        {"standing child made a root", [&] { e->SetParent(nullptr); }},
        {"standing root turned, then put back",
         [&] {
             e->SetLocalRotation(engine::Euler(0, 30, 0));
             f->Position();
             e->SetLocalRotation(Quaternion());
         }},
        {"standing child back under the leaf", [&] { e->SetParent(c, false); }},
        {"leaf put at the identity under its standing parent",
         [&] {
             c->SetParent(b, false);
             b->SetLocalPosition(Vector3(0.0f));
             b->SetLocalRotation(Quaternion());
             c->SetLocalPosition(Vector3(0.0f));
             c->SetLocalScale(Vector3(1.0f));
         }},
        {"standing middle moved again", [&] { b->SetLocalPosition({0.5f, 0, -1}); }},
        // A root at the identity passes points through; one that leaves it no longer does.
        {"root put back at the identity",
         [&] {
             d->SetLocalPosition(Vector3(0.0f));
             d->SetLocalRotation(Quaternion());
             d->SetLocalScale(Vector3(1.0f));
         }},
        // The leaf's own stamp is the chain's highest when its tree goes, which takes its parent away.
        {"leaf moved, then its tree destroyed",
         [&] {
             c->SetLocalPosition({0.7f, -1.3f, 2});
             c->Position();
             DestroyImmediate(b->GetSceneObject());
         }},
    };
    for (const auto& [name, change] : steps) {
        change();
        // Asked deepest first, then the other way round after another change of the root.
        for (const auto& t : {f, e, c, b, a, d}) expectWalk(t, name);
        d->SetLocalPosition(d->LocalPosition() + Vector3(0.5f, 0, 0));
        for (const auto& t : {d, a, b, c, e, f}) expectWalk(t, name + ", then the other root moved");
    }
}

// The matrix is brought up to date from the top of the chain down in one pass over a short list of it; a chain longer
// than the list, with a change above its end and one below, gives the product of the walk all the same.
TEST_F(SceneTest, TheKeptMatrixOfADeepChainEqualsTheProductUpTheParents) {
    using engine::Transform;
    const std::function<engine::Matrix4(const Transform&)> walk = [&](const Transform& t) {
        return t.Parent() ? walk(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
    };
    std::vector<Ref<Transform>> chain{SceneObject::Create("0")->GetTransform()};
    for (int i = 1; i < 40; ++i) {
        chain.push_back(SceneObject::Create(std::to_string(i), chain.back())->GetTransform());
        // Every third one stands where its parent does.
        if (i % 3 == 0) continue;
        chain.back()->SetLocalPosition({0.1f * static_cast<float>(i), -0.3f, 0.05f});
        chain.back()->SetLocalRotation(engine::Euler(3, static_cast<float>(i), -2));
    }
    const auto expectWalk = [&](const std::string& step) {
        for (const size_t i : {39u, 20u, 38u, 0u, 5u}) {
            SCOPED_TRACE(step + ": " + std::to_string(i));
            EXPECT_EQ(chain[i]->MatrixFromParents(), walk(*chain[i]));
            EXPECT_EQ(chain[i]->LocalToWorld(), walk(*chain[i]));
        }
    };
    expectWalk("built");
    chain[30]->SetLocalScale({1, 2, 0.5f});
    expectWalk("scaled below the list's end");
    chain[2]->SetLocalPosition({4, 0, 1});
    chain[36]->SetLocalRotation(engine::Euler(0, 0, 0));
    chain[36]->SetLocalPosition(Vector3(0.0f));
    expectWalk("moved above the list's end, and one put at the identity below it");
    chain[0]->SetLocalRotation(engine::Euler(0, 45, 0));
    EXPECT_EQ(chain[12]->LocalToWorld(), walk(*chain[12]));
    expectWalk("root turned, a middle one asked first");
}

// A copy's local poses are written field by field after its tree is linked: its walks learn from the copied values
// which of its transforms stand at the identity, before and after they change.
TEST_F(SceneTest, EveryTransformsChainFieldsStartALine) {
    const auto root = SceneObject::Create("root");
    const auto child = SceneObject::Create("child", root->GetTransform());
    const auto copy = engine::Instantiate(root);
    for (const auto& object : {root, child, copy, copy->GetTransform()->GetChild(0)->GetSceneObject()}) {
        SCOPED_TRACE(object->Name());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(object->GetTransform()->ChainFields()) % 64, 0u);
    }
}

TEST_F(SceneTest, ACopyKnowsWhichOfItsTransformsStandAtTheIdentity) {
    const auto root = SceneObject::Create("root")->GetTransform();
    const auto apart = SceneObject::Create("apart", root)->GetTransform();
    const auto standing = SceneObject::Create("standing", apart)->GetTransform();
    SceneObject::Create("leaf", standing)->GetTransform()->SetLocalPosition({0, 0, 2});
    apart->SetLocalPosition({1, 2, 3});
    apart->SetLocalRotation(engine::Euler(0, 40, 0));
    const auto holder = SceneObject::Create("holder")->GetTransform();
    holder->SetPositionAndRotation({10, 0, -4}, engine::Euler(0, -90, 0));

    const Ref<Transform> copy = Instantiate(root, holder);
    const Ref<Transform> copyApart = copy->Find("apart");
    const Ref<Transform> leaf = copy->Find("apart/standing/leaf");
    const auto expectWalk = [&](const std::string& step) {
        SCOPED_TRACE(step);
        EXPECT_PRED2(SameBits, leaf->Position(), WalkedPosition(*leaf));
        EXPECT_PRED2(SameBits, copyApart->Position(), WalkedPosition(*copyApart));
        EXPECT_PRED2(SameBits, leaf->TransformPoint({1, 1, 1}), WalkedPoint(*leaf, {1, 1, 1}));
        const std::function<engine::Matrix4(const Transform&)> matrix = [&](const Transform& t) {
            return t.Parent() ? matrix(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
        };
        EXPECT_EQ(leaf->LocalToWorld(), matrix(*leaf));
    };
    expectWalk("copied");
    const uint64_t stamp = leaf->PoseStamp();
    copyApart->SetLocalPosition(Vector3(0.0f));
    copyApart->SetLocalRotation(Quaternion());
    expectWalk("the one apart put at the identity");
    EXPECT_NE(leaf->PoseStamp(), stamp);
    copy->Find("apart/standing")->SetLocalScale({2, 2, 2});
    expectWalk("the standing one scaled");
}

// A change of parents anywhere above gives a new stamp, even where the world pose stays and the parents passed over
// stand at the identity: a collider keeps its chain of parents by its stamp.
TEST_F(SceneTest, AChangeOfParentsAboveGivesANewStampWhereThePoseStays) {
    const auto top = SceneObject::Create("top")->GetTransform();
    top->SetLocalPosition({1, 2, 3});
    const auto left = SceneObject::Create("left", top)->GetTransform();
    const auto right = SceneObject::Create("right", top)->GetTransform();
    const auto middle = SceneObject::Create("middle", left)->GetTransform();
    const auto leaf = SceneObject::Create("leaf", middle)->GetTransform();
    const auto apart = SceneObject::Create("apart", leaf)->GetTransform();
    apart->SetLocalPosition({0, 1, 0});
    for (const auto& [parent, step] : {std::pair(right, "to a sibling"), std::pair(Ref<Transform>(), "to no parent")}) {
        SCOPED_TRACE(step);
        const uint64_t leafStamp = leaf->PoseStamp();
        const uint64_t apartStamp = apart->PoseStamp();
        middle->SetParent(parent);
        EXPECT_NE(leaf->PoseStamp(), leafStamp);
        EXPECT_NE(apart->PoseStamp(), apartStamp);
        EXPECT_EQ(apart->Position(), Vector3(1, 3, 3));
    }
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPose) {
    const auto parent = SceneObject::Create("parent")->GetTransform();
    parent->SetPositionAndRotation({1, 2, 3}, engine::Euler(0, 90, 0));
    parent->SetLocalScale(Vector3(2));
    const auto child = SceneObject::Create("child")->GetTransform();
    child->SetPosition({5, 2, 3});

    child->SetParent(parent);
    EXPECT_TRUE(engine::Approximately(child->LocalPosition(), {0, 0, 2}));
    EXPECT_TRUE(engine::Approximately(child->WorldScale(), Vector3(1)));
    EXPECT_THROW(parent->SetParent(child), engine::InvalidOperationException);
}

TEST_F(SceneTest, TheReleaseStepBreaksCyclesAndSparesPersistentObjects) {
    const auto kept = Make<Probe>("kept");
    KeepAcrossScenes(kept->GetSceneObject());
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
    const auto before = engine::CountLiveObjects();

    kept->Friend = Make<Probe>("a");
    kept->Friend->Friend = Make<Probe>("b");
    kept->Friend->Friend->Friend = kept->Friend;
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
    EXPECT_EQ(engine::CountLiveObjects(), before);
    EXPECT_THROW(kept->Friend->Name(), engine::NullReferenceException);
}

TEST_F(SceneTest, NestedRoutinesCostNoExtraFrame) {
    const auto runner = Make<Runner>("runner");
    runner->StartRoutine(runner->Nest());
    EXPECT_EQ(TakeTrace(), "a0");
    Step();
    EXPECT_EQ(TakeTrace(), "a1");
    Step();
    EXPECT_EQ(TakeTrace(), "after drawn");
}

TEST_F(SceneTest, ARoutineSurvivesDisablingButNotDeactivationAndCanGoOnLater) {
    const auto runner = Make<Runner>("runner");
    const Routine routine = runner->Count("a", 9);
    runner->StartRoutine(routine);
    runner->SetEnabled(false);
    Step();
    runner->GetSceneObject()->SetActive(false);
    runner->GetSceneObject()->SetActive(true);
    Step();
    EXPECT_EQ(TakeTrace(), "a0 a1");
    runner->StartRoutine(routine);
    EXPECT_EQ(TakeTrace(), "a2");
}

TEST_F(SceneTest, AWaiterGoesOnWhenTheOwnerOfWhatItAwaitsDies) {
    const auto waiter = Make<Runner>("waiter");
    const auto owner = Make<Runner>("owner");
    waiter->StartRoutine(waiter->Await(owner->StartRoutine(owner->Count("run", 99))));
    waiter->StartRoutine(waiter->Await(owner->Count("nested", 99)));
    TakeTrace();

    owner->StartRoutine(owner->DestroySelf());
    engine::FrameLoop::RequestRelease();
    Step(2);
    EXPECT_EQ(TakeTrace(), "still owner resumed resumed");
}

TEST_F(SceneTest, AnExceptionEndsTheRoutineAndItsParent) {
    const auto runner = Make<Runner>("runner");
    const RoutineHandle run = runner->StartRoutine(runner->Await(runner->Fail()));
    Step(2);
    EXPECT_FALSE(run);
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("boom")));
}

TEST_F(SceneTest, OnlyRealTimeWaitsEndWhileTimeIsStopped) {
    const auto runner = Make<Runner>("runner");
    engine::Time::SetTimeScale(0);
    const RoutineHandle scaled = runner->StartRoutine(runner->Await(WaitSeconds(0.5f)));
    const RoutineHandle real = runner->StartRoutine(runner->Await(WaitRealSeconds(0.5f)));
    Step(29);
    EXPECT_TRUE(real);
    Step();
    EXPECT_FALSE(real);
    EXPECT_TRUE(scaled);
}

TEST_F(SceneTest, ARoutineAwaitsABackgroundTask) {
    const auto runner = Make<Runner>("runner");
    const auto task = New<engine::BackgroundTask>([] { throw engine::Exception("boom"); });
    const RoutineHandle run = runner->StartRoutine(runner->Await(task));
    Step();
    EXPECT_TRUE(run);
    task->Start();
    task->Join();
    Step();
    EXPECT_FALSE(run);
    EXPECT_THROW(std::rethrow_exception(task->Error()), engine::Exception);
}

TEST_F(SceneTest, ASteadyFrameAllocatesNothing) {
    const auto runner = Make<Runner>("runner");
    runner->StartRoutine(runner->Await(WaitSeconds(99)));
    Step(2);
    const AllocationCounter allocations;
    Step(10);
    EXPECT_EQ(allocations.Count(), 0u);
}

} // namespace

// The collision world hears of moves through its watchers: a move is listed while there is a watcher on the moved
// transform or below it, wherever the watched one hangs, and not once the last is gone.
TEST_F(SceneTest, AMoveListsTheWatchersBelowWhileThereAreAny) {
    const auto top = SceneObject::Create("top")->GetTransform();
    const auto middle = SceneObject::Create("middle", top)->GetTransform();
    const auto watched = SceneObject::Create("watched", middle)->AddComponent<Probe>();
    const auto other = SceneObject::Create("other")->GetTransform();
    std::vector<Ref<engine::Component>> heard;
    const auto movedAfter = [&](const Ref<Transform>& moved) {
        Transform::TakeMovedWatchers(heard);
        heard.clear();
        moved->SetLocalPosition(moved->LocalPosition() + Vector3(1, 0, 0));
        Transform::TakeMovedWatchers(heard);
        return heard.size();
    };
    EXPECT_EQ(movedAfter(top), 0u);
    watched->GetTransform()->AddPoseWatcher(*watched);
    EXPECT_EQ(movedAfter(top), 1u);
    EXPECT_EQ(movedAfter(watched->GetTransform()), 1u);
    middle->SetParent(other);
    EXPECT_EQ(movedAfter(top), 0u) << "it left";
    EXPECT_EQ(movedAfter(other), 1u) << "it came";
    watched->GetTransform()->RemovePoseWatcher(*watched);
    EXPECT_EQ(movedAfter(other), 0u);
    EXPECT_EQ(movedAfter(watched->GetTransform()), 0u);
}
