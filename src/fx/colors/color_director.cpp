/*
 * Looks colours up by asset name in a map filled from the palette bundle. The other lookups go
 * through `TryGetValue`, which reloads the map when its assets have been destroyed, and they write
 * a fallback to their output when the key is unknown.
 */
#include "fx/colors/color_director.h"

#include "content/bundles/content_abm.h"
#include "core/services/director_marks.h"
#include "engine/gfx/material.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(ColorDirector) {
    type.Mark(LoginGameStateDirectorPersist{});
}

void ColorDirector::OnCreate() {
    Load();
}

void ColorDirector::Load() {
    // A reload must start from an empty map, or the old names would count as duplicates.
    m_Colors.clear();
    for (const auto& value : ContentABM::Instance()->LoadAllAssets<SOColorValue>(ColorAssetBundleName)) {
        // Null assets are skipped. Two assets of one name are an error, since a key could then
        // mean either.
        if (value && !m_Colors.emplace(value->Name(), value).second) {
            throw engine::ArgumentException("Duplicate colour name: " + value->Name());
        }
    }
}

// Only the first entry is tested, as the values of a bundle go together. An empty map is not
// loaded again here.
bool ColorDirector::TryGetValue(std::string_view key, Ref<SOColorValue>& value) {
    // A hotfix destroys the values with their bundle.
    if (!m_Colors.empty() && !m_Colors.front().second) Load();
    const Ref<SOColorValue>* found = FindValue(m_Colors, key);
    // The output is overwritten even on a miss, so a caller's earlier value does not survive.
    value = found ? *found : nullptr;
    return found != nullptr;
}

bool ColorDirector::TryGetColor(std::string_view key, Color& color) {
    Ref<SOColorValue> value;
    const bool found = TryGetValue(key, value);
    color = found ? value->GetColor() : Color::White;
    return found;
}

bool ColorDirector::TryGetMaterial(std::string_view key, Ref<engine::Material>& material) {
    Ref<SOColorValue> value;
    const bool found = TryGetValue(key, value);
    material = found ? value->GetMaterial() : nullptr;
    return found;
}

bool ColorDirector::TryApplyTo(std::string_view key, const Ref<engine::Text>& text) {
    Ref<SOColorValue> value;
    if (!TryGetValue(key, value)) return false;
    value->ApplyTo(text);
    return true;
}

bool ColorDirector::TryApplyTo(std::string_view key, const Ref<engine::Graphic>& graphic) {
    Ref<SOColorValue> value;
    // On a miss the graphic keeps the look it had.
    if (!TryGetValue(key, value)) return false;
    value->ApplyTo(graphic);
    return true;
}
