#pragma once

#include <string>
#include <vector>

#include "core/util/assets/serialized_type.h"
#include "data/tables/data_table.h"
#include "engine/base/containers.h"
#include "run/npc/npc_encounter_requirement.h"

class ItemDispenserData;
class ItemDispenserDataTable;

/// One NPC of a run: its name, the menu that it opens and the run-time class that plays it.
class NpcData : public DataBin, public virtual IDataValidate, public virtual IDataPostImport {
    QUOR_TYPE(NpcData);

public:
    const std::string& NameLoc() const { return m_NameLoc; }
    const std::string& MenuType() const { return m_MenuType; }
    const std::string& ClassTypeName() const { return m_ClassType; }
    /// Only a registered `Npc` class, or none: the name comes from downloaded data.
    const engine::Type* ClassType() const;

    std::string OnDataValidate() override;
    void OnDataPostImport() override;

    /// For tests that make rows by hand.
    void Set(std::string menuType, std::string classType);

private:
    std::string m_NameLoc;
    std::string m_MenuType;
    std::string m_ClassType;
    SerializedType m_SerializedClassType;
};

class NpcDB : public DataBaseBin<NpcDB, NpcData> {};

/// Marks a text field of other data as holding an NPC's ID, for the data tools.
struct NpcDataIDAttribute {};

/// One weighted candidate of an encounter group. Its "Type" column picks the kind.
class NpcEncounterData : public DataBin, public virtual IDataValidate, public virtual IDataGeneric {
    QUOR_TYPE(NpcEncounterData);

public:
    using Function = NpcEncounterRequirementData::Function;
    using Action = NpcEncounterRequirementData::Action;

    const std::string& EncounterGroupID() const { return m_EncounterGroupID; }
    const std::string& NpcDataID() const { return m_NpcDataID; }
    /// None when the NPC is missing.
    Ref<::NpcData> NpcData() const;
    float Weight() const { return m_Weight; }
    const std::string& RequirementIDOrGroupID() const { return m_RequirementIDOrGroupID; }
    Function RequirementFunction() const { return m_RequirementFunction; }
    float RequirementMetWeight() const { return m_RequirementMetWeight; }
    Action RequirementMetAction() const { return m_RequirementMetAction; }
    const std::string& RewardDispenserID() const { return m_RewardDispenserID; }
    Ref<ItemDispenserData> RewardDispenser() const;

    std::string OnDataValidate() final;
    /// Only the kinds of encounter rows: the class name comes from downloaded data.
    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;

    /// For tests that make rows by hand.
    struct Fields {
        std::string GroupID;
        std::string NpcID;
        float Weight = 1;
        std::string Requirement;
        Function RequirementFunction = Function::None;
        float MetWeight = 0;
        Action MetAction = Action::None;
        std::string RewardDispenserID;
    };
    void Set(const Fields& fields);

protected:
    /// The check of the kind, once the common checks pass.
    virtual std::string OnKindValidate() { return {}; }

    std::string m_EncounterGroupID;
    std::string m_NpcDataID;
    float m_Weight = 0;
    std::string m_RequirementIDOrGroupID;
    Function m_RequirementFunction = Function::None;
    float m_RequirementMetWeight = 0;
    Action m_RequirementMetAction = Action::None;
    std::string m_RewardDispenserID;
};

class NpcEncounterDataDefault : public NpcEncounterData {
    QUOR_TYPE(NpcEncounterDataDefault);
};

/// A kind that offers an extra that a rewarded ad pays for.
class NpcEncounterAd : public NpcEncounterData {
    QUOR_TYPE(NpcEncounterAd);

public:
    const std::string& AdRewardDispenserID() const { return m_AdRewardDispenserID; }
    /// None when no dispenser has the ID.
    Ref<ItemDispenserData> AdRewardDispenser() const;
    void SetAdRewardDispenserID(std::string id) { m_AdRewardDispenserID = std::move(id); }

protected:
    std::string OnKindValidate() override;
    virtual void ImportVar01(const std::string& id) { m_AdRewardDispenserID = id; }

    std::string m_AdRewardDispenserID;
};

class NpcEncounterDataMaster : public NpcEncounterAd {
    QUOR_TYPE(NpcEncounterDataMaster);

protected:
    void ImportVar01(const std::string& id) override { m_AdRewardDispenserID = id; }
};

/// The lucky wheel, and the ad wheel that may follow it.
class NpcEncounterDataWheel : public NpcEncounterAd {
    QUOR_TYPE(NpcEncounterDataWheel);

public:
    static constexpr int AdWheelSlices = 8;

    const std::string& AdWheelDisplayDispenserID() const { return m_AdWheelDisplayDispenserID; }
    /// The table whose rows the ad wheel shows, or none.
    Ref<ItemDispenserData> AdWheelDisplayDispenser() const;
    void SetAdWheelDisplayDispenserID(std::string id) { m_AdWheelDisplayDispenserID = std::move(id); }

protected:
    std::string OnKindValidate() override;
    void ImportVar01(const std::string& id) override { m_AdRewardDispenserID = id; }
    void ImportVar02(const std::string& id) { m_AdWheelDisplayDispenserID = id; }

private:
    std::string m_AdWheelDisplayDispenserID;
};

/// The encounter rows, also by group in table order, which is the order of the weighted pick.
class NpcEncounterDB : public DataBaseBin<NpcEncounterDB, NpcEncounterData> {
public:
    using Group = std::vector<Ref<NpcEncounterData>>;

    /// False, and no list, when no row names the group.
    static bool TryByGroupID(std::string_view groupID, const Group*& rows);
    static const Group* ByGroupID(std::string_view groupID);
    std::vector<std::string> EditorIDs() const override;
    bool EditorTryGetPrimaryKey(std::string_view key, const Group*& rows) const;

    void AddValidationDependencies(TypeList& dependencies) override;

protected:
    void OnInitialize() override;

private:
    OrderedMap<std::string, Group> m_ByGroupID;
};
