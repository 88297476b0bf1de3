/*
 * Keeps two counters in the account's battle statistics, one for fired projectiles and one for
 * those that hit. A shot comes in through AddTriggers and a hit through OnUnitHit; both ask the
 * same Evaluate, with 0 and 1 allowed hits, and raise their own counter by one when it passes.
 * Both counters return to 0 when a room starts setting up, so they describe one room at a time.
 * The message subscriptions last from Awake to OnDestroy.
 */
#include "run/player_account_properties_behaviour.h"

#include "account/prefs/account_battle_stats.h"
#include "combat/projectiles/projectile2.h"
#include "combat/units/hits/hit_instance.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_ENUM(ProjectileHitTracking::Operation, All, Any, None);

QUOR_REGISTER(ProjectileHitTracking) {
    QUOR_FIELDS(m_RequireProjectileProperties, m_ProjectileProperties);
}

QUOR_REGISTER(PlayerAccountPropertiesBehaviour) {
    QUOR_FIELDS(m_Tracking);
}

namespace {

/// A hero without an account, as in a test arena, counts nothing.
bool Counting() {
    return Director::Exists<AccountBattleStats>();
}

// Reads the counter and writes it back one higher; where no AccountBattleStats exists it does
// nothing, so callers need no check of their own.
void Increase(std::string_view counter) {
    if (Counting()) AccountBattleStats::SetInt(counter, AccountBattleStats::GetInt(counter) + 1);
}

} // namespace

bool ProjectileHitTracking::Evaluate(const Projectile2& projectile) const {
    const SOProjectileProperties& properties = projectile.Properties();
    switch (m_RequireProjectileProperties) {
        case Operation::All: return properties.ContainsAll(m_ProjectileProperties);
        case Operation::Any: return properties.ContainsAny(m_ProjectileProperties);
        case Operation::None: return !properties.ContainsAny(m_ProjectileProperties);
    }
    // Each named operation has returned by now, so only a value outside the enum, such as a stored
    // 3, gets here.
    throw engine::InvalidOperationException(
        Format("Unsupported operation: {0}", static_cast<int>(m_RequireProjectileProperties)));
}

bool PlayerAccountPropertiesBehaviour::Evaluate(Projectile2& projectile, int allowedHits) const {
    const ProjectileContext& context = projectile.Context();
    // A single bounce, pierce or ricochet rules the projectile out before the rules are asked. The
    // hit limit is inclusive: a projectile with one hit passes for 1 allowed hit and fails for 0.
    if (context.AlreadyBounced || !context.BouncesCount.empty() || context.PierceCount > 0 ||
        context.Ricochets.Count() > 0 || context.HitContext.HitCount() > allowedHits)
        return false;
    // With no rules set, all_of is true and a projectile that came this far counts.
    return std::ranges::all_of(m_Tracking,
                               [&projectile](const ProjectileHitTracking& rule) { return rule.Evaluate(projectile); });
}

void PlayerAccountPropertiesBehaviour::AddTriggers(Projectile2& projectile, std::vector<Entry>&) {
    if (Evaluate(projectile, 0)) Increase(AccountBattleStats::ACCURACY_PROJECTILE_COUNT);
}

std::vector<ProjectileTrigger::TriggerForList> PlayerAccountPropertiesBehaviour::GetTriggers() const {
    std::vector<ProjectileTrigger::TriggerForList> triggers;
    triggers.emplace_back();
    return triggers;
}

void PlayerAccountPropertiesBehaviour::Awake() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged,
                                       Bind(this, &PlayerAccountPropertiesBehaviour::OnRoomStateChanged));
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::UnitHit,
                                       Bind(this, &PlayerAccountPropertiesBehaviour::OnUnitHit));
}

void PlayerAccountPropertiesBehaviour::OnDestroy() {
    m_Subscriptions.Clear();
}

void PlayerAccountPropertiesBehaviour::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State != RoomStates::SettingUp || !Counting()) return;
    AccountBattleStats::SetInt(AccountBattleStats::ACCURACY_PROJECTILE_COUNT, 0);
    AccountBattleStats::SetInt(AccountBattleStats::ACCURACY_HIT_COUNT, 0);
}

void PlayerAccountPropertiesBehaviour::OnUnitHit(const Ref<HitInstance>& hit) {
    const Ref<Projectile2> projectile = hit ? hit->Context().Projectile() : nullptr;
    if (projectile && Evaluate(*projectile, 1)) Increase(AccountBattleStats::ACCURACY_HIT_COUNT);
}
