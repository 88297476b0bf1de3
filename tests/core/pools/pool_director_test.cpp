#include "core/pools/pool_director.h"

#include <functional>

#include "core/pools/scene_object_destroy_notifier.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using testing::ElementsAre;
using testing::HasSubstr;

std::string s_Trace;
std::string s_Lights;
/// How often an instance was asked whether it still plays.
int s_Asked = 0;
/// Whether a part's play destroys the pool's director.
bool s_PlayDestroysPool = false;

class SparkPart : public engine::Behaviour, public IPoolBehaviour, public IPoolUpdate {
public:
    PoolOrder ExecutionOrder() const override { return Order; }
    void OnInitialize() override { Note("init"); }
    void OnReset() override { Note("reset"); }
    void OnPlay(const Ref<Object>&) override;
    void OnStop(bool kill) override { Note(kill ? "kill" : "stop"); }
    bool KeepAlive() override { return Glowing; }
    void OnUpdate() override {
        ++Updates;
        if (FadesOnUpdate) Glowing = false;
        if (OnDrive) OnDrive();
    }

    PoolOrder Order = PoolOrder::First;
    bool Glowing = false;
    bool FadesOnUpdate = false;
    int Updates = 0;
    /// Runs at the end of each update.
    std::function<void()> OnDrive;
    Vector3 AwakePosition{};

private:
    void Awake() override { AwakePosition = GetTransform()->Position(); }
    void Note(const std::string& hook) { s_Trace += hook + std::to_string(ToNumber(Order)) + " "; }
};

/// A part that has nothing to drive: its instance is only asked whether it still glows.
class Ember : public engine::Behaviour, public IPoolBehaviour {
public:
    PoolOrder ExecutionOrder() const override { return PoolOrder::First; }
    bool KeepAlive() override { return Glowing; }

    bool Glowing = false;
};

/// Notes its activation hooks in `s_Lights`.
class Lamp : public engine::Behaviour {
public:
    std::string Label;

private:
    void Awake() override { s_Lights += Label + "! "; }
    void OnEnable() override { s_Lights += Label + "+ "; }
    void OnDisable() override { s_Lights += Label + "- "; }
};

class Spark : public PoolInstance {
    bool IsActiveInternal() override {
        ++s_Asked;
        return false;
    }
    void OnInitialize(const Ref<SceneObject>&) override {
        s_Trace += "INIT ";
        // Like an effect that goes on showing a mesh once it has finished.
        m_AskedEachFrame = static_cast<bool>(m_Transform->GetComponentInChildren<Ember>());
    }
    void OnStart() override { s_Trace += "START "; }
    void OnStop(bool) override { s_Trace += "STOP "; }
};

class SparkPool : public PoolDirector<Spark, SparkPool> {};

/// A spark that counts its finishes, and says as told whether one would change anything.
class QuietSpark : public PoolInstance {
public:
    static inline int Finished = 0;
    static inline bool Quiet = true;

private:
    bool IsActiveInternal() override { return false; }
    void OnInitialize(const Ref<SceneObject>&) override {}
    void OnStart() override { s_Trace += "START "; }
    void OnStop(bool) override {}
    void OnFinished() override { ++Finished; }
    bool FinishIsQuiet() const override { return Quiet; }
};

class QuietPool : public PoolDirector<QuietSpark, QuietPool> {};

/// A spark whose parts' switch off and on does nothing, so that it may play again in place while in use.
class SteadySpark : public Spark {
    bool RestartsInUse() const override { return true; }
    void OnRestartInUse() override { s_Trace += "SWITCH "; }
};

class SteadySparkPool : public PoolDirector<SteadySpark, SteadySparkPool> {};

class Glow;
/// What a `Glow` hands out to the pool, as a shot hands out its flight record.
struct GlowState : PoolDriveState {
    Glow* Owner = nullptr;
};

/// A part that its pool drives from the state that it hands out, with the look ahead that its director offers.
class Glow : public engine::Behaviour, public IPoolBehaviour, public IPoolUpdate {
public:
    PoolOrder ExecutionOrder() const override { return PoolOrder::First; }
    void OnPlay(const Ref<Object>&) override { State.Keeps = true; }
    void OnStop(bool) override { State.Keeps = false; }
    bool KeepAlive() override { return State.Keeps; }
    void OnUpdate() override { Drive(); }
    PoolDriveState* DriveState(const engine::Transform& root) override {
        if (GetTransform().Get() != &root) return nullptr;
        State.Owner = this;
        return &State;
    }
    void Drive() {
        ++Drives;
        if (OnDrive) OnDrive();
    }

