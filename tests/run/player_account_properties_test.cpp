/*
 * Checks which projectiles the hero's accuracy tracker accepts and when its counter moves. One
 * test feeds shots straight to Evaluate under rules written into the tracker; the other goes
 * through AddTriggers and routed room messages. The count is read back from AccountBattleStats
 * rather than from the tracker. The expected counts are absolute, so a count left over from
 * earlier would break them.
 */
#include "account/prefs/account_battle_stats.h"
#include "combat/projectiles/projectile2.h"
#include "engine/scene/scene_object.h"
#include "run/battle_message.h"
#include "run/player_account_properties_behaviour.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace {

/// The hero's accuracy counter, with rules over the properties "Fire" and "Ice".
class AccuracyTest : public EngineTest {
protected:
    AccuracyTest() {
        test::CreateAccount({{"Cur_Soft", 1}});
        m_Tracker = engine::SceneObject::Create("Hero")->AddComponent<PlayerAccountPropertiesBehaviour>();
    }

    // Takes pointers to the fixture's members, read only during the call; an empty list gives an
    // empty set.
    static SOProjectileProperties Set(std::initializer_list<const Ref<SOProjectileProperty>*> members) {
        SOProjectileProperties set;
        for (const Ref<SOProjectileProperty>* member : members) set.Add(*member);
        return set;
    }
    static Ref<Projectile2> Shot(const SOProjectileProperties& properties) {
        const auto shot = New<Projectile2>();
        test::SetField(*shot, "m_Properties", properties);
        return shot;
    }
    // Replaces the whole list, so rules from one case do not pile up in the next.
    void SetRules(std::vector<ProjectileHitTracking> rules) { test::SetField(*m_Tracker, "m_Tracking", rules); }
    static int Counter(std::string_view name) { return AccountBattleStats::GetInt(name); }

    // Both properties are built from the same text and differ only in name. As member initialisers
    // they run before the constructor's body, so before the account is created.
    Ref<SOProjectileProperty> m_Fire =
        Cast<SOProjectileProperty>(test::BuildAsset("{ SOProjectileProperty: {} }", "Fire"));
    Ref<SOProjectileProperty> m_Ice =
        Cast<SOProjectileProperty>(test::BuildAsset("{ SOProjectileProperty: {} }", "Ice"));
    Ref<PlayerAccountPropertiesBehaviour> m_Tracker;
};

TEST_F(AccuracyTest, AShotIsTrackedWhenItPassesEveryRule) {
    using enum ProjectileHitTracking::Operation;
    // All needs every property of the rule on the shot and tolerates extras: rule Fire accepts a
    // Fire and Ice shot, but not the reverse. Any needs one in common. None needs no overlap, so
    // an empty None rule accepts a Fire shot.
    const struct {
        ProjectileHitTracking::Operation operation;
        SOProjectileProperties rule, shot;
        bool tracked;
    } cases[] = {
        {All, Set({&m_Fire}), Set({&m_Fire, &m_Ice}), true},
        {All, Set({&m_Fire, &m_Ice}), Set({&m_Fire}), false},
        {Any, Set({&m_Fire, &m_Ice}), Set({&m_Ice}), true},
        {Any, Set({&m_Fire}), Set({&m_Ice}), false},
        {None, Set({&m_Fire}), Set({&m_Ice}), true},
        {None, Set({&m_Ice}), Set({&m_Ice}), false},
        {None, Set({}), Set({&m_Fire}), true},
    };
    // Traced with each case, so a failure names its row, counted from 0.
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        SetRules({{c.operation, c.rule}});
        EXPECT_EQ(m_Tracker->Evaluate(*Shot(c.shot), 0), c.tracked);
    }
    SetRules({});
    EXPECT_TRUE(m_Tracker->Evaluate(*Shot({}), 0)) << "no rule tracks every shot";
    // 7 matches none of the three operations in the table, and it must throw even though both sets
    // are empty.
    SetRules({{static_cast<ProjectileHitTracking::Operation>(7), Set({})}});
    EXPECT_THROW(m_Tracker->Evaluate(*Shot({}), 0), engine::InvalidOperationException);
}

TEST_F(AccuracyTest, OnlyAShotThatHasNotBouncedPiercedOrHitCountsAndTheRoomStartsAtZero) {
    const auto clean = Shot({});
    std::vector<IProjectileTriggerSource::Entry> triggers;
    m_Tracker->AddTriggers(*clean, triggers);
    EXPECT_TRUE(triggers.empty()) << "it adds no trigger";
    const auto pierced = Shot({});
    pierced->Context().PierceCount = 1;
    m_Tracker->AddTriggers(*pierced, triggers);
    const auto bounced = Shot({});
    bounced->Context().AlreadyBounced = true;
    m_Tracker->AddTriggers(*bounced, triggers);
    // Three shots went through AddTriggers and only the clean one counted.
    EXPECT_EQ(Counter(AccountBattleStats::ACCURACY_PROJECTILE_COUNT), 1);

    // A hit counts while the shot has hit once at most: its first hit, not its second.
    const auto second = Shot({});
    second->Context().HitContext.HitUnits().Add(1);
    EXPECT_TRUE(m_Tracker->Evaluate(*second, 1));
    second->Context().HitContext.HitUnits().Add(2);
    EXPECT_FALSE(m_Tracker->Evaluate(*second, 1));
    // No hit is recorded on this shot, so its single pierce alone rules it out.
    EXPECT_FALSE(m_Tracker->Evaluate(*pierced, 1));

    BattleMessage::RoomStateChangedData room;
    // Pre is sent while the count is still 1; after the reset below, a wrong restart here would go
    // unseen.
    room.State = RoomStates::Pre;
    BattleMessage::Route(BattleMessage::Type::RoomStateChanged, room);
    EXPECT_EQ(Counter(AccountBattleStats::ACCURACY_PROJECTILE_COUNT), 1) << "only the next room's set-up restarts it";
    room.State = RoomStates::SettingUp;
    BattleMessage::Route(BattleMessage::Type::RoomStateChanged, room);
    EXPECT_EQ(Counter(AccountBattleStats::ACCURACY_PROJECTILE_COUNT), 0);
}

} // namespace
