/*
 * Answers whether an update counts for a challenge while doing the costly work only once.
 * ChallengeFacts reads the hit out of an update, and ConditionCheck hands itself to its row's
 * Resolve, which may pick a kind and store its operands through the setters. IsMet then compares
 * those operands with the facts, or asks the row itself when no kind was picked. ChallengeCheck
 * resolves a challenge's two condition IDs and joins their answers. The facts borrow from the
 * update, so they must not outlive it.
 */
#include "liveops/challenges/challenge_check.h"

#include <cmath>
#include <functional>
#include <typeinfo>

#include "account/account_property_context.h"
#include "account/account_property_data.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_so.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/unit_data.h"
#include "core/util/assets/so_set.h"
#include "data/tables/db_manager.h"
#include "engine/base/numeric.h"
#include "liveops/challenges/challenge_info.h"

const Ref<HitInstance>* WrappedHit(const IAccountPropertyContext& context) {
    // The exact type, as every hit asks this: a search through the bases would cost more than the rest.
    if (typeid(context) != typeid(AccountPropertyContext<Ref<HitInstance>>)) return nullptr;
    return &static_cast<const AccountPropertyContext<Ref<HitInstance>>&>(context).Value;
}

// The result of NameHashes is kept as the count and may exceed the 8 slots: with a count of 9, Has
// skips the array and asks the set. The set is only pointed at, so it must outlive this object.
TagHashes::TagHashes(const Core::SOSetBase& set) : m_Set(&set), m_Count(set.NameHashes(m_Hashes)) {}

bool TagHashes::HasInSet(int32_t hash) const {
    return m_Set->HasNameHash(hash);
}

ChallengeFacts::ChallengeFacts(const Ref<AccountPropertyData>& property, const Ref<IAccountPropertyContext>& context)
    : Property(property), Context(context) {
    if (property) {
        PropertyID = &property->ID();
        PropertyHash = std::hash<std::string>()(*PropertyID);
        IsHits = *PropertyID == "Hits";
    }
    if (!context) return;
    const Ref<HitInstance>* wrapped = WrappedHit(*context);
    // True only when there is a context and it has another type. A hit wrapper that holds an empty
    // Ref leaves it false, so that case goes unreported.
    WrongHitContext = !wrapped;
    const HitInstance* hit = wrapped ? wrapped->Get() : nullptr;
    // Hit is set only past this test, so a check that finds it set can use the taker without
    // testing for it again.
    if (!hit || !hit->Info() || !hit->Taker()) return;
    Hit = hit;
    HitTags = TagHashes(hit->Info()->Properties());
    if (const Ref<Projectile2>& shot = hit->Context().Projectile()) ShotTags = TagHashes(shot->Properties());
    if (const Ref<UnitData>& unit = hit->Taker()->Data()) {
        TakerID = &unit->ID();
        TakerHash = std::hash<std::string>()(*TakerID);
    }
    HealthChange = hit->ResultDeltaHealth();
    HealthMagnitude = engine::Saturate<int32_t>(std::floor(std::fabs(HealthChange)));
}

ConditionCheck::ConditionCheck(const ChallengeConditionData& row)
    : m_Keep(const_cast<ChallengeConditionData*>(&row)), m_Row(&row) {
    // Groups resolve their parts: one that names itself, however far down, is left to ask its row.
    static int s_Depth = 0;
    // The ninth nested level returns here with m_Row set and the kind still Row, which ends the
    // recursion through Resolve and ResolveParts.
    if (s_Depth >= 8) return;
    ++s_Depth;
    try {
        row.Resolve(*this);
    } catch (...) {
        // Without this step a Resolve that throws would leave the depth raised, and later rows
        // would reach the limit too early.
        --s_Depth;
        throw;
    }
    --s_Depth;
}

ConditionCheck::ConditionCheck(const ConditionCheck& other) = default;
ConditionCheck& ConditionCheck::operator=(const ConditionCheck& other) = default;
ConditionCheck::~ConditionCheck() = default;

void ConditionCheck::AsGroup(bool any, std::vector<ConditionCheck> parts) {
    m_Kind = any ? Kind::Any : Kind::All;
    m_Parts = std::move(parts);
}

// Leaves the kind as it is and stores the property in the fields that AsMobID also fills, so a
// Resolve can use one of the two, not both.
void ConditionCheck::OnlyFor(std::string_view property) {
    m_Gated = true;
    m_MobID = property;
    m_MobHash = std::hash<std::string>()(m_MobID);
}

void ConditionCheck::AsHealthDelta(ChallengeConditionData::Operator oper, int minimum) {
    m_Kind = Kind::HealthDelta;
    m_Operator = oper;
    m_Threshold = static_cast<float>(minimum);
}

void ConditionCheck::SetTag(const Core::SOCacheName* tag) {
    // The hash alone would not tell a missing tag from a tag that hashes to 0.
    m_HasTag = tag != nullptr;
    m_TagHash = tag ? tag->NameHash() : 0;
}

void ConditionCheck::AsHitProperty(const Core::SOCacheName* tag) {
    m_Kind = Kind::HitProperty;
    SetTag(tag);
}

void ConditionCheck::AsHitResult(HitResult result) {
    m_Kind = Kind::HitResult;
    m_HitResult = result;
}

void ConditionCheck::AsMobID(const std::string& mob) {
    m_Kind = Kind::MobID;
    m_MobID = mob;
    m_MobHash = std::hash<std::string>()(mob);
}

