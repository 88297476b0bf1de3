/*
 * Exercises the registry of services: creation, lookup by exact class or by base type, bulk
 * creation, start-up creation and destruction. Traced services append "+Name" and "-Name" to a
 * shared list from their hooks, so the tests can compare the order of calls as well as the final
 * state. Which classes may be created, outlive a transient pass or start by themselves follows
 * from the registrations and marks below. Hooks that create, destroy or throw in the middle of an
 * operation cover re-entrance.
 */
#include "core/services/director.h"

#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "support/engine_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> s_Calls;

class IShop : public IDirector {};

class TracedDirector : public IShop {
public:
    void OnCreate() override { s_Calls.push_back("+" + TypeName()); }
    void OnDestroy() override {
        s_Calls.push_back("-" + TypeName());
        if (Destroying) Destroying();
    }

    std::function<void()> Destroying;
};

class Bakery : public TracedDirector {};
class PastryShop : public Bakery {};
class LastingShop : public TracedDirector {};
class Bank : public LastingShop {};

class Mill : public TracedDirector {
public:
    void OnCreate() override {
        // The lookup works only because an instance is registered before its hook runs. Bakery is
        // created before the base call records Mill, so the trace reads "+Bakery", "+Mill"
        // although Mill is the older entry.
        FoundItself = Director::Get<Mill>() == this;
        Director::Create<Bakery>();
        TracedDirector::OnCreate();
    }

    bool FoundItself = false;
};

class EagerBase : public IDirector {};
class EagerService : public EagerBase {};
// Has no registration below, which is why Create throws for it and leaves nothing behind.
class UnregisteredService : public IDirector {};

class FailingService : public IDirector {
    void OnCreate() override {
        if (Fails) throw engine::IOException("create");
    }
    void OnDestroy() override {
        if (Fails) throw engine::IOException("destroy");
    }

public:
    static inline bool Fails = false;
};

} // namespace

QUOR_REGISTER(Bakery) {}
QUOR_REGISTER(PastryShop) {}
// Abstract keeps bulk creation from instantiating this class itself, while Bank inherits the mark
// and so survives DestroyTransient.
QUOR_REGISTER(LastingShop) {
    type.Abstract().Mark(PersistentDirector{});
}
QUOR_REGISTER(Bank) {}
QUOR_REGISTER(Mill) {}
QUOR_REGISTER(EagerBase) {
    type.Abstract().Mark(AutoDirector{});
}
QUOR_REGISTER(EagerService) {}
QUOR_REGISTER(FailingService) {}

namespace {

using DirectorTest = EngineTest;

TEST_F(DirectorTest, CreatesOnceAndLooksUpByExactClass) {
    EXPECT_FALSE(Director::Get<PastryShop>());
    EXPECT_EQ(Director::GetOrCreate<PastryShop>(), Director::GetOrCreate<PastryShop>());
    EXPECT_THAT(s_Calls, ElementsAre("+PastryShop"));
    EXPECT_FALSE(Director::Exists<Bakery>());

    EXPECT_FALSE(Director::GetOrCreate(TypeOf<EngineTest>()));
    EXPECT_THROW(Director::Create<UnregisteredService>(), engine::InvalidOperationException);
    EXPECT_FALSE(Director::Exists<UnregisteredService>());
}

TEST_F(DirectorTest, AServiceIsRegisteredBeforeThoseThatItCreates) {
    EXPECT_TRUE(Director::GetOrCreate<Mill>()->FoundItself);
    EXPECT_THAT(s_Calls, ElementsAre("+Bakery", "+Mill"));

    Ref<IShop> oldest;
    ASSERT_TRUE(Director::TryGetOfType(oldest));
    EXPECT_EQ(oldest, Director::Get<Mill>());
    // The leading null shows that GetAll appends to the list it is given and keeps what was there,
    // adding services oldest first.
    std::vector<Ref<IShop>> shops{nullptr};
    Director::GetAll(shops);
    EXPECT_THAT(shops, ElementsAre(nullptr, Director::Get<Mill>(), Director::Get<Bakery>()));
}

TEST_F(DirectorTest, CreatesTheConcreteClassesBelowAType) {
    // Here the null must vanish, since this call replaces the contents. Only classes below Bakery
    // are created, so Bakery itself is absent.
    std::vector<Ref<Bakery>> bakeries{nullptr};
    Director::GetOrCreateOfType(bakeries);
    EXPECT_THAT(bakeries, ElementsAre(Director::Get<PastryShop>()));

    std::vector<Ref<IShop>> shops;
    // PastryShop already exists and is merely collected. Bakery and Bank are new, LastingShop is
    // abstract and the predicate rejects Mill, which leaves three shops.
    Director::GetOrCreateOfTypeWithPredicate(shops, [](const engine::Type& type) { return type.Name() != "Mill"; });
    EXPECT_THAT(s_Calls, ElementsAre("+PastryShop", "+Bakery", "+Bank"));
    EXPECT_EQ(shops.size(), 3u);
}

TEST_F(DirectorTest, StartUpCreatesServicesThatInheritTheMark) {
    engine::Application::RunLoadHooks(engine::LoadMoment::AfterFirstScene);
    EXPECT_TRUE(Director::Exists<EagerService>());
    EXPECT_FALSE(Director::Exists<EagerBase>());
    EXPECT_THAT(s_Calls, IsEmpty());
}

TEST_F(DirectorTest, ADestroyPassSkipsWhatItsHooksRemoveOrCreate) {
    const Ref<Bakery> bakery = Director::GetOrCreate<Bakery>();
    Director::Create<Bank>();
    Director::Create<PastryShop>();
    // Runs inside the destroy pass, while Bakery is still registered. It removes a service the
    // pass has yet to reach and adds a new one of the same class; the pass must skip both, so
    // "-PastryShop" appears once, from the explicit Destroy.
    bakery->Destroying = [] {
        EXPECT_TRUE(Director::Exists<Bakery>());
        Director::Destroy<PastryShop>();
        Director::Create<PastryShop>();
    };
    s_Calls.clear();

    Director::DestroyTransient();
    EXPECT_THAT(s_Calls, ElementsAre("-Bakery", "-PastryShop", "+PastryShop"));
    EXPECT_TRUE(Director::Exists<Bank>());
    EXPECT_FALSE(Director::Destroy<Bakery>());
    EXPECT_NE(Director::GetOrCreate<Bakery>(), bakery);
}

TEST_F(DirectorTest, AServiceWhoseHookFailsStaysRegistered) {
    FailingService::Fails = true;
    EXPECT_THROW(Director::Create<FailingService>(), engine::IOException);
    Director::Create<Bakery>();
    // The exception from the older FailingService ends the pass before Bakery is reached, so both
    // remain registered and a later DestroyAll can still remove them.
    EXPECT_THROW(Director::DestroyTransient(), engine::IOException);
    EXPECT_TRUE(Director::Exists<FailingService>());
    EXPECT_TRUE(Director::Exists<Bakery>());

    FailingService::Fails = false;
    Director::DestroyAll();
    EXPECT_FALSE(Director::Exists<Bakery>());
}

} // namespace
