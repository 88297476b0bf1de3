/*
 * Keeps a unit's team as a starting team plus temporary changes in fixed slots. A new change takes
 * the first free slot and hands out an id; ending it frees that slot and works the team out again
 * from those left.
 */
#include "combat/units/allegiance.h"

#include "core/logging/debug_util.h"
#include "engine/scene/time.h"

void Allegiance::Initialize(Team team) {
    m_InitTeam = team;
    m_CurrentTeam = team;
    for (TeamChange& change : m_TeamChanges) change.Invalidate();
}

int Allegiance::StartChange(Team team) {
    for (TeamChange& change : m_TeamChanges) {
        if (change.IsValid()) continue;
        // The increment comes first, so ids begin at 1 and do not meet 0, the mark of a free slot.
        change = {
            .m_ChangeID = ++m_ChangeID, .m_TimeStamp = static_cast<float>(engine::Time::Elapsed()), .m_Team = team};
        m_CurrentTeam = team;
        return change.m_ChangeID;
    }
    Core::DebugUtil::Error("Allegiance.ChangeTeam() No valid team changes left");
    return -1;
}

void Allegiance::EndChange(int changeID) {
    bool anyTaken = false;
    m_CurrentTeam = Team::None;
    for (TeamChange& change : m_TeamChanges) {
        if (change.IsValid() && change.m_ChangeID == changeID) change.Invalidate();
        if (!change.IsValid()) continue;
        anyTaken = true;
        // Later slots overwrite earlier ones: with slots 0 and 2 taken, the team of slot 2
        // remains.
        m_CurrentTeam = change.m_Team;
    }
    if (!anyTaken) m_CurrentTeam = m_InitTeam;
}
