/*
 * Checks the text keys and marked strings in built objects, in stages. Check records key uses at
 * once, but queues objects for their marks until CheckMarks is called; objects that come later get
 * both checks directly. CheckKeys then compares the recorded uses with the known keys, so it
 * belongs after the objects have been checked. CheckAll spreads over scene objects, and
 * CheckFields does the work on the fields of one object.
 */
#include "apps/content/pack/name_checks.h"

#include <fmt/format.h>

#include "apps/content/pack/diagnostics.h"
#include "apps/content/pack/held_values.h"
#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "data/tables/db_base.h"
#include "data/tables/db_master.h"
#include "data/tables/raw_data.h"
#include "engine/reflect/value.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/text/localized_text.h"

namespace packer {

namespace {

using Data::Validate::String::StringAttribute;

/// The key of the texts that a value holds, or null when it holds none.
const std::string* KeyOf(const HeldValue& held) {
    // A LocString with an empty key yields null, and CheckFields then passes over it because it is
    // not a plain string.
    if (const auto* text = held.Value.TryAs<LocString>()) return text->Key().empty() ? nullptr : &text->Key();
    const auto* text = held.Value.TryAs<std::string>();
    if (!text) return nullptr;
    const bool isTerm = held.Field.DeclaringType() == TypeOf<engine::LocalizedText>() && held.Field.Name() == "m_Term";
    // A plain string is a key only if it is the term of a LocalizedText or its field is marked as
    // one. For other strings null sends CheckFields on to the marks.
    return isTerm || held.Field.HasMark<LocUtil::LocKeyAttribute>() ? text : nullptr;
}

// Picks the checks that depend on table rows, which CheckFields skips while the rows are not
// known.
bool NamesRows(const StringAttribute& check) {
    return dynamic_cast<const Data::Validate::String::ForeignKeyAttribute*>(&check) ||
           dynamic_cast<const Data::Validate::String::ExistsInCatalogAttribute*>(&check);
}

} // namespace

void NameChecks::Check(const Ref<Object>& object, std::string_view file, std::string_view name) {
    // Tables are checked through their stored rows and for keys only; they are not queued for
    // marks.
    if (Is<DBSO>(object.Get()) || Is<DBMasterSO>(object.Get())) return CheckStoredRows(*object, file);
    if (!m_CheckMarks) m_Unchecked.push_back({object, std::string(file), std::string(name)});
    CheckAll(*object, file, std::string(name), m_CheckMarks ? What::Both : What::Keys);
}

void NameChecks::CheckStoredRows(const Object& table, std::string_view file) {
    const engine::Field* stored = table.GetType().FindField("m_RawData");
    // A table without that field, or with no raw data in it, is passed over without an error.
    const auto rows = stored ? Cast<RawTableData>(stored->Of(engine::Value::Of(table)).GetTarget()) : nullptr;
    if (!rows) return;
    const auto* built = dynamic_cast<const DBBase*>(&table);
    const std::string sheet = built ? built->SheetName() : table.TypeName();
    for (const Ref<IDataDictItem>& row : rows->Rows()) {
        // Rows are located by sheet and ID, as in "Items [12]".
        if (row) CheckFields(*row, file, fmt::format("{} [{}]", sheet, row->ID()), What::Keys);
    }
}

void NameChecks::CheckMarks(bool rowsKnown) {
    // Set before the queue is worked off, so that later calls to Check no longer add to it.
    m_CheckMarks = true;
    m_RowsKnown = rowsKnown;
    for (const Unchecked& object : std::exchange(m_Unchecked, {})) {
        // Only marks are checked now, because Check recorded the keys when it queued the object;
        // doing both would record them twice.
        if (object.Object) CheckAll(*object.Object, object.File, object.Name, What::Marks);
    }
}

void NameChecks::CheckKeys(const KeySets& keys) {
    for (const KeyUse& use : m_Keys) {
        const bool builtIn = use.File.starts_with("builtin/");
        // Files under "builtin/" may use only built-in keys, so a key found only among the others
        // is an error there.
        if ((builtIn ? keys.BuiltIn : keys.All).contains(use.Key)) continue;
        m_Diagnostics.Error(use.File, fmt::format("{}: \"{}\": there is no {}text of that key", use.Where, use.Key,
                                                  builtIn ? "built-in " : ""));
    }
    // Clears the uses, so another call reports only on those recorded since.
    m_Keys.clear();
}

void NameChecks::CheckAll(const Object& object, std::string_view file, const std::string& where, What what) {
    const auto* sceneObject = dynamic_cast<const engine::SceneObject*>(&object);
    if (!sceneObject) return CheckFields(object, file, where, what);
    // The fields of the scene object itself are not walked, only those of its components.
    for (const Ref<engine::Component>& component : sceneObject->Components()) {
        if (component) CheckFields(*component, file, where, what);
    }
    for (const Ref<engine::Transform>& child : sceneObject->GetTransform()->Children()) {
        const Ref<engine::SceneObject>& childObject = child->GetSceneObject();
        // Children extend the location by name, so a fault two levels down reads
        // "root/child/grandchild".
        CheckAll(*childObject, file, where + "/" + childObject->Name(), what);
    }
}

void NameChecks::CheckFields(const Object& object, std::string_view file, std::string_view where, What what) {
    const bool keys = what != What::Marks;
    const bool marks = what != What::Keys;
    ForEachHeldValue(object, [&](const HeldValue& held) {
        if (const std::string* key = KeyOf(held)) {
            if (keys) m_Keys.push_back({std::string(file), fmt::format("{}: {}", where, held.Path), *key});
            // Returns even when keys are not being recorded, so a key is never tested against
            // string marks.
            return;
        }
        if (!marks || !held.Value.TryAs<std::string>()) return;
        // Each mark is tried, so one text can give several errors; an empty result means that the
        // check passed.
        for (const StringAttribute* check : held.Field.FindMarks<StringAttribute>()) {
            if (!m_RowsKnown && NamesRows(*check)) continue;
            const std::string error = check->OnValidateData(held.Value);
            if (error.empty()) continue;
            m_Diagnostics.Error(
                file, fmt::format("{}: {}: \"{}\": {}", where, held.Path, held.Value.As<std::string>(), error));
        }
    });
}

} // namespace packer
