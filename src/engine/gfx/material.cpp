/*
 * Reads and writes the named shader values of a material, kept in one ordered map for each type of
 * value. The getters share one lookup with a fallback and look only in the material's own block,
 * so a value set only in the global block is not seen through them. The setters add a name or
 * overwrite its value.
 */
#include "engine/gfx/material.h"

#include "engine/gfx/texture.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

// `T` is deduced from the map alone, which lets callers pass `{}` as the fallback.
template <class T>
T ValueOr(const OrderedMap<std::string, T>& values, std::string_view name, T fallback) {
    const T* value = FindValue(values, name);
    return value ? *value : fallback;
}

} // namespace

bool PropertyBlock::Has(std::string_view name) const {
    return Floats.contains(name) || Colors.contains(name) || Vectors.contains(name) || Textures.contains(name);
}

void PropertyBlock::Clear() {
    *this = {};
}

// One instance is shared by all callers, so changing it changes it for each of them; `Copy` gives
// one to change.
const Ref<Material>& Material::Default() {
    static const Ref<Material> material = New<Material>();
    return material;
}

PropertyBlock& Material::Globals() {
    static PropertyBlock globals;
    return globals;
}

// Textures stay shared, as the block holds references to them. The queue is copied as an optional,
// so an unset one still follows the copy's own `Blend`.
Ref<Material> Material::Copy() const {
    Ref<Material> copy = New<Material>();
    copy->SetName(Name());
    copy->Shader = Shader;
    copy->Blend = Blend;
    copy->Properties = Properties;
    copy->m_RenderQueue = m_RenderQueue;
    return copy;
}

float Material::GetFloat(std::string_view name) const {
    return ValueOr(Properties.Floats, name, 0.0f);
}

Color Material::GetColor(std::string_view name) const {
    return ValueOr(Properties.Colors, name, Color::White);
}

Vector4 Material::GetVector(std::string_view name) const {
    return ValueOr(Properties.Vectors, name, {});
}

Ref<Texture> Material::GetTexture(std::string_view name) const {
    return ValueOr(Properties.Textures, name, {});
}

void Material::SetFloat(std::string_view name, float value) {
    Properties.Floats[std::string(name)] = value;
}

void Material::SetColor(std::string_view name, Color value) {
    Properties.Colors[std::string(name)] = value;
}

void Material::SetVector(std::string_view name, Vector4 value) {
    Properties.Vectors[std::string(name)] = value;
}

void Material::SetTexture(std::string_view name, Ref<Texture> value) {
    Properties.Textures[std::string(name)] = std::move(value);
}

// With no queue set, Opaque gives 2000 and both Alpha and Additive give 3000; a set queue of 2500
// wins over either.
int Material::RenderQueue() const {
    return m_RenderQueue.value_or(Blend == BlendMode::Opaque ? OpaqueQueue : TransparentQueue);
}

} // namespace engine

QUOR_ENUM(engine::BlendMode, Opaque, Alpha, Additive);

QUOR_REGISTER(engine::PropertyBlock) {
    QUOR_FIELDS(Floats, Colors, Vectors, Textures);
}

QUOR_REGISTER(engine::Material) {
    QUOR_FIELDS(Shader, Blend, Properties, m_RenderQueue);
}
