#include "engine/gfx/renderer.h"

#include "engine/gfx/mesh.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

std::vector<Ref<Renderer>> s_Enabled;

} // namespace

const std::vector<Ref<Renderer>>& Renderer::All() {
    return s_Enabled;
}

Ref<Material> Renderer::SharedMaterial() const {
    return m_Materials.empty() ? nullptr : m_Materials.front();
}

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (m_Materials.empty()) m_Materials.emplace_back();
    m_Materials.front() = std::move(material);
}

const std::vector<Ref<Material>>& Renderer::Materials() {
    std::erase(m_OwnMaterials, nullptr);
    for (Ref<Material>& material : m_Materials) {
        if (!material || ContainsItem(m_OwnMaterials, material)) continue;
        material = material->Copy();
        m_OwnMaterials.emplace_back(material);
    }
    return m_Materials;
}

Ref<Material> Renderer::GetMaterial() {
    if (!SharedMaterial()) SetSharedMaterial(Material::Default());
    return Materials().front();
}

void Renderer::OnEnable() {
    s_Enabled.emplace_back(this);
}

void Renderer::OnDisable() {
    RemoveFirst(s_Enabled, this);
}

} // namespace engine

QUOR_REGISTER(engine::Renderer) {
    QUOR_FIELDS(m_Materials, CastShadows);
}

QUOR_REGISTER(engine::MeshRenderer) {
    QUOR_FIELDS(m_Mesh);
}