    GlowState State;
    int Drives = 0;
    std::function<void()> OnDrive;
};

class GlowPool : public PoolDirector<Spark, GlowPool> {
public:
    /// The states that the walk asked to fetch, and those among them that no instance in use held.
    int Fetched = 0;
    int FetchedUnwatched = 0;

protected:
    bool StepDirect(PoolDriveState& state) override {
        static_cast<GlowState&>(state).Owner->Drive();
        return true;
    }
    void FetchAhead(const PoolDriveState* soon, const PoolDriveState* next) const override {
        for (const PoolDriveState* state : {soon, next}) {
            if (!state) continue;
            ++const_cast<GlowPool*>(this)->Fetched;
            if (!state->Watched) ++const_cast<GlowPool*>(this)->FetchedUnwatched;
        }
    }
};

void SparkPart::OnPlay(const Ref<Object>&) {
    Note("play");
    if (std::exchange(s_PlayDestroysPool, false)) Director::Destroy<SparkPool>();
}

} // namespace

QUOR_REGISTER(SparkPart) {
    QUOR_FIELDS(Order);
}
QUOR_REGISTER(SparkPool) {}
QUOR_REGISTER(SteadySparkPool) {}
QUOR_REGISTER(GlowPool) {}
QUOR_REGISTER(QuietPool) {}
QUOR_REGISTER(Glow) {}
QUOR_REGISTER(Ember) {}
QUOR_REGISTER(Lamp) {
    QUOR_FIELDS(Label);
}

namespace {

class PoolDirectorTest : public EngineTest {
protected:
    PoolDirectorTest() {
        m_Template->AddComponent<SparkPart>()->Order = PoolOrder::Last;
        SceneObject::Create("Child", m_Template->GetTransform())->AddComponent<SparkPart>();
        m_Parent->SetPosition({10, 0, 0});
    }

    Ref<Spark> Spawn(bool autoLifetime = false, const Ref<engine::Transform>& parent = nullptr) {
        return SparkPool::Spawn(m_Template, Vector3(1, 2, 3), engine::Euler(0, 0, 0), parent, autoLifetime);
    }
    static bool IsShown(const Ref<Spark>& spark) { return spark->GetTransform()->GetSceneObject()->ActiveSelf(); }

