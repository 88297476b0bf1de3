/*
 * Registers the rows of units with reflection and finds a row by id across two tables.
 * `UnitDB::Get` relies on `TryGet`, which asks `MobDB` before `ToonDB`.
 */
#include "combat/units/unit_data.h"

#include "combat/enemies/mob_data.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(UnitData) {
    const auto templateName = Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed);
    type.Abstract();
    QUOR_FIELD(m_UnitPrefab).Mark(templateName);
    QUOR_FIELD(m_ModelPrefab).Mark(templateName);
    QUOR_FIELDS(m_ModelViewerPrefab, m_Properties);
    // The eight import methods all OR into `m_Properties`, so the order of the columns does not
    // matter and a repeated property has no further effect.
    QUOR_METHOD(ImportProperty1);
    QUOR_METHOD(ImportProperty2);
    QUOR_METHOD(ImportProperty3);
    QUOR_METHOD(ImportProperty4);
    QUOR_METHOD(ImportProperty5);
    QUOR_METHOD(ImportProperty6);
    QUOR_METHOD(ImportProperty7);
    QUOR_METHOD(ImportProperty8);
}

QUOR_REGISTER(ToonData) {}
QUOR_REGISTER(ToonDB) {}

namespace UnitDB {

Ref<UnitData> Get(std::string_view id) {
    Ref<UnitData> data;
    TryGet(id, data);
    return data;
}

bool TryGet(std::string_view id, Ref<UnitData>& data) {
    Ref<MobData> mob;
    // An id present in both tables gives the mob.
    if (MobDB::TryGet(id, mob)) {
        data = mob;
        return true;
    }
    Ref<ToonData> toon;
    const bool found = ToonDB::TryGet(id, toon);
    // The output is assigned on a miss too, so a caller's earlier value is not kept.
    data = toon;
    return found;
}

} // namespace UnitDB
