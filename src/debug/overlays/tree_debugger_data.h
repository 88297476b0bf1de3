#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"

class ActParams;
class ActSequencer;

/// A process-wide store of act-sequencer snapshots, kept per ID, newest first. Nothing in the game fills or reads it
/// yet; a viewer of trees can.
class TreeDebuggerData {
public:
    static constexpr int SNAP_SHOT_COUNT = 50;

    /// One moment of a sequencer. Sequencers are pooled and reused, so the snapshot keeps a copy of what the given one
    /// showed then, as text.
    struct SnapShot {
        SnapShot(const ActSequencer* sequencer, const ActParams* animParams, std::string name);

        std::string m_SnapShotName;
        /// None when no sequencer was given.
        std::optional<std::string> m_Sequencer;
        std::string m_AnimParamsString;
        std::vector<std::string> m_FailParamsStrings;
        float m_TimeStamp = 0;
    };

    using SnapShots = std::array<std::optional<SnapShot>, SNAP_SHOT_COUNT>;

    struct SnapShotGroup {
        std::string m_Name;
        SnapShots m_SnapShots;

        SnapShots& GetSnapShots() { return m_SnapShots; }
    };

    /// Made on first use.
    static TreeDebuggerData& Get();

    /// Makes an empty group for a new ID.
    SnapShots& GetSnapShotList(const std::string& id);
    /// Puts the snapshot first; the oldest of a full group drops out.
    void InsertSnapShot(const std::string& id, SnapShot snapShot);
    void NewSnapShot(const std::string&, const ActSequencer*, const ActParams*) {}
    void NewEmptySnapShot(const std::string&, const ActSequencer*) {}
    void MissedParams(const std::string&, const ActParams*) {}

private:
    OrderedMap<std::string, SnapShotGroup> m_Objects;
};