void ConditionCheck::AsMobProperty(UnitProperty property) {
    m_Kind = Kind::MobProperty;
    m_UnitProperty = property;
}

void ConditionCheck::AsProjectileProperty(const Core::SOCacheName* tag) {
    m_Kind = Kind::ProjectileProperty;
    SetTag(tag);
}

const HitInstance* ConditionCheck::HitOf(const ChallengeFacts& facts) const {
    // WrongHitContext implies a context, so it can be dereferenced here. MobID and MobProperty
    // come here without testing IsHits, so they accept any update that wraps a hit.
    if (facts.WrongHitContext) m_Row->ReportWrongContext(*facts.Context, "HitInstance");
    return facts.Hit;
}

bool ConditionCheck::AskRow(const ChallengeFacts& facts, const IChallengeInfo* challenge, int32_t& delta) const {
    return m_Row->IsMet(Ref<IChallengeInfo>(const_cast<IChallengeInfo*>(challenge)), facts.Property, facts.Context,
                        delta);
}

bool ConditionCheck::IsMet(const ChallengeFacts& facts, const IChallengeInfo* challenge, int32_t& delta) const {
    const auto answer = [&delta](bool met) {
        delta = met ? 1 : 0;
        return met;
    };
    switch (m_Kind) {
        case Kind::Row:
            // Comparing hashes first spares the string comparison on a mismatch; the strings are
            // still compared because two IDs can share a hash.
            if (m_Gated &&
                !(facts.Context && facts.PropertyID && facts.PropertyHash == m_MobHash && *facts.PropertyID == m_MobID))
                return answer(false);
            return AskRow(facts, challenge, delta);
        case Kind::Always: delta = 1; return true;
        case Kind::Any:
            for (const ConditionCheck& part : m_Parts) {
                if (part && part.IsMet(facts, challenge, delta)) return true;
            }
            // A part that was not met may have left a value in delta, which this clears.
            return answer(false);
        case Kind::All: {
            for (const ConditionCheck& part : m_Parts) {
                // The parts' own counts are dropped: parts that count 5 and 3 still give 1.
                int32_t partDelta = 0;
                if (!part || !part.IsMet(facts, challenge, partDelta)) return answer(false);
            }
            return answer(true);
        }
        case Kind::HealthDelta:
            delta = 0;
            if (!facts.IsHits || !HitOf(facts)) return false;
            // Set before the comparison, so delta can be non-zero on a false answer. The
            // comparison takes the signed, unrounded change, while delta takes the magnitude: a
            // change of -12.7 with LesserThanEqual and a threshold of -10 is met and counts 12.
            delta = facts.HealthMagnitude;
            switch (m_Operator) {
                case ChallengeConditionData::Operator::Equal: return facts.HealthChange == m_Threshold;
                case ChallengeConditionData::Operator::GreaterThanEqual: return facts.HealthChange >= m_Threshold;
                case ChallengeConditionData::Operator::GreaterThan: return facts.HealthChange > m_Threshold;
                case ChallengeConditionData::Operator::LesserThan: return facts.HealthChange < m_Threshold;
                case ChallengeConditionData::Operator::LesserThanEqual: return facts.HealthChange <= m_Threshold;
            }
            // Reached only with a value outside the five operators, for which OperationCompare
            // throws.
            return ChallengeConditionData::OperationCompare(facts.HealthChange, m_Threshold, m_Operator);
        case Kind::HitProperty: return answer(facts.IsHits && HitOf(facts) && m_HasTag && facts.HitTags.Has(m_TagHash));
        case Kind::HitResult: return answer(facts.IsHits && HitOf(facts) && facts.Hit->HasResult(m_HitResult));
        case Kind::MobID:
            return answer(HitOf(facts) && facts.TakerHash == m_MobHash && facts.TakerID && *facts.TakerID == m_MobID);
        case Kind::MobProperty: return answer(HitOf(facts) && facts.Hit->Taker()->HasProperties(m_UnitProperty));
        case Kind::ProjectileProperty:
            return answer(facts.IsHits && HitOf(facts) && m_HasTag && facts.ShotTags.Has(m_TagHash));
    }
    return answer(false);
}

bool ConditionCheck::AsksChallenge() const {
    if (!m_Row) return false;
    if (m_Kind == Kind::Row) return m_Row->DependsOnChallenge();
    // Groups recurse into their parts; the other kinds have none, so any_of over an empty list
    // answers false.
    return std::ranges::any_of(m_Parts, &ConditionCheck::AsksChallenge);
}

ChallengeCheck::ChallengeCheck(const std::string& condition01, const std::string& condition02)
    : m_BothEmpty(condition01.empty() && condition02.empty()) {
    const auto resolve = [](const std::string& id) {
        // With no current table the look-up is skipped and the result is an empty check, as for a
        // blank ID. ChallengeCheck::IsMet passes over an empty check, whereas a group treats an
        // empty part as not met.
        const Ref<ChallengeConditionData> row =
            !id.empty() && ChallengeConditionDB::Current() ? ChallengeConditionDB::GetOrDefault(id) : nullptr;
        return row ? ConditionCheck(*row) : ConditionCheck();
    };
    m_First = resolve(condition01);
    m_Second = resolve(condition02);
}

bool ChallengeCheck::CanProgressOnStart() const {
    // Two blank IDs answer false here, although IsMet would then answer true with a delta of 1.
    if (m_BothEmpty) return false;
    return (!m_First || m_First.Row().CanProgressOnStart()) && (!m_Second || m_Second.Row().CanProgressOnStart());
}
