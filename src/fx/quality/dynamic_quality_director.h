#pragma once

#include "core/services/director.h"
#include "core/time/updatable.h"
#include "fx/quality/quality_setting_data.h"

/// Turns a tier's frame-rate cap into a rate that divides the display's, and follows changes of the display.
class DynamicQualityDirector : public IDirector, public IUpdatable {
public:
    static int NativeRefreshRate();

    void SetTargetFrameRateSetting(QualitySettingData::FrameRateCap frameRateCap);
    void ApplyVSync(QualitySettingData::FrameRateCap frameRateCap);

    void OnCreate() override;
    double DeltaTime() const override { return 1; }
    void OnUpdate(double deltaTime) override;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

private:
    static constexpr int NeverApplied = -1;

    QualitySettingData::FrameRateCap m_FrameRateCap = QualitySettingData::FrameRateCap::Capped30;
    int m_ActiveRefreshRate = NeverApplied;
};
