#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combat/units/unit_property.h"
#include "core/util/assets/so_cache_name.h"

class MobData;

/// How a spawner picks one of several roles: at random among those that fit, or the first that fits.
enum class MobRoleChoice { Randomly, FirstValid };

class SOSpawnerMobRole;

/// What a role choice is made for: the mobs that the spawner could take, and the wave.
struct MobRoleChoiceContext {
    const std::vector<Ref<MobData>>& MobSet;
    int WaveIndex = 0;
};

/// A named kind of spawner that scores mob rows: 0 rejects a mob, 1 or more accepts it, and higher fits better. Roles
/// sort by their order, then by name.
class SOSpawnerMobRole : public Core::SOCacheName {
    QUOR_TYPE(SOSpawnerMobRole);

public:
    /// Nesting deeper than this is taken for a loop of roles.
    static constexpr int MAX_DEPTH = 11;

    int32_t Order() const { return m_Order; }
    void SetOrder(int32_t order) { m_Order = order; }
    /// The first six characters of the name.
    std::string GetShortName() const;
    /// The score of a mob; a developer error and 0 past `MAX_DEPTH`.
    int CanSpawn(const MobData& mob, int depth) const;
    /// Whether some mob of the list scores above 0.
    bool CanSpawnerAny(const std::vector<Ref<MobData>>& mobs) const;
    /// The role that stands for this one: itself when it fits some mob of the context.
    virtual bool TryChoose(const MobRoleChoiceContext& context, Ref<SOSpawnerMobRole>& chosenRole);
    /// By order, then by name.
    int CompareTo(const SOSpawnerMobRole& other) const;

protected:
    virtual int CanSpawnInternal(const MobData& mob, int depth) const = 0;

private:
    int32_t m_Order = 0;
};

/// Role order, for sorted containers.
struct SpawnerMobRoleLess {
    bool operator()(const Ref<SOSpawnerMobRole>& a, const Ref<SOSpawnerMobRole>& b) const {
        return a->CompareTo(*b) < 0;
    }
};

/// Accepts mobs by their unit properties and rank.
class SOSpawnerMobRoleByProperty : public SOSpawnerMobRole {
    QUOR_TYPE(SOSpawnerMobRoleByProperty);

public:
    void SetProperties(std::vector<UnitProperty> mustHaveAll, std::vector<UnitProperty> mustHaveOneOf,
                       std::vector<UnitProperty> cantHaveAny);
    void SetRanks(int32_t minRank, int32_t maxRank) {
        m_MinRank = minRank;
        m_MaxRank = maxRank;
    }
    /// These rebuild the masks from the lists.
    void OnLoaded() override { RebuildMasks(); }
    void OnValidate() override;

protected:
    int CanSpawnInternal(const MobData& mob, int depth) const override;

private:
    void RebuildMasks();

    std::vector<UnitProperty> m_MustHaveAll;
    std::vector<UnitProperty> m_MustHaveOneOf;
    std::vector<UnitProperty> m_CantHaveAny;
    UnitProperty m_MustHaveAllMask = UnitProperty::None;
    UnitProperty m_MustHaveOneMask = UnitProperty::None;
    UnitProperty m_CantHaveMask = UnitProperty::None;
    int32_t m_MinRank = 0;
    int32_t m_MaxRank = 100;
};

/// Stands for one of its roles; it accepts no mob itself.
class SOSpawnerMobRoleChooser : public SOSpawnerMobRole {
    QUOR_TYPE(SOSpawnerMobRoleChooser);

public:
    void SetRoles(MobRoleChoice choice, std::vector<Ref<SOSpawnerMobRole>> roles) {
        m_ChooseRole = choice;
        m_Roles = std::move(roles);
    }
    bool TryChoose(const MobRoleChoiceContext& context, Ref<SOSpawnerMobRole>& chosenRole) override;

protected:
    int CanSpawnInternal(const MobData&, int) const override { return 0; }

private:
    MobRoleChoice m_ChooseRole = MobRoleChoice::FirstValid;
    std::vector<Ref<SOSpawnerMobRole>> m_Roles;
};

/// Accepts the mobs of its main role, and scores higher those that also fit its earlier preferred roles: with n
/// preferred roles, the first scores n + 1, the last 2, and the main role alone 1.
class SOSpawnerMobRolePreferred : public SOSpawnerMobRole {
    QUOR_TYPE(SOSpawnerMobRolePreferred);

public:
    void SetRoles(Ref<SOSpawnerMobRole> main, std::vector<Ref<SOSpawnerMobRole>> preferred) {
        m_RequiredMainRole = std::move(main);
        m_PreferredAdditionalRoles = std::move(preferred);
    }

protected:
    int CanSpawnInternal(const MobData& mob, int depth) const override;

private:
    Ref<SOSpawnerMobRole> m_RequiredMainRole;
    std::vector<Ref<SOSpawnerMobRole>> m_PreferredAdditionalRoles;
};

/// Accepts by other roles: one of these, all of those, none of the rest. It passes on the best score of its members.
class SOSpawnerMobRoleSet : public SOSpawnerMobRole {
    QUOR_TYPE(SOSpawnerMobRoleSet);

public:
    void SetRoles(std::vector<Ref<SOSpawnerMobRole>> mustHaveAll, std::vector<Ref<SOSpawnerMobRole>> mustHaveOneOf,
                  std::vector<Ref<SOSpawnerMobRole>> cantHaveAny) {
        m_MustHaveAll = std::move(mustHaveAll);
        m_MustHaveOneOf = std::move(mustHaveOneOf);
        m_CantHaveAny = std::move(cantHaveAny);
    }

protected:
    int CanSpawnInternal(const MobData& mob, int depth) const override;

private:
    std::vector<Ref<SOSpawnerMobRole>> m_MustHaveAll;
    std::vector<Ref<SOSpawnerMobRole>> m_MustHaveOneOf;
    std::vector<Ref<SOSpawnerMobRole>> m_CantHaveAny;
};

/// The spawner ID of legacy spawners and legacy encounter rows: its name is the ID, and its role that of every
/// spawner that carries it.
class SOSpawnerID : public Core::SOCacheName {
    QUOR_TYPE(SOSpawnerID);

public:
    const Ref<SOSpawnerMobRole>& Role() const { return m_Role; }
    void SetRole(Ref<SOSpawnerMobRole> role) { m_Role = std::move(role); }

private:
    Ref<SOSpawnerMobRole> m_Role;
};

namespace ChooseRoleExtensions {

/// The choice among several roles. `FirstValid` takes the first that fits, and stops at an empty entry. `Randomly`
/// draws from `MobSelect` among the roles that fit and the empty entries, an empty draw choosing no role.
bool TryChoose(MobRoleChoice choice, const std::vector<Ref<SOSpawnerMobRole>>& possibleRoles,
               const MobRoleChoiceContext& context, Ref<SOSpawnerMobRole>& chosenRole);

} // namespace ChooseRoleExtensions