    Ref<SceneObject> m_Template = SceneObject::CreateDormant("Spark", TypeOf<engine::Transform>());
    Ref<engine::Transform> m_Parent = SceneObject::Create("Parent")->GetTransform();
};

TEST_F(PoolDirectorTest, ReusesTheFirstFreeInstanceWithItsHooksInPasses) {
    EXPECT_FALSE(SparkPool::Spawn(nullptr, m_Parent, true, false));
    EXPECT_FALSE(SparkPool::Exists());

    const Ref<Spark> first = Spawn();
    EXPECT_EQ(s_Trace, "init0 init3 play0 play3 INIT ");
    EXPECT_EQ(first->GetTransform()->Parent()->Name(), "SparkPool");
    EXPECT_NE(Spawn(), first);

    s_Trace.clear();
    first->Stop(true);
    EXPECT_FALSE(IsShown(first));
    EXPECT_EQ(Spawn(), first);
    EXPECT_TRUE(IsShown(first));
    EXPECT_EQ(s_Trace, "kill3 kill0 STOP reset0 reset3 play0 play3 START ");
}

/// A restart in place gives the hooks of a start, in their order, and leaves the instance where it stands.
TEST_F(PoolDirectorTest, ARestartPlaysAgainWhereTheInstanceStands) {
    const Ref<Spark> spark = Spawn(false, m_Parent);
    spark->GetTransform()->SetLocalPosition({0, 1, 0});
    spark->Stop(true);
    const uint32_t use = spark->UseID();

    s_Trace.clear();
    spark->Restart(false, nullptr);
    EXPECT_EQ(s_Trace, "reset0 reset3 play0 play3 START ");
    EXPECT_TRUE(IsShown(spark));
    EXPECT_NE(spark->UseID(), use);
    EXPECT_EQ(spark->GetTransform()->Parent(), m_Parent);
    EXPECT_EQ(spark->GetTransform()->LocalPosition(), (Vector3{0, 1, 0}));
    EXPECT_NE(Spawn(false, m_Parent), spark) << "in use again";

    spark->Stop(false);
    spark->Restart(true, nullptr);
    Step(1);
    EXPECT_EQ(Spawn(), spark) << "with its own lifetime, it is free once it has played out";
}

/// A stopped use that has played out may be played again in place: one whose finish would change nothing is taken
/// from where it stands, without being freed and finished first, and ends as any use does.
TEST_F(PoolDirectorTest, AUseThatPlayedOutRestartsWithoutItsFinishOnlyWhenThatIsQuiet) {
    QuietSpark::Finished = 0;
    const auto spawn = [&] {
        return QuietPool::Spawn(m_Template, Vector3(1, 2, 3), engine::Euler(0, 0, 0), m_Parent, false);
    };
    const Ref<QuietSpark> spark = spawn();
    const Ref<SparkPart> glow = spark->GetTransform()->GetComponent<SparkPart>();
    spark->Stop(false);
    glow->Glowing = true;
    EXPECT_FALSE(spark->IsFreeToRestart()) << "a part still keeps it";
    glow->Glowing = false;

    for (const bool quiet : {true, false}) {
        QuietSpark::Quiet = quiet;
        const uint32_t use = spark->UseID();
        EXPECT_TRUE(spark->IsFreeToRestart());
        EXPECT_EQ(QuietSpark::Finished, quiet ? 0 : 1) << "freed and finished only when the finish does something";
        s_Trace.clear();
        spark->Restart(false, nullptr);
        EXPECT_EQ(s_Trace, "reset0 reset3 play0 play3 START ");
        EXPECT_NE(spark->UseID(), use);
        EXPECT_TRUE(spark->IsActive());
        EXPECT_NE(spawn(), spark) << "in use again";
        spark->Stop(false);
        QuietSpark::Finished = 0;
    }
    QuietSpark::Quiet = true;
    Step(1);
    EXPECT_EQ(spawn(), spark) << "the walk frees it once it has played out, as it frees any use";
    EXPECT_EQ(QuietSpark::Finished, 1);
}

/// An instance in use plays again in place only where a kill and a spawn under the same parent would hand out that
/// very instance, and only when its kind can: then in one new use, with a kill's hooks and then a start's, its object
/// left on where it stands. Anywhere else nothing changes, and the caller kills and spawns.
TEST_F(PoolDirectorTest, AnInstanceInUseRestartsInPlaceOnlyWhereASpawnWouldHandItOut) {
    const auto spawn = [&](const Ref<engine::Transform>& parent) {
        return SteadySparkPool::Spawn(m_Template, Vector3(1, 2, 3), engine::Euler(0, 0, 0), parent, false);
    };
    const Ref<SteadySpark> first = spawn(m_Parent);
    const Ref<SteadySpark> second = spawn(m_Parent);
    const Ref<SteadySpark> third = spawn(nullptr);
    second->GetTransform()->SetLocalPosition({0, 4, 0});
    const uint32_t use = second->UseID();
    s_Trace.clear();
    EXPECT_TRUE(SteadySparkPool::RestartInUse(m_Template, second, m_Parent, false));
    EXPECT_EQ(s_Trace, "kill3 kill0 SWITCH reset0 reset3 play0 play3 START ");
    EXPECT_EQ(second->UseID(), use + 1);
    EXPECT_TRUE(second->IsActive());
    EXPECT_TRUE(IsShown(second));
    EXPECT_EQ(second->GetTransform()->LocalPosition(), Vector3(0, 4, 0));

    // Refused: under another parent than the spawn's, of another template, of a kind that cannot, free, and with a free
    // instance before it, which a spawn would hand out instead.
    const Ref<SceneObject> other = SceneObject::CreateDormant("Other", TypeOf<engine::Transform>());
    const Ref<Spark> plain = Spawn();
    s_Trace.clear();
    EXPECT_FALSE(SteadySparkPool::RestartInUse(m_Template, second, nullptr, false));
    EXPECT_FALSE(SteadySparkPool::RestartInUse(m_Template, third, m_Parent, false));
    EXPECT_FALSE(SteadySparkPool::RestartInUse(other, second, m_Parent, false));
    EXPECT_FALSE(SteadySparkPool::Exists(other)) << "a refusal makes no pool";
    EXPECT_FALSE(SparkPool::RestartInUse(m_Template, plain, nullptr, false));
    third->Stop(true);
    EXPECT_FALSE(SteadySparkPool::RestartInUse(m_Template, third, nullptr, false));
    EXPECT_TRUE(SteadySparkPool::RestartInUse(m_Template, second, m_Parent, false)) << "the free one lies after it";
    first->Stop(true);
    s_Trace.clear();
    EXPECT_FALSE(SteadySparkPool::RestartInUse(m_Template, second, m_Parent, false));
    EXPECT_EQ(s_Trace, "");
    EXPECT_EQ(second->UseID(), use + 2);
}

/// A clone's tree is walked at each stop and spawn, and the walk that it keeps follows each change of the tree.
TEST_F(PoolDirectorTest, AClonesHooksFollowItsTreeAsItChangesBetweenFlights) {
    m_Template->AddComponent<Lamp>()->Label = "root";
    m_Template->GetTransform()->GetChild(0)->GetSceneObject()->AddComponent<Lamp>()->Label = "child";
    // Enough objects that the clone keeps its walk.
    SceneObject::Create("Glow", m_Template->GetTransform());
    SceneObject::Create("Ember", m_Template->GetTransform());
    const Ref<Spark> spark = Spawn();
    const auto fly = [&] {
        spark->Stop(true);
        std::string hooks = std::exchange(s_Lights, {}) + "| ";
        EXPECT_EQ(Spawn(), spark);
        return hooks + std::exchange(s_Lights, {});
    };
    const auto expectFlights = [&](const std::string& hooks) {
        for (int flight = 0; flight < 3; ++flight) EXPECT_EQ(fly(), hooks) << flight;
    };
    EXPECT_EQ(std::exchange(s_Lights, {}), "root! root+ child! child+ ");
    expectFlights("root- child- | root+ child+ ");

    const Ref<SceneObject> added = SceneObject::Create("Added", spark->GetTransform()->GetChild(0));
    added->AddComponent<Lamp>()->Label = "added";
    s_Lights.clear();
    expectFlights("root- child- added- | root+ child+ added+ ");

    added->GetTransform()->SetParent(spark->GetTransform());
    added->GetTransform()->SetAsFirstSibling();
    expectFlights("root- added- child- | root+ added+ child+ ");

    const Ref<Lamp> second = added->AddComponent<Lamp>();
    second->Label = "second";
    s_Lights.clear();
    expectFlights("root- added- second- child- | root+ added+ second+ child+ ");

    added->SetActive(false);
    s_Lights.clear();
    expectFlights("root- child- | root+ child+ ");
    added->SetActive(true);
    DestroyImmediate(second);
    s_Lights.clear();
    expectFlights("root- added- child- | root+ added+ child+ ");

    DestroyImmediate(added);
    s_Lights.clear();
    expectFlights("root- child- | root+ child+ ");
}

TEST_F(PoolDirectorTest, AStoppingInstanceIsDrivenUntilNothingKeepsItAlive) {
    const Ref<Spark> spark = Spawn(true);
    const Ref<SparkPart> part = spark->GetFXInterface<SparkPart>();
    part->Glowing = true;
    Step(2);
    part->Glowing = false;
    Step(2);
    EXPECT_EQ(part->Updates, 2);
    EXPECT_TRUE(IsShown(spark));
    EXPECT_EQ(Spawn(), spark);
}

TEST_F(PoolDirectorTest, InstancesInUseAreAskedOnlyWhenNoneIsKnownToBeFree) {
    const Ref<Spark> fading = Spawn(true);
    fading->GetFXInterface<SparkPart>()->Glowing = true;
    const Ref<Spark> killed = Spawn();
    killed->Stop(true);
    Step();
    // It has played out, but nothing has asked it yet.
    fading->GetFXInterface<SparkPart>()->Glowing = false;

    s_Asked = 0;
    EXPECT_EQ(Spawn(), killed);
    EXPECT_EQ(s_Asked, 0) << "a free one is taken without asking those in use";
    EXPECT_EQ(Spawn(), fading) << "with none free, those in use are asked";
    EXPECT_GT(s_Asked, 0);
    const Ref<Spark> added = Spawn();
    EXPECT_NE(added, fading);
    EXPECT_NE(added, killed);
}

/// A use that its own update ended is free once the walk has passed it, so the next spawn asks none of those in use.
TEST_F(PoolDirectorTest, AUseThatItsUpdateEndedIsFreeAfterTheWalk) {
    const Ref<Spark> burning = Spawn(true);
    burning->GetFXInterface<SparkPart>()->Glowing = true;
    const Ref<Spark> fading = Spawn(true);
    const Ref<SparkPart> part = fading->GetFXInterface<SparkPart>();
    part->Glowing = true;
    part->FadesOnUpdate = true;
    Step();
    s_Asked = 0;
    EXPECT_EQ(Spawn(), fading);
    EXPECT_EQ(s_Asked, 0);
    EXPECT_EQ(part->Updates, 1);
}

/// An instance that is only asked each frame and is held is walked once it is stopping: the walk frees it as soon as
/// nothing keeps it alive, so the next spawn takes it without asking those in use, at each use.
TEST_F(PoolDirectorTest, AHeldInstanceWithNothingToDriveIsFreedByTheWalkOnceItIsStopping) {
    const Ref<SceneObject> embers = SceneObject::CreateDormant("Embers", TypeOf<engine::Transform>());
    embers->AddComponent<Ember>();
    const auto spawn = [&] { return SparkPool::Spawn(embers, Vector3(0), engine::Euler(0, 0, 0), nullptr, false); };
    const Ref<Spark> held = spawn();
    const Ref<Ember> ember = held->GetFXInterface<Ember>();
    for (int use = 0; use < 2; ++use) {
        Step(2);
        ember->Glowing = true;
        held->Stop();
        Step();
        EXPECT_TRUE(held->IsActive()) << use;
        ember->Glowing = false;
        Step();
        s_Asked = 0;
        ASSERT_EQ(spawn(), held) << use;
        EXPECT_EQ(s_Asked, 0) << "the walk freed it, use " << use;
    }
}

/// A spawn reaches the director that the registry holds; once that one is destroyed, the next spawn makes another.
TEST_F(PoolDirectorTest, ASpawnAfterItsDirectorWasDestroyedMakesAnother) {
    ASSERT_TRUE(Spawn());
    const Ref<SparkPool> first = SparkPool::Instance();
    EXPECT_TRUE(Director::Destroy<SparkPool>());
    EXPECT_FALSE(SparkPool::Exists());
    const Ref<Spark> spark = Spawn();
    ASSERT_TRUE(spark);
    EXPECT_NE(Director::Get<SparkPool>(), first);
    EXPECT_EQ(SparkPool::Instance(), Director::Get<SparkPool>());
    EXPECT_TRUE(SparkPool::Exists(m_Template));
}

TEST_F(PoolDirectorTest, ADirectorThatAHookOfItsSpawnDestroysFinishesTheSpawn) {
    for (const bool reuse : {false, true}) {
        const Ref<Spark> earlier = Spawn();
        if (reuse) earlier->Stop(true);
        s_PlayDestroysPool = true;
        const Ref<Spark> spark = Spawn();
        ASSERT_TRUE(spark);
        EXPECT_EQ(spark == earlier, reuse);
        EXPECT_FALSE(SparkPool::Exists());
        // The instance outlives the pools of its director: a new clone belongs to none, one reused was torn down.
        spark->Stop(true);
        EXPECT_EQ(spark->IsActive(), reuse);
        EXPECT_NE(Spawn(), spark) << "the next director has pools of its own";
    }
}

/// The update walk visits the instances in use, in the pool's order, whatever the free ones number: those that were
/// killed or played out are neither driven nor asked, and one that plays again is driven again.
TEST_F(PoolDirectorTest, TheUpdateWalkDrivesOnlyTheInstancesInUse) {
    std::vector<Ref<Spark>> sparks;
    for (int i = 0; i < 200; ++i) sparks.push_back(Spawn());
    for (int i = 0; i < 200; ++i) {
        if (i % 50 != 7) sparks[static_cast<size_t>(i)]->Stop(true);
    }
    const auto updates = [&sparks] {
        std::vector<int> counts;
        for (const Ref<Spark>& spark : sparks) counts.push_back(spark->GetFXInterface<SparkPart>()->Updates);
        return counts;
    };
    const std::vector<int> before = updates();
    s_Asked = 0;
    Step(3);
    EXPECT_EQ(s_Asked, 0) << "none of them is stopping, so none is asked";
    const std::vector<int> after = updates();
    for (size_t i = 0; i < sparks.size(); ++i) EXPECT_EQ(after[i] - before[i], i % 50 == 7 ? 3 : 0) << i;

    // The first free one plays again and is driven again; a played-out one leaves the walk once asked.
    EXPECT_EQ(Spawn(), sparks[0]);
    const Ref<Spark> fading = sparks[7];
    fading->Stop();
    Step();
    EXPECT_EQ(sparks[0]->GetFXInterface<SparkPart>()->Updates - after[0], 1);
    const int fadingUpdates = fading->GetFXInterface<SparkPart>()->Updates;
    Step(2);
    EXPECT_EQ(fading->GetFXInterface<SparkPart>()->Updates, fadingUpdates);
}

/// A drive that kills or starts other instances changes what the same walk drives after it: one killed further on is
/// not driven, one started behind waits for the next walk and one started further on is driven, whichever steps ahead
/// the walk had looked at.
TEST_F(PoolDirectorTest, TheWalkDrivesWhatIsInUseWhenItGetsThereAsDrivesKillAndStartOthers) {
    std::vector<Ref<Spark>> sparks;
    for (int i = 0; i < 8; ++i) sparks.push_back(Spawn());
    const auto part = [&sparks](size_t i) { return sparks[i]->GetFXInterface<SparkPart>(); };
    sparks[5]->Stop(true);
    part(0)->OnDrive = [&] {
        sparks[1]->Stop(true);
        sparks[2]->Stop(true);
    };
    part(3)->OnDrive = [&] {
        // The first free ones: two behind the walk, then one ahead of it.
        EXPECT_EQ(Spawn(), sparks[1]);
        EXPECT_EQ(Spawn(), sparks[2]);
        EXPECT_EQ(Spawn(), sparks[5]);
    };
    part(6)->OnDrive = [&] { sparks[7]->Stop(true); };
    std::vector<int> before;
    for (size_t i = 0; i < sparks.size(); ++i) before.push_back(part(i)->Updates);
    Step();
    const std::vector<int> driven = {1, 0, 0, 1, 1, 1, 1, 0};
    for (size_t i = 0; i < sparks.size(); ++i) {
        part(i)->OnDrive = nullptr;
        EXPECT_EQ(part(i)->Updates - before[i], driven[i]) << i;
    }
    Step();
    for (size_t i = 0; i < sparks.size(); ++i)
        EXPECT_EQ(part(i)->Updates - before[i], driven[i] + (i == 7 ? 0 : 1)) << i;
}

/// A director with many instances has the walk fetch what lies a few records ahead, which it reads before their
/// turn: it is handed only the states of instances in use then, and each instance is driven as it stands at its own
/// turn, also where a drive just before it killed it or started it again.
TEST_F(PoolDirectorTest, AWalkThatFetchesAheadReadsOnlyWhatIsInUseAndDrivesWhatIsInUseAtItsTurn) {
    const Ref<SceneObject> glowing = SceneObject::CreateDormant("Glow", TypeOf<engine::Transform>());
    glowing->AddComponent<Glow>();
    std::vector<Ref<Spark>> glows;
    for (int i = 0; i < 1000; ++i)
        glows.push_back(GlowPool::Spawn(glowing, Vector3(0), engine::Euler(0, 0, 0), nullptr, false));
    const auto part = [&glows](size_t i) { return glows[i]->GetFXInterface<Glow>(); };
    for (size_t i = 0; i < glows.size(); i += 3) glows[i]->Stop(true);
    const auto spawn = [&glowing] {
        return GlowPool::Spawn(glowing, Vector3(0), engine::Euler(0, 0, 0), nullptr, false);
    };
    // Just ahead of the walk, one that it has fetched is killed; the free ones behind it are started again, and then
    // the first free one, just ahead.
    part(500)->OnDrive = [&] {
        glows[502]->Stop(true);
        for (size_t i = 0; i < 500; i += 3) EXPECT_EQ(spawn(), glows[i]);
        EXPECT_EQ(spawn(), glows[501]);
    };
    part(901)->OnDrive = [&] { glows[902]->Stop(true); };
    std::vector<int> before;
    for (size_t i = 0; i < glows.size(); ++i) before.push_back(part(i)->Drives);
    Step();
    const Ref<GlowPool> pool = GlowPool::Instance();
    EXPECT_GT(pool->Fetched, 600);
    EXPECT_EQ(pool->FetchedUnwatched, 0);
    for (size_t i = 0; i < glows.size(); ++i) {
        // Those started behind the walk wait for the next one.
        const bool driven = (i % 3 != 0 && i != 502 && i != 902) || i == 501;
        EXPECT_EQ(part(i)->Drives - before[i], driven ? 1 : 0) << i;
    }
    Director::Destroy<GlowPool>();
}

TEST_F(PoolDirectorTest, ALifetimeRunsOnGameTimeAndStopsOnlyItsOwnUse) {
    const Ref<Spark> spark = Spawn();
    SparkPool::SetDuration(spark, 0.5f, true);
    Step(2, 0.25f);
    engine::Time::SetTimeScale(0);
    Step(4, 0.25f);
    EXPECT_TRUE(spark->IsActive());
    engine::Time::SetTimeScale(1);
    Step();
    EXPECT_FALSE(spark->IsActive());

    SparkPool::SetDuration(Spawn(), 0.5f, true);
    spark->Stop(true);
    ASSERT_EQ(Spawn(), spark);
    StepFor(1);
    EXPECT_TRUE(spark->IsActive());
}

TEST_F(PoolDirectorTest, PlacesClonesBeforeTheyWake) {
    const Quaternion straight = engine::Euler(0, 0, 0);
    EXPECT_EQ(Spawn(false, m_Parent)->GetFXInterface<SparkPart>()->AwakePosition, Vector3(1, 2, 3));
    EXPECT_EQ(SparkPool::Spawn(m_Template, m_Parent, Vector3(1, 0, 0), straight, false)->GetTransform()->Position(),
              Vector3(11, 0, 0));

    const auto atLocator = SparkPool::Spawn(m_Template, m_Parent, false, false)->GetTransform();
    EXPECT_EQ(atLocator->Position(), Vector3(10, 0, 0));
    EXPECT_EQ(atLocator->Parent(), SparkPool::Instance()->GetTransform());
}

TEST_F(PoolDirectorTest, AUiTemplateIsPlacedLocallyOnlyTheFirstTime) {
    m_Template = SceneObject::CreateDormant("Widget", TypeOf<engine::RectTransform>());
    const Ref<Spark> widget = Spawn(false, m_Parent);
    EXPECT_EQ(widget->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    widget->Stop(true);
    EXPECT_EQ(Spawn(false, m_Parent)->GetTransform()->Position(), Vector3(1, 2, 3));
}

TEST_F(PoolDirectorTest, AnInstanceIsRebuiltUnlessItWasProtectedFromItsParent) {
    const Ref<Spark> spark = Spawn(false, m_Parent);
    SparkPool::ProtectInstancesFromParentDestruction();
    DestroyImmediate(m_Parent->GetSceneObject());
    EXPECT_TRUE(spark->IsValid());
    EXPECT_FALSE(spark->IsActive());

    DestroyImmediate(SparkPool::Instance()->GetTransform()->GetSceneObject());
    Step();
    engine::ReleaseDestroyedObjects();
    EXPECT_EQ(spark->ToString(), "InvalidFXInstance");
    s_Trace.clear();
    EXPECT_EQ(Spawn(), spark);
    EXPECT_EQ(s_Trace, "init0 init3 play0 play3 INIT ");
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("SparkPool.Instantiate() Re-initializing Spark instance")));
}

