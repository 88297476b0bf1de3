#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combat/units/hits/hit_result.h"
#include "combat/units/unit_property.h"
#include "engine/base/ref.h"
#include "liveops/challenges/challenge_condition_data.h"

class AccountPropertyData;
class HitInstance;
class IAccountPropertyContext;
class IChallengeInfo;
namespace Core {
class SOCacheName;
class SOSetBase;
} // namespace Core

/// The hit that the context of a "Hits" or "Kills" update wraps; none for a context of another type.
const Ref<HitInstance>* WrappedHit(const IAccountPropertyContext& context);

/// The name hashes of a set of tags, copied out once so that each condition that asks about a tag scans a few numbers.
class TagHashes {
public:
    /// None: no tag is a member.
    TagHashes() = default;
    explicit TagHashes(const Core::SOSetBase& set);

    bool Has(int32_t hash) const {
        if (m_Count > m_Hashes.size()) return HasInSet(hash);
        for (size_t i = 0; i < m_Count; ++i) {
            if (m_Hashes[i] == hash) return true;
        }
        return false;
    }

private:
    bool HasInSet(int32_t hash) const;

    /// Asked directly when its members are more than fit here.
    const Core::SOSetBase* m_Set = nullptr;
    std::array<int32_t, 8> m_Hashes{};
    size_t m_Count = 0;
};

/// What one property update offers the conditions, found once for the update rather than by each condition of each
/// challenge: whether it is "Hits", the hit it wraps, and that hit's taker, change of health and tags.
struct ChallengeFacts {
    ChallengeFacts(const Ref<AccountPropertyData>& property, const Ref<IAccountPropertyContext>& context);

    const Ref<AccountPropertyData>& Property;
    const Ref<IAccountPropertyContext>& Context;
    /// The property's ID and its hash; none without a property.
    const std::string* PropertyID = nullptr;
    size_t PropertyHash = 0;
    bool IsHits = false;
    /// A context that wraps no `HitInstance`: a hit kind reports it for its row.
    bool WrongHitContext = false;
    /// The hit, when it has a kind and a taker; what follows is set only with it.
    const HitInstance* Hit = nullptr;
    TagHashes HitTags;
    /// The tags of the shot that landed the hit; none without one.
    TagHashes ShotTags;
    /// The ID of the taker's unit row, and its hash; none for a taker without a row.
    const std::string* TakerID = nullptr;
    size_t TakerHash = 0;
    float HealthChange = 0;
    /// The change's whole magnitude, which `HealthDelta` counts.
    int32_t HealthMagnitude = 0;
};

/// One condition row resolved for quick asking: the hit kinds keep their operands in place (tags by name hash, the mob
/// by ID and hash) and are answered here with no virtual call; any other kind asks its row.
class ConditionCheck {
public:
    /// Empty: a row that is passed over, or a group's part that names no row and is never met.
    ConditionCheck() = default;
    explicit ConditionCheck(const ChallengeConditionData& row);
    ConditionCheck(const ConditionCheck& other);
    ConditionCheck& operator=(const ConditionCheck& other);
    ConditionCheck(ConditionCheck&&) noexcept = default;
    ConditionCheck& operator=(ConditionCheck&&) noexcept = default;
    ~ConditionCheck();

    explicit operator bool() const { return m_Row != nullptr; }
    const ChallengeConditionData& Row() const { return *m_Row; }

    /// As the row's `IsMet`.
    bool IsMet(const ChallengeFacts& facts, const IChallengeInfo* challenge, int32_t& delta) const;
    /// Whether the answer may depend on the challenge asked for, and not on the update alone: true when some part asks
    /// a row that depends on the challenge.
    bool AsksChallenge() const;

    // What a kind's `Resolve` sets: each answers as that kind's `IsMet` does.
    void AsAlways() { m_Kind = Kind::Always; }
    void AsHealthDelta(ChallengeConditionData::Operator oper, int minimum);
    /// `tag` may be empty.
    void AsHitProperty(const Core::SOCacheName* tag);
    void AsHitResult(HitResult result);
    void AsMobID(const std::string& mob);
    void AsMobProperty(UnitProperty property);
    void AsProjectileProperty(const Core::SOCacheName* tag);
    /// Met when any part is, with the delta of the first that is; or when all are, with a delta of 1.
    void AsGroup(bool any, std::vector<ConditionCheck> parts);
    /// A kind that is met only by an update of this property with a context: any other it answers here, not met.
    void OnlyFor(std::string_view property);

private:
    enum class Kind : uint8_t {
        Row,
        Always,
        Any,
        All,
        HealthDelta,
        HitProperty,
        HitResult,
        MobID,
        MobProperty,
        ProjectileProperty
    };

    void SetTag(const Core::SOCacheName* tag);
    /// The hit of the facts; none reported for the row as `ChallengeConditionData::HitOf` does.
    const HitInstance* HitOf(const ChallengeFacts& facts) const;
    bool AskRow(const ChallengeFacts& facts, const IChallengeInfo* challenge, int32_t& delta) const;

    /// Keeps the row that `m_Row` points at.
    Ref<ChallengeConditionData> m_Keep;
    const ChallengeConditionData* m_Row = nullptr;
    Kind m_Kind = Kind::Row;
    ChallengeConditionData::Operator m_Operator = ChallengeConditionData::Operator::Equal;
    /// False for a tag kind whose row names no tag: never met.
    bool m_HasTag = false;
    HitResult m_HitResult = HitResult::None;
    UnitProperty m_UnitProperty = UnitProperty::None;
    int32_t m_TagHash = 0;
    float m_Threshold = 0;
    size_t m_MobHash = 0;
    /// The mob of `MobID`, or the property of a row's gate.
    std::string m_MobID;
    bool m_Gated = false;
    std::vector<ConditionCheck> m_Parts;
};

/// A challenge row's two conditions as `BaseChallengeData` joins them, resolved once for each load of the condition
/// table.
class ChallengeCheck {
public:
    ChallengeCheck() = default;
    ChallengeCheck(const std::string& condition01, const std::string& condition02);

    bool IsMet(const ChallengeFacts& facts, const IChallengeInfo* challenge, int32_t& delta) const {
        delta = 1;
        if (m_First && !m_First.IsMet(facts, challenge, delta)) return false;
        if (!m_Second) return true;
        int32_t second = 0;
        if (!m_Second.IsMet(facts, challenge, second)) return false;
        delta = std::max(delta, second);
        return true;
    }
    bool CanProgressOnStart() const;
    /// See `ConditionCheck::AsksChallenge`.
    bool AsksChallenge() const { return m_First.AsksChallenge() || m_Second.AsksChallenge(); }

private:
    ConditionCheck m_First;
    ConditionCheck m_Second;
    bool m_BothEmpty = true;
};
