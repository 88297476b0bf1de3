/*
 * Plays stat bursts and a counting stat readout on small objects built from text, and checks what
 * they show. For a burst, Sets makes a base and a raised stat set from one table row, and the
 * burst turns each rise it may show into a kicker placed at an anchor. Labels and Played then read
 * the kickers back. The readout test steps time by hand, so that a count can be looked at half way
 * and at its end.
 */
#include <gmock/gmock.h>

#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "meta/gear/gear_data.h"
#include "meta/progression/stat_upgrade_burst.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/tables.h"
#include "support/ui.h"

namespace {

using Source = AppliedStatMod::ModSource;
using testing::ElementsAre;
using testing::IsEmpty;

/// A panel with a kicker template, general anchors A to C and a specific set for Dodge and CritChance that share one
/// anchor, S.
constexpr const char* BURST = R"({
  rect: { size: [900, 200] },
  StatUpgradeBurst: {
    KickerTemplate: "Kicker", KickerPositions: ["A", "B", "C"],
    SpecificKickerPositions: [{ StatType: "Dodge", Positions: ["S"] }, { StatType: "CritChance", Positions: ["S"] }],
  },
  /A: { rect: { size: 10, pos: [-300, 0] } },
  /B: { rect: { size: 10, pos: [0, 50] } },
  /C: { rect: { size: 10, pos: [300, 0] } },
  /S: { rect: { size: 10, pos: [0, -80] } },
  /Kicker: {
    active: false, rect: { size: [300, 70] },
    StatKickerItem: { StatTypeText: "Name", AmountText: "Amount", KickerRizev: [{ DererevWait: {} }] },
    /Name: { rect: { size: [180, 70] }, Text: {} },
    /Amount: { rect: { size: [110, 70] }, Text: {} },
  },
})";

class StatBurstTest : public EngineTest {
protected:
    // The first row fills four of its six stat slots and leaves the rest empty, which Sets has to
    // allow for.
    StatBurstTest() {
        // One row for each case: the display type decides whether a stat may get a kicker at all.
        test::LoadStarterTables({{"GearStatData",
                                  "ID,StatType1,StatValue1,DisplayType1,StatType2,StatValue2,DisplayType2,"
                                  "StatType3,StatValue3,DisplayType3,StatType4,StatValue4,DisplayType4,"
                                  "StatType5,StatValue5,DisplayType5,StatType6,StatValue6,DisplayType6\n"
                                  "Shown,HP,100,Int,Damage,10,Float,AttackSpeed,1,Percent,MoveSpeed,5,Int,,,,,,\n"
                                  "Kinds,HP,100,Hidden,Damage,10,LocString,AttackSpeed,1,Int,MoveSpeed,5,Float,"
                                  "Dodge,0,Percent,CritChance,0,Percent"}});
        m_Burst = test::BuildObject(BURST, test::CreateCanvas())->GetComponent<StatUpgradeBurst>();
    }

    /// The row's base set with these additions on top.
    static std::pair<Ref<AppliedStats>, Ref<AppliedStats>> Sets(const GearStatData& row,
                                                                const std::map<std::string, float>& added) {
        const Ref<AppliedStats> base = row.Apply();
        // Raised on a copy, so the base keeps the row's values and the difference between the two
        // sets is exactly what was added: HP 100 against 102.7 for an addition of 2.7.
        const Ref<AppliedStats> upgrade = base->Copy();
        for (const StatData::StatPair& pair : row.Stats()) {
            // An empty slot has no stat type and is treated as not found. A name in the map that
            // the row does not have is passed over silently, so a misspelt stat shows up as a
            // missing kicker.
            const auto found = pair.StatType ? added.find(pair.StatType->Name()) : added.end();
            if (found != added.end())
                upgrade->ModifyStat(*pair.StatType, AppliedStatMod::ModType::Add, found->second, Source::Gear);
        }
        return {base, upgrade};
    }

    /// "name amount" of each kicker, in creation order.
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const Ref<StatKickerItem>& kicker : m_Burst->Kickers()) {
            const auto texts = kicker->GetSceneObject()->GetComponentsInChildren<engine::Text>();
            // The two texts come in the template's order, name before amount. With names off the
            // first is empty, so HP gives "HP " + "" + "+2".
            labels.push_back(Concat(kicker->Stat()->Name(), " ", texts[0]->GetText(), texts[1]->GetText()));
        }
        return labels;
    }

    static bool Played(const StatKickerItem& kicker) {
        std::vector<Ref<RizevController>> controllers;
        // The cast is needed because AddControllers is not const. The template has one controller,
        // and at() throws if there is none, where an index would read past the end.
        const_cast<StatKickerItem&>(kicker).AddControllers(controllers);
        return controllers.at(0)->IsPlaying();
    }

    Ref<StatUpgradeBurst> m_Burst;
};

