#pragma once

#include "core/util/seed_director_base.h"
#include "run/battle_message.h"

/// The random streams of a run. Each room draws from streams of its own, so a resumed run (same base seed) makes the
/// same choices room by room. Lives for one game state.
class SeedDirector : public SeedDirectorBase {
    QUOR_TYPE(SeedDirector);

public:
    struct SeedSources {
        static constexpr SeedSource Generic{"Generic", 1};
        static constexpr SeedSource RoomSelect{"RoomSelect", 2};
        static constexpr SeedSource MobSelect{"MobSelect", 3};
        static constexpr SeedSource AbilitySelect{"AbilitySelect", 4};
        static constexpr SeedSource NPCSelect{"NPCSelect", 5};
        static constexpr SeedSource NPCRandomReward{"NPCRandomReward", 6};
        static constexpr SeedSource NPCRewardChoice{"NPCRewardChoice", 7};
        static constexpr SeedSource PreRolledLoot{"PreRolledLoot", 8};
        static constexpr SeedSource EncounterSelect{"EncounterSelect", 9};
        static constexpr SeedSource RoomRandomItems{"RoomRandomItems", 10};
        static constexpr SeedSource DialogueSelect{"DialogueSelect", 11};
        static constexpr SeedSource UnitPromotion{"UnitPromotion", 12};
        static constexpr SeedSource MobReplacement{"MobReplacement", 13};
    };

    uint8_t CustomState() const { return m_CustomState; }
    /// Draws with custom state 0 until `RecoverCustom`.
    void ClearCustom();
    void RecoverCustom() { m_CustomState = m_PrevCustomState; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
};