/// An instance in use that was asked once goes on answering that it is valid and in use while other objects are
/// destroyed, and answers neither once its own clone is.
TEST_F(PoolDirectorTest, AnInstanceInUseEndsWithItsOwnCloneOnly) {
    const Ref<Spark> spark = Spawn();
    EXPECT_TRUE(spark->IsValid());
    EXPECT_TRUE(spark->IsActive());
    DestroyImmediate(SceneObject::Create("Other"));
    EXPECT_TRUE(spark->IsValid()) << "another object went";
    EXPECT_TRUE(spark->IsActive());
    DestroyImmediate(spark->GetTransform()->GetSceneObject());
    EXPECT_FALSE(spark->IsValid()) << "its clone went";
    EXPECT_FALSE(spark->IsActive());
    EXPECT_NE(Spawn(), nullptr) << "and it is made again";
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("Re-initializing Spark instance")));
}

TEST_F(PoolDirectorTest, ADestroyedBehaviourIsReportedAndSkipped) {
    const Ref<Spark> spark = Spawn();
    DestroyImmediate(spark->GetFXInterface<SparkPart>());
    spark->Stop();
    EXPECT_FALSE(spark->IsActive());
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("FXInterface was destroyed")));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("one of our animators has gone null")));
}

TEST_F(PoolDirectorTest, InstancesAreLeftAloneOnceTheDirectorIsGone) {
    const Ref<Spark> spark = Spawn();
    Director::DestroyTransient();
    spark->Stop(true);
    Step();
    EXPECT_TRUE(IsShown(spark));
    EXPECT_EQ(spark->GetFXInterface<SparkPart>()->Updates, 0);
    EXPECT_FALSE(SparkPool::Exists(m_Template));
}

