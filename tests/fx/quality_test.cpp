/*
 * Covers how a device gets its quality tier and what the tier's settings do to the frame rate and
 * the resolution. The lookup runs on a small table made for the test, while the frame rate and
 * resolution are set through static calls and read back from the application and the screen. The
 * last test takes the whole path through the manager, from an unknown device to an override.
 */
#include "engine/gfx/screen.h"
#include "engine/scene/application.h"
#include "fx/quality/quality_data.h"
#include "fx/quality/quality_manager.h"
#include "support/engine_test.h"
#include "support/tables.h"

using engine::Screen;
using QualityTest = EngineTest;
using Cap = QualitySettingData::FrameRateCap;

TEST_F(QualityTest, AModelRowBeatsTheLastRowOfItsGpu) {
    test::LoadTables({{"QualityData",
                       "ID,GPUName,ModelName,Quality\na,G,,Low\nb,G,SM-9,Ultra\nc,G,SM,High\n"
                       "d,G,,Medium\ne,H,SM,High"}});
    // SM-90 begins with both SM-9 and SM and gets the SM-9 row; SM-1 fits only SM. X fits no
    // model, so G falls back to its last row without one, d and not a. H has no such row, and a
    // small g is another GPU.
    const std::array<const char*, 3> cases[] = {{"G", "SM-90", "Ultra"}, {"G", "SM-1", "High"}, {"G", "X", "Medium"},
                                                {"H", "X", ""},          {"g", "X", ""},        {"", "", ""}};
    for (const auto& [gpu, model, tier] : cases) {
        Ref<QualityData> row;
        EXPECT_EQ(QualityDB::Instance()->TryGet(gpu, model, row) ? row->QualityID() : "", tier) << gpu << model;
    }
}

TEST_F(QualityTest, TheFrameRateFollowsTheCapAndTheDisplay) {
    // The target depends on the display too: a cap of 60 gives 45 at 90 Hz, every second refresh,
    // and a cap of 40 at 90 Hz also gives 45.
    const std::tuple<Cap, int, int> cases[] = {
        {Cap::CappedMax, 60, 300}, {Cap::Capped30, 120, 30}, {Cap::Off, 60, -1},      {Cap::Capped60, 60, 60},
        {Cap::Capped60, 90, 45},   {Cap::Capped60, 144, 30}, {Cap::Capped40, 90, 45}, {Cap::Capped40, 60, 30}};
    for (const auto& [cap, refreshRate, target] : cases) {
        Screen::SetDisplay({.RefreshRate = refreshRate});
        QualityManager::ApplyTargetFrameRate(cap);
        EXPECT_EQ(engine::Application::TargetFrameRate(), target) << refreshRate;
    }
    // The last case left a cap of 40 in force. Nothing applies it again here, so the change of
    // display has to be noticed while frames run: 120 / 3 = 40.
    Screen::SetDisplay({.RefreshRate = 120});
    StepFor(1.1f);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 40);
}

TEST_F(QualityTest, TheResolutionCapKeepsTheAspectRatio) {
    Screen::SetDisplaySize(1440, 2880);
    QualityManager::ApplyScreenResolution(QualitySettingData::Resolution::Low);
    EXPECT_EQ(Screen::Size(), Vector2(720, 1440));
}

TEST_F(QualityTest, AnUnknownDeviceKeepsItsResolutionAndTheOverrideWins) {
    test::LoadStarterTables();
    EXPECT_THROW(QualityManager::UpdateQualitySettingsData(), engine::InvalidOperationException);
    Director::Create<QualityManager>();
    EXPECT_EQ(QualityManager::GetAnalyticsProperty(), "na");

    QualityManager::UpdateQualitySettingsData();
    EXPECT_EQ(QualityManager::GetAnalyticsProperty(), "other");
    EXPECT_EQ(Screen::Size(), Vector2(1080, 1920));

    QualityCacheUtil::SetCheatQuality(*QualitySettingData::High());
    QualityManager::UpdateQualitySettingsData();
    std::string cached;
    EXPECT_TRUE(QualityCacheUtil::TryGetCachedQuality(cached));
    EXPECT_EQ(cached, "High");
    EXPECT_EQ(QualityManager::GetEnvironmentQuality(), QualitySettingData::EnvironmentFX::On);
}
