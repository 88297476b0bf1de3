/*
 * Describes one row of drawing settings per tier, and the table that holds the rows. Code gets a
 * tier through the named lookups, which search the table by ID, and reads it through getters that
 * may return a debug value instead of the stored one. The allowed cull settings arrive through
 * five import methods that feed one list. IsCulled turns that list into a set of names on first
 * use, so the import has to be finished by then.
 */
#pragma once

#include <string>
#include <vector>

#include "content/bundles/abm_base.h"
#include "core/util/assets/so_cache_name.h"
#include "data/tables/data_table.h"

class TechnicalPerformanceData;

/// Names a class of effects that a quality tier may allow.
class SOQualityCullSetting : public Core::SOCacheName {};

/// A quality tier: how much the device is asked to draw. The debug options of the group "Quality" override its values.
class QualitySettingData : public DataBin {
    QUOR_TYPE(QualitySettingData);

public:
    enum class Shaders { Low, Normal };
    enum class Shadows { Off, On };
    enum class FrameRateCap { CappedMax, Capped30, Capped40, Capped60, Off };
    enum class Resolution { Low, Normal };
    enum class Post { Off, On, Fancy };
    enum class EnvironmentFX { Off, On };

    static constexpr const char* LowID = "Low";
    static constexpr const char* MediumID = "Medium";
    static constexpr const char* HighID = "High";
    static constexpr const char* UltraID = "Ultra";
    // Aliases, not tiers of their own: the editor gets the Ultra row and an unknown device the Low
    // row, so neither needs a row in the table.
    static constexpr const char* EditorID = UltraID;
    static constexpr const char* UnknownID = LowID;

    /// The tiers that the table must hold.
    static std::vector<std::string> VALIDATE_IDS_EXIST() { return {LowID, MediumID, HighID, UltraID}; }

    static Ref<QualitySettingData> Low() { return Tier(LowID); }
    static Ref<QualitySettingData> Medium() { return Tier(MediumID); }
    static Ref<QualitySettingData> High() { return Tier(HighID); }
    static Ref<QualitySettingData> Ultra() { return Tier(UltraID); }
    static Ref<QualitySettingData> UnknownDevice() { return Tier(UnknownID); }
    static Ref<QualitySettingData> Editor() { return Tier(EditorID); }

    Shaders ShaderQuality() const;
    Shadows ShadowQuality() const;
    FrameRateCap FrameRateCapQuality() const;
    Resolution ResolutionCap() const;
    Post PostQuality() const;
    EnvironmentFX EnvironmentFXQuality() const;
    /// Updates a second.
    float DynamicBonesQuality() const;
    // Unlike the drawing getters above, this returns the stored value with no debug override.
    ABMBase::BackgroundDownloadMode BackgroundDownloadMode() const { return m_BackgroundDownloadMode; }
    Ref<TechnicalPerformanceData> PerformanceData() const;

    /// True unless the tier allows a setting of that name.
    bool IsCulled(const SOQualityCullSetting& so) const;

private:
    static Ref<QualitySettingData> Tier(std::string_view id);

    // The shared end of the five import methods. It skips null, so an empty reference adds no
    // entry.
    void Allow(const Ref<SOQualityCullSetting>& setting);
    void ImportAllow1(const Ref<SOQualityCullSetting>& setting) { Allow(setting); }
    void ImportAllow2(const Ref<SOQualityCullSetting>& setting) { Allow(setting); }
    void ImportAllow3(const Ref<SOQualityCullSetting>& setting) { Allow(setting); }
    void ImportAllow4(const Ref<SOQualityCullSetting>& setting) { Allow(setting); }
    void ImportAllow5(const Ref<SOQualityCullSetting>& setting) { Allow(setting); }

    // These six settings start at the first enumerator of their enum, so one that the import
    // leaves alone stays at Low, Off or CappedMax.
    Shaders m_Shaders = Shaders::Low;
    Shadows m_Shadows = Shadows::Off;
    FrameRateCap m_FrameRateCap = FrameRateCap::CappedMax;
    Resolution m_Resolution = Resolution::Low;
    Post m_Post = Post::Off;
    EnvironmentFX m_EnvironmentFX = EnvironmentFX::Off;
    float m_DynamicBones = 30;
    std::vector<Ref<SOQualityCullSetting>> m_Allowed;
    ABMBase::BackgroundDownloadMode m_BackgroundDownloadMode = ABMBase::BackgroundDownloadMode::Paused;
    // A key into TechnicalPerformanceDB, looked up on each PerformanceData call rather than held
    // as a reference.
    std::string m_TechnicalPerformanceID;
    /// The names in `m_Allowed`, from the first use.
    mutable OrderedSet<std::string> m_AllowSet;
};

class QualitySettingDB : public DataBaseBin<QualitySettingDB, QualitySettingData>, public virtual IDataValidate {
public:
    // Adds the table that m_TechnicalPerformanceID points into, because the check of that foreign
    // key relies on it.
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};