TEST_F(StatBurstTest, EachShownStatThatRoseGetsAKickerOfItsWholeOrSmallGain) {
    const Ref<GearStatData> shown = GearStatDB::Get("Shown");
    const Ref<GearStatData> kinds = GearStatDB::Get("Kinds");
    const struct {
        const char* Case;
        Ref<GearStatData> Row;
        std::map<std::string, float> Added;
        bool ShowNames;
        std::vector<std::string> Labels;
    } cases[] = {
        // A gain of 1 or more is cut to a whole number, a smaller one kept; a fall or no change shows nothing.
        {"gains", shown, {{"HP", 2.7f}, {"Damage", 0.25f}, {"AttackSpeed", -0.5f}}, false, {"HP +2", "Damage +0.25"}},
        // Hidden and LocString stats never get one, whatever they gain.
        {"kinds",
         kinds,
         {{"HP", 50}, {"Damage", 50}, {"AttackSpeed", 1}, {"MoveSpeed", 0.5f}},
         false,
         {"AttackSpeed +1", "MoveSpeed +0.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const auto [base, upgrade] = Sets(*c.Row, c.Added);
        // The same burst plays case after case without a clean-up, so each play has to drop the
        // kickers of the last. Otherwise the second case's labels would begin with "HP +2". That
        // label also shows that 2.7 is cut and not rounded, which would give +3.
        m_Burst->PlayStatUpgradeBurst(base, upgrade, *c.Row, c.ShowNames);
        EXPECT_THAT(Labels(), testing::ElementsAreArray(c.Labels));
    }
    // With names, the name text is the stat's kicker name.
    const auto [base, upgrade] = Sets(*shown, {{"MoveSpeed", 12}});
    // MoveSpeed is the only stat raised, so there is a single kicker and its name text can be
    // compared directly.
    m_Burst->PlayStatUpgradeBurst(base, upgrade, *shown, true);
    ASSERT_EQ(m_Burst->Kickers().size(), 1u);
    const Ref<StatKickerItem>& kicker = m_Burst->Kickers()[0];
    EXPECT_EQ(kicker->GetSceneObject()->GetComponentsInChildren<engine::Text>()[0]->GetText(),
              kicker->Stat()->LocalizedKickerName());
    // Without an upgrade set every stat counts as 0 there, so a positive base gets nothing.
    m_Burst->PlayStatUpgradeBurst(shown->Apply(), nullptr, *shown, false);
    // HP, for one, goes from 100 to 0, which counts as a fall.
    EXPECT_THAT(Labels(), IsEmpty());
    m_Burst->CleanUp();
    // The step after the clean-up gives the scene a frame in which to let the removed kickers go
    // before they are counted.
    Step();
    // The template is inactive and is counted as well, so a cleaned burst has one item and not
    // none.
    EXPECT_EQ(m_Burst->GetSceneObject()->GetComponentsInChildren<StatKickerItem>(true).size(), 1u)
        << "only the template is left";
}

TEST_F(StatBurstTest, KickersTakeFreeAnchorsOnceAndShareTheirStatsOwn) {
    const Ref<GearStatData> kinds = GearStatDB::Get("Kinds");
    // Anchors are found by name at each call and compared by position, the same measure that is
    // read from the kickers.
    const auto anchor = [&](std::string_view name) { return m_Burst->GetTransform()->Find(name)->Position(); };
    // Four stats without a set of their own for three anchors; Dodge and CritChance share S.
    const auto [base, upgrade] =
        Sets(*kinds, {{"AttackSpeed", 1}, {"MoveSpeed", 1}, {"Dodge", 0.1f}, {"CritChance", 0.2f}});
    m_Burst->PlayStatUpgradeBurst(base, upgrade, *kinds, false);
    ASSERT_EQ(m_Burst->Kickers().size(), 4u);
    const Vector3 shared = anchor("S");
    for (const Ref<StatKickerItem>& kicker : m_Burst->Kickers()) {
        SCOPED_TRACE(kicker->Stat()->Name());
        const bool specific = kicker->Stat()->Name() == "Dodge" || kicker->Stat()->Name() == "CritChance";
        // Both stats stand on S, so an anchor from a stat's own set is not used up by the first
        // kicker that takes it. The other two kickers need only two of the three general anchors,
        // which is why all four are played.
        if (specific) EXPECT_EQ(kicker->GetTransform()->Position(), shared);
        EXPECT_TRUE(Played(*kicker));
    }

    // With three general anchors, the fourth kicker without a set stays where it was made and is not played.
    const auto [allBase, allUpgrade] =
        Sets(*GearStatDB::Get("Shown"), {{"HP", 1}, {"Damage", 1}, {"AttackSpeed", 1}, {"MoveSpeed", 1}});
    m_Burst->PlayStatUpgradeBurst(allBase, allUpgrade, *GearStatDB::Get("Shown"), false);
    ASSERT_EQ(m_Burst->Kickers().size(), 4u);
    // A set keeps equal positions once, so three entries from three placed kickers mean that no
    // two share an anchor.
    std::set<std::pair<float, float>> used;
    int unplaced = 0;
    for (const Ref<StatKickerItem>& kicker : m_Burst->Kickers()) {
        if (!Played(*kicker)) {
            ++unplaced;
            // An unplaced kicker sits at the burst's own position. None of the anchors lies there,
            // so it cannot be mistaken for a placed one.
            EXPECT_EQ(kicker->GetTransform()->Position(), m_Burst->GetTransform()->Position());
            continue;
        }
        const Vector3 at = kicker->GetTransform()->Position();
        // Which kicker gets which anchor is left open; the test asks only that each place is one
        // of the three.
        EXPECT_TRUE(at == anchor("A") || at == anchor("B") || at == anchor("C"));
        used.emplace(at.x, at.y);
    }
    EXPECT_EQ(unplaced, 1);
    EXPECT_EQ(used.size(), 3u) << "each general anchor serves one kicker";
}

TEST_F(StatBurstTest, AReadoutCountsToTheNewValueAndShowsItWhenItStops) {
    // The rise and the fall each have an animation of one second, so one pair of half-second waits
    // serves both directions.
    const Ref<StatReadoutWidget> readout = test::BuildObject(R"({
          StatReadoutWidget: {
            StatValue: { Stat: "HP" }, Text: ".",
            IncreaseStat: [{ DererevIncrementNumber: { Duration: 1 } }],
            DecreaseStat: [{ DererevIncrementNumber: { Duration: 1 } }],
          },
          Text: {},
        })",
                                                             test::CreateCanvas())
                                               ->GetComponent<StatReadoutWidget>();
    const auto text = [&] { return readout->GetSceneObject()->GetComponent<engine::Text>()->GetText(); };
    const auto withHP = [](float hp) {
        const Ref<AppliedStats> stats = AppliedStats::CreateEmpty();
        stats->Add("HP", TunableValueRT(TunableValue(hp)));
        return stats;
    };
    // Thirty steps of 1/60 second make half a second, half the length of a count.
    const auto half = [] { Step(30, 1.0f / 60); };

    readout->UpdateReadout(withHP(10));
    EXPECT_EQ(text(), "10") << "the first readout shows its value at once";
    readout->UpdateReadout(withHP(10.0000001f));
    half();
    EXPECT_EQ(text(), "10");

    // The cases build on each other, each counting from the value before it: 10 to 12 passes 11,
    // 12 to 8 passes 10, and 8 to 14.4 is at 11.2 half way, shown as 11. Changing their order
    // changes the half-way texts.
    const struct {
        float To;
        const char* HalfWay;
        const char* End;
    } cases[] = {{12, "11", "12"}, {8, "10", "8"}, {14.4f, "11", "14"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.To);
        readout->UpdateReadout(withHP(c.To));
        half();
        EXPECT_EQ(text(), c.HalfWay) << "counting towards the new value";
        half();
        // Sixty steps of 1/60 can add up to slightly less than a second in floating point, so one
        // more step makes sure that the count has ended.
        Step();
        EXPECT_EQ(text(), c.End);
        // The text shows a whole number, but the value behind it stays exact: 14.4 where the text
        // says 14.
        EXPECT_FLOAT_EQ(readout->Value(), c.To);
    }
    // Hiding the widget stops a count and shows the value.
    readout->UpdateReadout(withHP(20));
    half();
    // Half way from 14.4 to 20 the count is at about 17, so a text of "20" straight after this
    // line can only come from the hiding.
    readout->GetSceneObject()->SetActive(false);
    EXPECT_EQ(text(), "20");
}

} // namespace
