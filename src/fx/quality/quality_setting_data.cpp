/*
 * Registers the quality tiers for reflection and data import, and answers what a tier asks for.
 * The drawing getters try a debug option first, so callers see the forced value while it is set
 * and the table's value otherwise. Tiers are looked up by ID in QualitySettingDB, and a tier finds
 * its performance row by ID in a second table. Validation declares that second table as a
 * dependency and checks that the tier IDs used in code exist.
 */
#include "fx/quality/quality_setting_data.h"

#include "analytics/telemetry/technical_performance.h"
#include "core/options/quor_debug_options.h"
#include "data/authoring/import_attributes.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"

QUOR_ENUM(QualitySettingData::Shaders, Low, Normal);
QUOR_ENUM(QualitySettingData::Shadows, Off, On);
QUOR_ENUM(QualitySettingData::FrameRateCap, CappedMax, Capped30, Capped40, Capped60, Off);
QUOR_ENUM(QualitySettingData::Resolution, Low, Normal);
QUOR_ENUM(QualitySettingData::Post, Off, On, Fancy);
QUOR_ENUM(QualitySettingData::EnvironmentFX, Off, On);

QUOR_REGISTER(SOQualityCullSetting) {}

QUOR_REGISTER(QualitySettingData) {
    QUOR_FIELDS(m_Shaders, m_Shadows, m_FrameRateCap, m_Resolution, m_Post, m_EnvironmentFX, m_DynamicBones, m_Allowed,
                m_BackgroundDownloadMode);
    QUOR_FIELD(m_TechnicalPerformanceID).Mark(Data::Validate::String::ForeignKey<TechnicalPerformanceDB>());
    const Data::Import::Reference::AssetAttribute byName;
    // All five append to the one m_Allowed list, so it makes no difference to IsCulled which of
    // them brought a setting in.
    QUOR_METHOD(ImportAllow1).Mark(byName);
    QUOR_METHOD(ImportAllow2).Mark(byName);
    QUOR_METHOD(ImportAllow3).Mark(byName);
    QUOR_METHOD(ImportAllow4).Mark(byName);
    QUOR_METHOD(ImportAllow5).Mark(byName);
}

QUOR_REGISTER(QualitySettingDB) {
    type.Mark(DatabaseSourceAttribute{"QualityData.xlsx"});
}

namespace {

template <class T>
T Overridden(const DebugOption& option, T value) {
    // Read only when IsEnumSet returns true, so it needs no starting value.
    T forced;
    return option.IsEnumSet(forced, true) ? forced : value;
}

} // namespace

Ref<QualitySettingData> QualitySettingData::Tier(std::string_view id) {
    return QualitySettingDB::Get(id);
}

QualitySettingData::Shaders QualitySettingData::ShaderQuality() const {
    return Overridden(QuorDebugOptions::QualityShaders, m_Shaders);
}

QualitySettingData::Shadows QualitySettingData::ShadowQuality() const {
    return Overridden(QuorDebugOptions::QualityShadows, m_Shadows);
}

QualitySettingData::FrameRateCap QualitySettingData::FrameRateCapQuality() const {
    return Overridden(QuorDebugOptions::QualityFrameRateCap, m_FrameRateCap);
}

QualitySettingData::Resolution QualitySettingData::ResolutionCap() const {
    return Overridden(QuorDebugOptions::QualityResolution, m_Resolution);
}

QualitySettingData::Post QualitySettingData::PostQuality() const {
    return Overridden(QuorDebugOptions::QualityPost, m_Post);
}

QualitySettingData::EnvironmentFX QualitySettingData::EnvironmentFXQuality() const {
    return Overridden(QuorDebugOptions::QualityEnvironmentFX, m_EnvironmentFX);
}

float QualitySettingData::DynamicBonesQuality() const {
    int32_t rate = 0;
    // The option holds whole numbers: a forced 15 returns 15.0, whatever m_DynamicBones says.
    return QuorDebugOptions::QualityDynamicBones.IsIntSet(rate) ? static_cast<float>(rate) : m_DynamicBones;
}

Ref<TechnicalPerformanceData> QualitySettingData::PerformanceData() const {
    return TechnicalPerformanceDB::Get(m_TechnicalPerformanceID);
}

bool QualitySettingData::IsCulled(const SOQualityCullSetting& so) const {
    // The set is not rebuilt once it holds names, so every Allow must come before the first call.
    // A tier that allows nothing leaves it empty and culls every setting.
    if (m_AllowSet.empty()) {
        for (const auto& allowed : m_Allowed) {
            if (allowed) m_AllowSet.insert(allowed->Name());
        }
    }
    return !m_AllowSet.contains(so.Name());
}

void QualitySettingData::Allow(const Ref<SOQualityCullSetting>& setting) {
    if (setting) m_Allowed.push_back(setting);
}

void QualitySettingDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<TechnicalPerformanceDB>());
}

std::string QualitySettingDB::OnDataValidate() {
    // The views passed on point into these strings, so the vector must live until the call
    // returns.
    const std::vector<std::string> ids = QualitySettingData::VALIDATE_IDS_EXIST();
    return ValidateIDsExist(std::vector<std::string_view>(ids.begin(), ids.end()));
}
