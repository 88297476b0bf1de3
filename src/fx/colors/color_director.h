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
    bool TryGetValue(std::string_view key, Ref<SOColorValue>& value) const;
    bool TryGetColor(std::string_view key, Color& color) const;
    bool TryGetMaterial(std::string_view key, Ref<engine::Material>& material) const;
    bool TryApplyTo(std::string_view key, const Ref<engine::Text>& text) const;
    bool TryApplyTo(std::string_view key, const Ref<engine::Graphic>& graphic) const;

    void OnCreate() override;

private:
    OrderedMap<std::string, Ref<SOColorValue>> m_Colors;
};
