#pragma once

#include <array>

#include "combat/units/team.h"

/// The team that one unit fights for, with up to three temporary changes on top of the team it was given. The change
/// in the highest slot wins.
class Allegiance {
public:
    static constexpr int INVALID = 0;

    struct TeamChange {
        int m_ChangeID = INVALID;
        /// Game seconds when the change began.
        float m_TimeStamp = 0;
        Team m_Team = Team::None;

        bool IsValid() const { return m_ChangeID != INVALID; }
        void Invalidate() { m_ChangeID = INVALID; }
    };

    /// Frees every slot.
    void Initialize(Team team);
    /// The id that ends the change, or -1 with an error when all slots are taken.
    int StartChange(Team team);
    /// An unknown id frees nothing, but the team is worked out again all the same.
    void EndChange(int changeID);

    Team GetInitialTeam() const { return m_InitTeam; }
    Team GetCurrentTeam() const { return m_CurrentTeam; }

private:
    std::array<TeamChange, 3> m_TeamChanges;
    Team m_InitTeam = Team::None;
    Team m_CurrentTeam = Team::None;
    int m_ChangeID = 0;
};
