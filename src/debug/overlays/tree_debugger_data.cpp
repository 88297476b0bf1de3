/*
 * Stores text snapshots of act sequencers in one fixed-size list per ID, creating the list when
 * its ID is first asked for and shifting older entries back on each insertion.
 */
#include "debug/overlays/tree_debugger_data.h"

#include "act/graph/act_params.h"
#include "act/runtime/act_sequencer.h"
#include "engine/scene/time.h"

TreeDebuggerData::SnapShot::SnapShot(const ActSequencer* sequencer, const ActParams* animParams, std::string name)
    : m_SnapShotName(std::move(name)),
      m_Sequencer(sequencer ? std::optional(sequencer->GetDebugString()) : std::nullopt),
      m_AnimParamsString(animParams ? animParams->ToString() : std::string("NoParams")),
      m_TimeStamp(static_cast<float>(engine::Time::Elapsed())) {}

TreeDebuggerData& TreeDebuggerData::Get() {
    static TreeDebuggerData s_Singleton;
    return s_Singleton;
}

TreeDebuggerData::SnapShots& TreeDebuggerData::GetSnapShotList(const std::string& id) {
    SnapShotGroup* group = FindValue(m_Objects, id);
    if (!group) group = &(m_Objects[id] = SnapShotGroup{.m_Name = id, .m_SnapShots = {}});
    return group->GetSnapShots();
}

void TreeDebuggerData::InsertSnapShot(const std::string& id, SnapShot snapShot) {
    SnapShots& slots = GetSnapShotList(id);
    if (slots[0]) {
        // Runs from the back so that no entry is overwritten before it is copied: A, B becomes A,
        // A, B, and the new snapshot then replaces the first A.
        for (int index = SNAP_SHOT_COUNT - 1; index > 0; --index) {
            if (slots[static_cast<size_t>(index - 1)])
                slots[static_cast<size_t>(index)] = slots[static_cast<size_t>(index - 1)];
        }
    }
    slots[0] = std::move(snapShot);
}
