#pragma once

#include <string>

#include "core/services/director_marks.h"
#include "core/states/game_state_message.h"
#include "data/tables/collection_table.h"
#include "run/battle_message.h"

class BundleUnitHandle;
class MobData;
class MobReplacementCollection;

namespace engine {
class SceneObject;
}

/// One rule of a replacement group: while an event of that group runs, the mobs that meet its requirements may be
/// spawned as another mob instead, by chance and within limits per room and per run.
class MobReplacementData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(MobReplacementData);

public:
    using Collection = MobReplacementCollection;

    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& MobReplacementID() const { return m_MobReplacementID; }
    const std::string& TriggerRequirementID() const { return m_TriggerRequirementID; }
    float ReplacementProbability() const { return m_ReplacementProbability; }
    const std::string& MobRequirementID() const { return m_MobRequirementID; }
    /// Below 1: no limit.
    int MaxPerRoom() const { return m_MaxPerRoom; }
    int RunLimit() const { return m_RunLimit; }

private:
    std::string m_GroupID;
    std::string m_MobReplacementID;
    std::string m_TriggerRequirementID;
    float m_ReplacementProbability = 0;
    std::string m_MobRequirementID;
    int m_MaxPerRoom = 0;
    int m_RunLimit = 0;
};

/// The rules of one group, in row order.
class MobReplacementCollection : public DataCollection<MobReplacementData> {
    QUOR_TYPE(MobReplacementCollection);
};

class MobReplacementDB
    : public DataBaseWithCollectionAndDictionaryBin<MobReplacementDB, MobReplacementData, MobReplacementCollection> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// Decides, for each mob that a spawner gives one of its waves, whether a rule of a running event replaces it and by
/// which mob. It counts the replacements it grants per room and per run, whatever rule granted them.
class MobReplacementDirector : public IDirector, public ILoadingDirector {
    QUOR_TYPE(MobReplacementDirector);

public:
    void OnCreate() override;
    void OnDestroy() override;
    void StartLoading(GameState, const Ref<Object>&) override {}
    bool IsLoadingDone() override { return true; }

    /// True with the replacing mob's ID; false with it empty. `gameObject` only names the spawner in the log.
    bool HasEventWithMobReplacement(const engine::SceneObject* gameObject, const BundleUnitHandle& handle,
                                    std::string& newSpawnId);
    /// The rules of a group, tried for one mob row in order; the first that passes is granted and counted. This is
    /// what each running event with a replacement component gives its group to.
    bool TryReplaceFromGroup(const engine::SceneObject* gameObject, const std::string& eventID,
                             const std::string& groupID, const MobData& mob, std::string& newSpawnId);

    int RoomCount() const { return m_ReplacementInRoomCount; }
    int RunCount() const { return m_ReplacementInRunCount; }

private:
    void OnStateChangeStart(const GameStateMessage::StateChange& change);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void Log(const engine::SceneObject* gameObject, std::string_view message) const;

    int m_ReplacementInRoomCount = 0;
    int m_ReplacementInRunCount = 0;
};
