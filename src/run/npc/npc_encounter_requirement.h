#pragma once

#include <string>
#include <vector>

#include "data/tables/data_table.h"
#include "engine/base/containers.h"

class IItemSet;

/// One test that an encounter row may ask for, with its parameters as written in the sheet.
class NpcEncounterRequirementData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(NpcEncounterRequirementData);

public:
    enum class ReqType {
        None = 0,
        PlayerHealthAtEnd = 1,
        PlayerMaxHealth = 2,
        PlayerNotHit = 3,
        NpcSpawnCountLessThan = 4,
        LastCombatType = 5,
        CampaignNumber = 6,
        CostItemSet = 7,
        NPCSeenCount = 8,
        AdVideoAvailable = 9,
    };
    /// How the results of several requirements combine.
    enum class Function { None = 0, NoneTrue = 1, AnyTrue = 2, AllTrue = 3 };
    /// What met requirements do to their encounter row.
    enum class Action { None = 0, OverrideWeight = 1, ForceUseThis = 2, Wheel = 3 };

    const std::string& GroupID() const { return m_GroupID; }
    ReqType RequirementType() const { return m_RequirementType; }
    const std::string& RequirementVar01() const { return m_RequirementVar01; }
    const std::string& RequirementVar02() const { return m_RequirementVar02; }
    const std::string& RequirementVar03() const { return m_RequirementVar03; }

    // Parsed on every read; a text that does not parse throws `FormatException`.
    int RequirementVar01AsInt() const { return AsInt(m_RequirementVar01); }
    int RequirementVar02AsInt() const { return AsInt(m_RequirementVar02); }
    int RequirementVar03AsInt() const { return AsInt(m_RequirementVar03); }
    float RequirementVar01AsFloat() const { return AsFloat(m_RequirementVar01); }
    float RequirementVar02AsFloat() const { return AsFloat(m_RequirementVar02); }
    float RequirementVar03AsFloat() const { return AsFloat(m_RequirementVar03); }
    bool RequirementVar01AsBool() const { return AsBool(m_RequirementVar01); }
    bool RequirementVar02AsBool() const { return AsBool(m_RequirementVar02); }
    bool RequirementVar03AsBool() const { return AsBool(m_RequirementVar03); }
    /// The member that the text names by name or number; the member of value 0 when it names none.
    template <class E>
    E RequirementVar01AsEnum() const {
        return static_cast<E>(AsEnum(TypeOf<E>(), m_RequirementVar01));
    }

    static int AsInt(const std::string& text);
    static float AsFloat(const std::string& text);
    static bool AsBool(const std::string& text);
    static int64_t AsEnum(const engine::Type& type, const std::string& text);

    /// The type must be set, and the parameters that the kind reads must parse as it reads them.
    std::string OnDataValidate() override;

    /// For tests that make rows by hand.
    void Set(std::string groupID, ReqType type, std::string var01, std::string var02 = {}, std::string var03 = {});

private:
    std::string m_GroupID;
    ReqType m_RequirementType = ReqType::None;
    std::string m_RequirementVar01;
    std::string m_RequirementVar02;
    std::string m_RequirementVar03;
};

class NpcEncounterRequirementDB : public DataBaseBin<NpcEncounterRequirementDB, NpcEncounterRequirementData> {
public:
    using Group = std::vector<Ref<NpcEncounterRequirementData>>;

    static bool ContainsGroupID(std::string_view groupID);
    static bool TryByGroupID(std::string_view groupID, const Group*& rows);
    static const Group* ByGroupId(std::string_view groupID);

    void AddValidationDependencies(TypeList& dependencies) override;

protected:
    void OnInitialize() override;

private:
    OrderedMap<std::string, Group> s_ByGroupID;
};

/// What the requirements of one NPC request look at, taken when the request is made.
class NpcRequestContext : public virtual Object {
public:
    enum class CombatType { Standard = 0, Elite = 1, Boss = 2, Event = 3 };

