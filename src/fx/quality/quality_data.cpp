/*
 * Finds the quality tier for a device in a table grouped by GPU name, where the beginning of the
 * model's name can narrow a row down.
 */
#include "fx/quality/quality_data.h"

#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "fx/quality/quality_setting_data.h"

QUOR_REGISTER(QualityData) {
    QUOR_FIELDS(m_GPUName, m_ModelName);
    QUOR_FIELD(m_Quality).Mark(Data::Validate::String::ForeignKey<QualitySettingDB>());
}

QUOR_REGISTER(QualityDB) {
    type.Mark(DatabaseSourceAttribute{"QualityData.xlsx"});
    // The device's graphics chip and model pick its row.
    type.Mark(EveryRowReachedAttribute{});
}

Ref<QualitySettingData> QualityData::Quality() const {
    return QualitySettingDB::GetOrDefault(m_Quality);
}

bool QualityDB::TryGet(std::string_view gpu, std::string_view model, Ref<QualityData>& qualityData) const {
    qualityData = nullptr;
    const auto* rows = static_cast<const QualityCollection*>(FindCollection(gpu));
    if (!rows) return false;
    // An empty model name matches every device but does not end the search. With rows "", "AB" and
    // "", model "AB12" takes the second and stops, while "XY1" ends up with the third.
    for (const Ref<QualityData>& row : *rows) {
        if (!model.starts_with(row->ModelName())) continue;
        qualityData = row;
        if (!row->ModelName().empty()) break;
    }
    return !qualityData.IsEmpty();
}

void QualityDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<QualitySettingDB>());
}
