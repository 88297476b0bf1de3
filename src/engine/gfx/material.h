#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/color.h"
#include "engine/base/containers.h"
#include "engine/base/math.h"
#include "engine/scene/asset.h"

namespace engine {

class Texture;

/// Named values for a shader.
struct PropertyBlock {
    OrderedMap<std::string, float> Floats;
    OrderedMap<std::string, Color> Colors;
    OrderedMap<std::string, Vector4> Vectors;
    OrderedMap<std::string, Ref<Texture>> Textures;

    bool Has(std::string_view name) const;
    void Clear();
};

enum class BlendMode { Opaque, Alpha, Additive };

/// How a surface is drawn. Any property may be stored; those named here are the ones that drawing reads, from the
/// renderer's block first, then from the material, then from the global ones.
class Material : public Asset {
    QUOR_TYPE(Material);

public:
    static constexpr std::string_view UnlitShader = "Unlit";
    static constexpr std::string_view LitShader = "VertexLit";

    static constexpr std::string_view ColorProperty = "_Color";
    static constexpr std::string_view MainTextureProperty = "_MainTex";
    /// Scale in x and y, offset in z and w.
    static constexpr std::string_view TilingProperty = "_MainTex_ST";
    /// From 0, full colour, to 1, grey.
    static constexpr std::string_view DesaturateProperty = "_Desaturate";
    /// In x and y, the step in texture coordinates between the taps of a blur along one axis; zero draws unblurred.
    static constexpr std::string_view BlurStepProperty = "_BlurStep";
    /// Added to the colour.
    static constexpr std::string_view EmissionProperty = "_EmissionColor";
    /// Added to the colour as well: the glow that worn equipment takes from its wearer's animations.
    static constexpr std::string_view EmissionMapProperty = "_EmissionMapColor";
    /// The flash of a hit, under the lit shader: a colour where the surface faces the camera, one at its outline,
    /// and how much of the two is added. Black and 0 show nothing.
    static constexpr std::string_view HitInnerProperty = "_HitInner";
    static constexpr std::string_view HitOuterProperty = "_HitOutter";
    static constexpr std::string_view HitFadeProperty = "_HitFade";

    /// Unlit and grey. The three properties after it count only under this shader, and are neutral at 1 and white.
    static constexpr std::string_view GreyscaleShader = "UI/Greyscale";
    static constexpr std::string_view GreyscaleAmountProperty = "_GreyscaleAmount";
    static constexpr std::string_view BrightnessProperty = "_Brightness";
    static constexpr std::string_view GreyscaleTintProperty = "_Tint";

    /// A material that sets this to 1 is a sheet of cells, one a sub-mesh of its renderer's mesh: the renderer shows
    /// only the cell that `IndexProperty` numbers (from its overrides, else from the material), drawn with this
    /// material, and nothing for a number that the mesh lacks. Cell 0 may be left empty, for "none".
    static constexpr std::string_view IndexedSheetProperty = "_IndexedSheet";
    static constexpr std::string_view IndexProperty = "_Index";

    static constexpr int OpaqueQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    /// Unlit and alpha-blended: what a UI graphic without a material of its own is drawn with.
    static const Ref<Material>& Default();
    /// The values for materials that do not set them.
    static PropertyBlock& Globals();

    /// A material of its own with the same values.
    Ref<Material> Copy() const;

    bool HasProperty(std::string_view name) const { return Properties.Has(name); }
    /// A property that is not set reads as zero, or white for a colour.
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name = ColorProperty) const;
    Vector4 GetVector(std::string_view name) const;
    Ref<Texture> GetTexture(std::string_view name = MainTextureProperty) const;
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    void SetColor(Color value) { SetColor(ColorProperty, value); }
    void SetVector(std::string_view name, Vector4 value);
    void SetTexture(std::string_view name, Ref<Texture> value);

    /// Lower queues are drawn first. Unless one is set, it follows from the blend mode.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { m_RenderQueue = queue; }

    std::string Shader{UnlitShader};
    BlendMode Blend = BlendMode::Alpha;
    PropertyBlock Properties;

private:
    std::optional<int> m_RenderQueue;
};

} // namespace engine
