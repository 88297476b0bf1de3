#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "liveops/challenges/base_challenge_data.h"
#include "liveops/challenges/challenge_check.h"
#include "liveops/challenges/challenge_progress.h"

class AccountPropertyData;
class IAccountPropertyContext;
class IChallengeInfo;

/// An owner's challenges laid out for the walk of a property update, which every hit of a battle is. Each challenge is
/// an entry of the group of the property that its row listens to, in the order that the owner added them, and names
/// the owner's slot for it (an index into the owner's own array of its challenges), so that an update walks only the
/// challenges of its property, with no look-up. Rows that join the same two conditions share one check, which an update
/// asks once when its answer cannot depend on the challenge asked for.
///
/// The owner lays it out again whenever its set of challenges or their rows change, and whenever `IsCurrent` says
/// the tables were loaded again since (in the authoring tool, always).
class ChallengeIndex {
public:
    using PropertyProgress = BaseChallengeData::PropertyProgress;

    struct Entry {
        uint32_t Slot = 0;
        uint32_t Check = 0;
        PropertyProgress Mode = PropertyProgress::Add;
        /// Where the challenge's key lies in the pending map it was last counted into, kept here so that a walk reads
        /// its record only for whether it is in progress.
        ChallengeKey::Place Place;
    };

    /// What one update asks of the checks: each check's answer found at most once for it.
    class Walk {
    public:
        Walk(ChallengeIndex& index, const ChallengeFacts& facts)
            : m_Index(index), m_Facts(facts), m_Stamp(++index.m_Stamp) {}

        /// As the entry's row's `IsConditionMet`.
        bool IsMet(const Entry& entry, const IChallengeInfo* challenge, int32_t& delta) const {
            const Check& check = m_Index.m_Checks[entry.Check];
            if (check.Stamp != m_Stamp) return Ask(entry.Check, challenge, delta);
            delta = check.Delta;
            return check.Met;
        }

        /// Whether this walk has found the entry's check unmet already, for any challenge: its record need not be
        /// looked at.
        bool IsKnownUnmet(const Entry& entry) const {
            const Check& check = m_Index.m_Checks[entry.Check];
            return check.Stamp == m_Stamp && !check.Met;
        }

    private:
        friend class ChallengeIndex;

        /// Asks the check's row, and keeps its answer for the rest of the update when it cannot depend on the
        /// challenge.
        bool Ask(uint32_t index, const IChallengeInfo* challenge, int32_t& delta) const;

        ChallengeIndex& m_Index;
        const ChallengeFacts& m_Facts;
        /// Tells this update's answers from those of any other, even one that runs inside this one.
        uint64_t m_Stamp;
    };

    /// Counts an update into `progress` for the records of `slots`, each of which answers `IsInProgress` and keeps its
    /// `ChallengeKey` in `Key`, as tasks and achievements count: only an in-progress record is asked, and the owner is
    /// told once at the end.
    template <class Record>
    void Count(const std::vector<Record*>& slots, ChallengeProgress& progress, const Ref<AccountPropertyData>& property,
               const Ref<IAccountPropertyContext>& context) {
        const std::span<Entry> entries = EntriesOf(property.Get());
        if (!entries.empty()) {
            const ChallengeFacts facts(property, context);
            const Walk walk(*this, facts);
            // The check is looked at once for each challenge: an answer that this walk knows already is taken as it
            // stands, and only an in-progress record asks for one. The arrays are held in locals, which the counts
            // written meanwhile cannot move, so that each challenge does not read them again.
            const Check* const checks = m_Checks.data();
            Record* const* const records = slots.data();
            const uint64_t stamp = walk.m_Stamp;
            for (Entry& entry : entries) {
                const Check& check = checks[entry.Check];
                const bool known = check.Stamp == stamp;
                if (known && !check.Met) continue;
                Record& record = *records[entry.Slot];
                if (!record.IsInProgress()) continue;
                int32_t delta = check.Delta;
                if (!known && !walk.Ask(entry.Check, &record, delta)) continue;
                progress.CountMet(record.Key(), entry.Place, &record, entry.Mode, delta);
            }
        }
        progress.FinishUpdate();
    }

    /// Whether it was laid out, and for the tables loaded now.
    bool IsCurrent() const { return m_Generation != 0 && m_Generation == DBManager::Generation(); }
    /// Empties it, and makes it not current: the owner lays it out before its next walk.
    void Clear();
    /// Adds the challenge in `slot`, whose row listens to `property` (which may be none, and then matches no update).
    void Add(const BaseChallengeData& row, const AccountPropertyData* property, PropertyProgress mode, uint32_t slot);
    /// Groups what was added, and makes it current.
    void Finish();

    /// The entries of the challenges whose rows listen to this property row, in the order added.
    std::span<const Entry> EntriesOf(const AccountPropertyData* property) const {
        return const_cast<ChallengeIndex&>(*this).EntriesOf(property);
    }
    std::span<Entry> EntriesOf(const AccountPropertyData* property) {
        for (const Group& group : m_Groups) {
            if (group.Property == property) return {m_Entries.data() + group.Begin, m_Entries.data() + group.End};
        }
        return {};
    }
    size_t Size() const { return m_Entries.size(); }

private:
    struct Check {
        Ref<BaseChallengeData> Row;
        bool AsksChallenge = false;
        bool Met = false;
        int32_t Delta = 0;
        /// The walk that these answers are of; 0, which no walk has, for a check that asks each challenge.
        uint64_t Stamp = 0;
    };
    struct Group {
        const AccountPropertyData* Property = nullptr;
        uint32_t Begin = 0;
        uint32_t End = 0;
    };

    std::vector<Entry> m_Entries;
    /// The property of each entry while it is added, in the order added.
    std::vector<const AccountPropertyData*> m_Added;
    std::vector<Group> m_Groups;
    std::vector<Check> m_Checks;
    uint64_t m_Generation = 0;
    uint64_t m_Stamp = 0;
};