TEST_F(PoolDirectorTest, TheNotifierReportsItsObjectsDestruction) {
    m_Parent->GetSceneObject()->AddComponent<SceneObjectDestroyNotifier>()->Destroyed +=
        [](const Ref<SceneObject>& object) { s_Trace += object->Name(); };
    DestroyImmediate(m_Parent->GetSceneObject());
    EXPECT_EQ(s_Trace, "Parent");
}

} // namespace

/// The set skips the words whose bits are all clear at the front, and still finds what is set again before them.
TEST(PoolFreeSetTest, FindsTheFirstSetBitFromAnIndex) {
    PoolFreeSet set;
    EXPECT_EQ(set.First(), -1);
    for (const int index : {3, 70, 200}) set.Set(index, true);
    EXPECT_EQ(set.First(), 3);
    set.Set(3, false);
    EXPECT_EQ(set.First(), 70);
    EXPECT_EQ(set.First(4), 70);
    EXPECT_EQ(set.First(71), 200);
    EXPECT_EQ(set.First(201), -1);
    set.Set(70, false);
    EXPECT_EQ(set.First(), 200);
    EXPECT_EQ(set.First(64), 200);
    set.Set(5, true);
    EXPECT_EQ(set.First(), 5);
    EXPECT_EQ(set.First(6), 200);
    EXPECT_TRUE(set.IsFree(5));
    EXPECT_FALSE(set.IsFree(70));
    set.Set(200, false);
    set.Set(5, false);
    EXPECT_EQ(set.First(), -1);
    set.Set(130, true);
    EXPECT_EQ(set.First(), 130);
}

