/*
 * Shows the wave readout on a canvas and checks its count, its timer and its swelling. The first
 * test drives it through the real wave controller, the second by routing WaveComplete messages
 * directly, without a room.
 */
#include "rooms/encounters/wave_readout.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "rooms/encounters/wave_controller.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/ui.h"

namespace {

class WaveReadoutTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        m_Readout = test::InstantiateStarter("WaveReadout", test::CreateCanvas())->GetComponent<WaveReadout>();
        m_Readout->SetActive(true);
        Settle();
    }
    std::string Shown(std::string_view part) const {
        // A part that is not shown yields a marker text, so a test can compare hidden and visible
        // parts alike.
        const auto object = FindShown(m_Readout, part);
        return object ? object->GetComponent<engine::Text>()->GetText() : "(hidden)";
    }

    Ref<WaveReadout> m_Readout;
    // Created with the fixture, hence before SetUp instantiates the readout.
    Ref<Rooms::WaveController> m_Waves = Director::GetOrCreate<Rooms::WaveController>();
};

TEST_F(WaveReadoutTest, CountsTheWavesAndShowsTheTimeLeftUntilTheLastHasStarted) {
    m_Waves->OnRoomSetup(20, 2, 0);
    m_Waves->OnRoomActive();
    Step();
    EXPECT_EQ(Shown("Count"), "1/2");
    EXPECT_EQ(Shown("Timer"), "20s");
    Screenshot("wave_readout");
    // 20.6 s passes the 20 s wave time, so the second and last wave has started.
    StepFor(20.6f);
    EXPECT_EQ(Shown("Count"), "2/2") << "no enemy lives, so the second wave follows";
    EXPECT_EQ(Shown("Timer"), "(hidden)") << "no wave is left to wait for";
}

TEST_F(WaveReadoutTest, SwellsAsEachWaveAfterTheFirstComesIn) {
    const auto scaleAfter = [&](int wave) {
        BattleMessage::Route(BattleMessage::Type::WaveComplete,
                             BattleMessage::WaveCompleteData{.WaveCount = wave, .TotalWaves = 3});
        StepFor(0.1f);
        // Read 0.1 s after the message, while the swell still runs; settling afterwards lets the
        // next wave start from scale 1.
        const float scale = m_Readout->GetTransform()->LocalScale().x;
        Settle();
        return scale;
    };
    EXPECT_FLOAT_EQ(scaleAfter(1), 1);
    EXPECT_GT(scaleAfter(2), 1.05f);
    EXPECT_GT(scaleAfter(3), 1.05f);
    EXPECT_FLOAT_EQ(m_Readout->GetTransform()->LocalScale().x, 1) << "and settles back";
}

} // namespace
