/*
 * Covers four ways to reach a shared instance: a manager that must be placed in a scene, a
 * component found or made on demand, a plain object made on first use, and a registry of enabled
 * components. Scene unloads, disabling, immediate destruction and application quit are used to
 * check when an instance stays reachable and when it is dropped.
 */
#include "core/build_config.h"
#include "core/services/mono_director.h"
#include "core/services/singleton.h"
#include "core/services/static_manager.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using testing::ElementsAre;
using testing::HasSubstr;

class Harbour : public StaticManager<Harbour> {
    // Returning false is what lets the manager outlive UnloadAll in the test below.
    bool DestroyOnLoad() const override { return false; }
};

class Lighthouse : public MonoSingleton<Lighthouse> {};
class Tide : public Singleton<Tide> {};
class Boat : public MonoDirectorBehaviour {};
class Ferry : public Boat {};

} // namespace

QUOR_REGISTER(Lighthouse) {}

namespace {

using SceneSingletonsTest = EngineTest;

template <class T>
Ref<T> Place() {
    return SceneObject::Create("Host")->AddComponent<T>();
}

TEST_F(SceneSingletonsTest, ASecondManagerIsRefused) {
    EXPECT_THAT(Harbour::Instance, testing::ThrowsMessage<engine::InvalidOperationException>(
                                       testing::StartsWith("Harbour.Instance No instance exists")));
    const Ref<Harbour> first = Place<Harbour>();

    // With IsRelease set, the duplicate is reported in the error log. After the step the second
    // reference tests false, while the first remains the instance.
    Core::BuildConfig::Current().IsRelease = true;
    const Ref<Harbour> second = Place<Harbour>();
    Step();
    EXPECT_THAT(TakeErrors(), ElementsAre("Harbour.OnAwake() An instance already exists."));
    EXPECT_FALSE(second);

    engine::Scene::UnloadAll();
    EXPECT_EQ(Harbour::Instance(), first);
    DestroyImmediate(first);
    EXPECT_FALSE(Harbour::Exists());
}

TEST_F(SceneSingletonsTest, MonoDirectorListsEnabledComponents) {
    const Ref<Ferry> ferry = Place<Ferry>();
    Ref<Boat> boat;
    // TryGet matches the exact class, so a Ferry is not found as a Boat; the recursive lookup
    // accepts derived classes.
    EXPECT_FALSE(MonoDirector::TryGet(boat));
    EXPECT_EQ(MonoDirector::GetRecursive<Boat>(), ferry);

    // Enabling has already registered the ferry, so this repeat must not list it twice.
    MonoDirector::Register(ferry);
    std::vector<Ref<Boat>> boats;
    MonoDirector::GetRecursive(boats);
    EXPECT_THAT(boats, ElementsAre(ferry));

    ferry->SetEnabled(false);
    EXPECT_THAT([] { MonoDirector::Get<Ferry>(); },
                testing::ThrowsMessage<engine::ArgumentNullException>(HasSubstr("No director of type Ferry exists")));

    // Registered by hand while disabled, the entry must still disappear when the component is
    // destroyed.
    MonoDirector::Register(ferry);
    DestroyImmediate(ferry);
    EXPECT_FALSE(MonoDirector::TryGetRecursive(boat));
}

TEST_F(SceneSingletonsTest, AMonoSingletonIsFoundOrMadeUntilTheApplicationQuits) {
    const Ref<Lighthouse> placed = Place<Lighthouse>();
    EXPECT_EQ(Lighthouse::Instance(), placed);

    engine::Scene::UnloadAll();
    EXPECT_FALSE(Lighthouse::Exists());
    // The placed component went with its scene, so Instance makes a new one named after the class.
    // Unlike the placed one, it survives the next unload.
    EXPECT_EQ(Lighthouse::Instance()->Name(), "Lighthouse");
    engine::Scene::UnloadAll();
    EXPECT_TRUE(Lighthouse::Exists());

    // From here on Instance gives an empty reference instead of making a replacement.
    engine::Application::NotifyQuit();
    EXPECT_FALSE(Lighthouse::Instance());
}

TEST_F(SceneSingletonsTest, APlainSingletonIsMadeOnFirstUse) {
    EXPECT_FALSE(Tide::Exists());
    EXPECT_EQ(Tide::Instance(), Tide::Instance());
}

} // namespace