/// A walk goes on from the index after the one it visited, across words, and ends past the last set bit.
TEST(PoolFreeSetTest, TheNextSetBitFollowsAVisitedIndex) {
    PoolFreeSet set;
    EXPECT_EQ(set.Next(0), -1);
    for (const int index : {0, 63, 64, 190}) set.Set(index, true);
    std::vector<int> visited;
    for (int i = set.First(); i >= 0; i = set.Next(i + 1)) visited.push_back(i);
    EXPECT_EQ(visited, (std::vector<int>{0, 63, 64, 190}));
    EXPECT_EQ(set.Next(191), -1);
    EXPECT_EQ(set.Next(1000), -1);
}

/// Every clear index below the count is visited once, those past the stored words too, though the visits free some.
TEST(PoolFreeSetTest, VisitsTheClearIndicesWhileTheyAreFreed) {
    PoolFreeSet set;
    for (const int index : {1, 2, 66}) set.Set(index, true);
    std::vector<int> visited;
    for (int index = set.NextClear(0, 140); index >= 0; index = set.NextClear(index + 1, 140)) {
        visited.push_back(index);
        set.Set(index, true);
    }
    std::vector<int> expected;
    for (int index = 0; index < 140; ++index) {
        if (index != 1 && index != 2 && index != 66) expected.push_back(index);
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(set.First(), 0);
    visited.clear();
    EXPECT_EQ(set.NextClear(0, 140), -1);
}

/// The next clear index below a count, across words and past the stored ones.
TEST(PoolFreeSetTest, TheNextClearIndexStaysBelowTheCount) {
    PoolFreeSet set;
    for (int index = 0; index < 70; ++index) set.Set(index, index != 3 && index != 65);
    EXPECT_EQ(set.NextClear(0, 200), 3);
    EXPECT_EQ(set.NextClear(4, 200), 65);
    EXPECT_EQ(set.NextClear(66, 200), 70) << "past the last set bit";
    EXPECT_EQ(set.NextClear(66, 70), -1);
    EXPECT_EQ(set.NextClear(4, 65), -1);
    EXPECT_EQ(set.NextClear(150, 200), 150) << "beyond the stored words";
    EXPECT_EQ(set.NextClear(200, 200), -1);
}
