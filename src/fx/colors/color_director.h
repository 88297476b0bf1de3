#pragma once

#include <string_view>

#include "core/services/director.h"
#include "engine/base/containers.h"
#include "fx/colors/so_color_value.h"

/// The palette by key. Its bundle must be loaded before it is first used, or it stays empty.
class ColorDirector : public IDirector {
public:
    static constexpr const char* ColorAssetBundleName = "colorpalette";

    /// All are false for an unknown key, whose colour is white.
    bool TryGetValue(std::string_view key, Ref<SOColorValue>& value);
    bool TryGetColor(std::string_view key, Color& color);
    bool TryGetMaterial(std::string_view key, Ref<engine::Material>& material);
    bool TryApplyTo(std::string_view key, const Ref<engine::Text>& text);
    bool TryApplyTo(std::string_view key, const Ref<engine::Graphic>& graphic);

    void OnCreate() override;

private:
    void Load();

    OrderedMap<std::string, Ref<SOColorValue>> m_Colors;
};
