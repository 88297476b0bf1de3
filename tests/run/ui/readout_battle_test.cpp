/*
 * Pushes a stacking passive twice on a spawned hero and reads what the readout writes into its two
 * text children. The readout, its texts and the number animation are built from inline asset text,
 * while the arena supplies the hero, the stat and the clock. The target process goes into the
 * readout before Initialize, and 0.2 s pass after each push before the count is read.
 */
#include "run/ui/readouts/readout_battle.h"

#include "combat/processes/process_kinds.h"
#include "combat/processes/processor.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "support/combat_arena.h"
#include "support/content.h"

namespace {

class ReadoutBattleStatTest : public test::CombatArenaTest {};

TEST_F(ReadoutBattleStatTest, TheReadoutShowsTheRunningBonusOfItsPassiveInWholePercents) {
    const auto hero = m_Arena.SpawnHero();
    Step();
    const auto bonus = Cast<ModifyStatPassive>(test::BuildAsset(
        R"({ ModifyStatPassive: { Duration: -1, MaxStacks: 5, Stat: "Damage", ModValue: 0.155 } })", "ZoneBonus"));
    const auto object = test::BuildObject(R"({
        ReadoutBattleStat: { DescriptionText: "Name", QuantityText: "Count", SetQuantity: { Mode: "Alpha", AlphaID: "N" } },
        /Name: { Text: {} },
        /Count: { Text: {}, RizevBehaviour: { Controller: { Mode: "Beta", AlphaID: "N",
                                                           Animations: [{ DererevIncrementNumber: { Duration: 0 } }] } } } })");
    const auto readout = object->GetComponent<ReadoutBattleStat>();
    test::SetField(*readout, "m_TargetProcess", bonus);
    readout->Initialize(Cast<SOStatUnit>(m_Arena.Stat("Damage")));
    const auto count = object->GetTransform()->Find("Count")->GetComponent<engine::Text>();
    EXPECT_EQ(count->GetText(), "0");
    EXPECT_EQ(object->GetTransform()->Find("Name")->GetComponent<engine::Text>()->GetText(),
              m_Arena.Stat("Damage")->LocalizedName());

    hero->Processor()->PushProcess(HitContext(*hero), bonus);
    StepFor(0.2f);
    EXPECT_EQ(count->GetText(), "15") << "0.155 shows as 15";
    hero->Processor()->PushProcess(HitContext(*hero), bonus);
    StepFor(0.2f);
    // Two stacks add up to 2 x 0.155 = 0.31, so 31. Cutting each stack to whole percents first
    // would give 15 + 15 = 30.
    EXPECT_EQ(count->GetText(), "31") << "the running bonus of two stacks";
}

} // namespace