    std::string EncounterGroupID;
    float PlayerHealthAtEnd = 1;
    float PlayerMaxHealth = 0;
    bool PlayerLostHealth = false;
    CombatType PreviousCombatType = CombatType::Standard;

    int32_t GetSpawnCount(std::string_view npcID) const;
    void SetSpawnCount(const std::string& npcID, int32_t count) { m_SpawnCounts[npcID] = count; }
    std::string ToString() const;

private:
    OrderedMap<std::string, int32_t> m_SpawnCounts;
};

/// One test of a request context, made from its row for each evaluation; it keeps only what it parsed.
class NpcEncounterRequirement : public virtual Object {
public:
    /// Throws for a type outside the kinds, a missing cost item set or a parameter that does not parse.
    static Ref<NpcEncounterRequirement> FromData(const Ref<NpcEncounterRequirementData>& data);

    NpcEncounterRequirement() = default;
    explicit NpcEncounterRequirement(Ref<NpcEncounterRequirementData> data) : m_Data(std::move(data)) {}

    const Ref<NpcEncounterRequirementData>& Data() const { return m_Data; }
    virtual bool IsMet(const NpcRequestContext& context) const = 0;

protected:
    Ref<NpcEncounterRequirementData> m_Data;
};

class NpcEncounterRequirementHealthAtEnd : public NpcEncounterRequirement {
public:
    using NpcEncounterRequirement::NpcEncounterRequirement;
    bool IsMet(const NpcRequestContext& context) const override;
};

class NpcEncounterRequirementMaxHealth : public NpcEncounterRequirement {
public:
    using NpcEncounterRequirement::NpcEncounterRequirement;
    bool IsMet(const NpcRequestContext& context) const override;
};

class NpcEncounterRequirementPlayerNotHit : public NpcEncounterRequirement {
public:
    using NpcEncounterRequirement::NpcEncounterRequirement;
    bool IsMet(const NpcRequestContext& context) const override { return !context.PlayerLostHealth; }
};

class NpcEncounterRequirementSpawnCount : public NpcEncounterRequirement {
public:
    using NpcEncounterRequirement::NpcEncounterRequirement;
    bool IsMet(const NpcRequestContext& context) const override;
};

class NpcEncounterRequirementCombatType : public NpcEncounterRequirement {
public:
    using NpcEncounterRequirement::NpcEncounterRequirement;
    bool IsMet(const NpcRequestContext& context) const override;
};

/// Met when the run's chapter belongs to a campaign whose number lies in the range.
class NpcEncounterRequirementCampaignNumber : public NpcEncounterRequirement {
public:
    explicit NpcEncounterRequirementCampaignNumber(Ref<NpcEncounterRequirementData> data);
    bool IsMet(const NpcRequestContext& context) const override;

private:
    int m_Min = 0;
    int m_Max = 0;
};

class NpcEncounterRequirementCostItemSet : public NpcEncounterRequirement {
public:
    explicit NpcEncounterRequirementCostItemSet(Ref<NpcEncounterRequirementData> data);
    bool IsMet(const NpcRequestContext& context) const override;

private:
    Ref<IItemSet> m_CostItemSet;
};

/// Met while the run has recorded at most so many outcomes of an encounter group.
class NpcEncounterRequirementNPCSeenCount : public NpcEncounterRequirement {
public:
    explicit NpcEncounterRequirementNPCSeenCount(Ref<NpcEncounterRequirementData> data);
    bool IsMet(const NpcRequestContext& context) const override;

private:
    std::string m_NPCID;
    int m_NPCSeenCount = 0;
};

class NpcEncounterRequirementAdVideoAvailable : public NpcEncounterRequirement {
public:
    using NpcEncounterRequirement::NpcEncounterRequirement;
    bool IsMet(const NpcRequestContext& context) const override;
};
