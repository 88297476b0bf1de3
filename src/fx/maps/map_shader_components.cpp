/*
 * Feeds values to shaders and places map pieces. MapShaderController writes to the engine's global
 * values, so the controller enabled last decides the look everywhere, while the two UI components
 * first give their image its own copy of a material and change only that. PropertyBlockSpider
 * leaves the material shared and sets overrides on the renderer instead. The mesh picker and the
 * decal positioner act once per enabling and do not follow later movement.
 */
#include "fx/maps/map_shader_components.h"

#include <cmath>

#include "engine/assets/resources.h"
#include "engine/base/random.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"

namespace {

// Widens a vector to the four components a shader value holds, with w = 0.
Vector4 Direction(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}

} // namespace

QUOR_REGISTER(MapShaderController) {
    QUOR_FIELDS(m_HorizonColor, m_PaperColor, m_GradientOffset, m_GradientRatio, m_PopUpOffset, m_PopUpTransition,
                m_LightDir, m_NormalTilingU, m_NormalTilingV, m_TiltUVs, m_UVsOffset, m_NormalScale, m_Specular,
                m_SpecColor, m_ShadowColor);
}

void MapShaderController::Apply() const {
    engine::PropertyBlock& globals = engine::Material::Globals();
    globals.Colors.insert_or_assign(std::string(m_IdColor), m_HorizonColor);
    globals.Colors.insert_or_assign(std::string(m_IdPaperColor), m_PaperColor);
    globals.Vectors.insert_or_assign(std::string(m_IdGOffset), m_GradientOffset);
    globals.Vectors.insert_or_assign(std::string(m_IdGRatio), m_GradientRatio);
    globals.Vectors.insert_or_assign(std::string(m_IdPOffset), Direction(m_PopUpOffset));
    globals.Floats.insert_or_assign(std::string(m_IdPTransition), m_PopUpTransition);
    globals.Vectors.insert_or_assign("_MapLightDir", Direction(m_LightDir));
    globals.Floats.insert_or_assign("_PaperTilingU", m_NormalTilingU);
    globals.Floats.insert_or_assign("_PaperTilingV", m_NormalTilingV);
    globals.Floats.insert_or_assign("_TiltNormals", m_TiltUVs);
    globals.Floats.insert_or_assign("_MapUVOffset", m_UVsOffset);
    globals.Floats.insert_or_assign("_MapNormalScale", m_NormalScale);
    globals.Floats.insert_or_assign("_MapSpec", m_Specular);
    globals.Colors.insert_or_assign("_MapSpecColor", m_SpecColor);
    globals.Colors.insert_or_assign("_MapShadowColor", m_ShadowColor);
}

QUOR_REGISTER(MapPathsRandomizer) {
    QUOR_FIELDS(m_MeshList);
}

// With 5 meshes, z = 2.5 has the fraction 0.5 and gives 0.5 * 4 = 2, and z = -0.25 has the
// fraction 0.75 and gives 3. A tiny negative z can round to a fraction of 1, which gives the last
// index and so stays inside the list.
int MapPathsRandomizer::PickIndex(float worldZ, int meshCount) {
    if (meshCount <= 0) return -1;
    // The fraction is taken in [0, 1) for a negative z as well, where a plain remainder would give an index of -1.
    const float fraction = worldZ - std::floor(worldZ);
    return std::clamp(static_cast<int>(fraction * static_cast<float>(meshCount - 1)), 0, meshCount - 1);
}

void MapPathsRandomizer::OnEnable() {
    const int index = PickIndex(GetTransform()->Position().z, static_cast<int>(m_MeshList.size()));
    if (index < 0) return;
    if (const auto renderer = GetComponent<engine::MeshRenderer>()) renderer->SetMesh(m_MeshList[index]);
}

QUOR_REGISTER(SpriteMaskController) {
    QUOR_FIELDS(m_MaskObject, m_ImageObject, m_Image, m_TransitionHeight, m_TransitionSize, m_TransitionSmoothness,
                m_ColorGradientHeight, m_ColorGradientSize, m_ColorGradientSmoothness);
}

// Tries again each frame until an image is found. OnDisable resets the flag, so the first update
// after enabling makes a fresh material copy.
void SpriteMaskController::Update() {
    if (!m_IsSet) SetUp();
}

void SpriteMaskController::SetUp() {
    if (!m_Image) m_Image = GetComponent<engine::Image>();
    if (!m_Image) return;
    const auto material = engine::Resources::Load<engine::Material>(MaterialPath);
    // The copy keeps Refresh from changing the loaded material, which other images may use. If
    // loading fails, a copy of the default material takes its place.
    m_Material = material ? material->Copy() : engine::Material::Default()->Copy();
    m_Image->SetMaterial(m_Material);
    m_ImageObject = GetComponent<engine::RectTransform>();
    // Without an assigned mask, the parent rectangle serves as one.
    if (!m_MaskObject && m_ImageObject) m_MaskObject = m_ImageObject->ParentRect();
    // Must come before Refresh, which returns at once while the flag is unset.
    m_IsSet = true;
    Refresh();
}

// Update does not call this after set-up, so a caller that moves the image or changes a value has
// to.
void SpriteMaskController::Refresh() {
    if (!m_IsSet || !m_Material) return;
    const Vector2 position = m_ImageObject ? m_ImageObject->AnchoredPosition() : Vector2{};
    m_Material->SetVector(m_idPos, {position.x, position.y, 0, 0});
    m_Material->SetFloat(m_idHeight, m_TransitionHeight);
    m_Material->SetFloat(m_idColorHeight, m_ColorGradientHeight);
    // Smoothness runs against the shader's value: 0 gives 5, 0.8 gives 1 and 1 gives 0.
    m_Material->SetFloat(m_idColorSmooth, (1 - m_ColorGradientSmoothness) * 5);
    m_Material->SetFloat(m_idColorSize, m_ColorGradientSize);
    m_Material->SetFloat(m_idSmooth, (1 - m_TransitionSmoothness) * 5);
    m_Material->SetFloat(m_idSize, m_TransitionSize);
    if (m_MaskObject && m_ImageObject) {
        const Rect mask = m_MaskObject->GetRect();
        const Rect image = m_ImageObject->GetRect();
        m_Material->SetVector(m_idProps, {mask.width, mask.height, image.width, image.height});
    }
}

QUOR_REGISTER(ShaderPropertyChanger) {
    QUOR_FIELDS(m_Image, m_PropertyName, m_Speed);
}

// Update writes to the image's material every frame; without this copy the swing would show on
// everything that shares the material.
void ShaderPropertyChanger::Start() {
    if (m_Image)
        m_Image->SetMaterial((m_Image->GetMaterial() ? m_Image->GetMaterial() : engine::Material::Default())->Copy());
}

void ShaderPropertyChanger::Update() {
    if (!m_Image || m_PropertyName.empty() || m_Speed == 0) return;
    // The phase is summed up frame by frame, so a change of speed alters the pace without a jump
    // in the value. The result lies in [-1, 1], and at a speed of 2 one full swing takes about
    // 3.14 s.
    thing += engine::Time::DeltaTime() * m_Speed;
    m_Image->GetMaterial()->SetFloat(m_PropertyName, std::sin(thing));
}

QUOR_REGISTER(PropertyBlockSpider) {
    QUOR_FIELDS(m_Renderer);
}

void PropertyBlockSpider::Awake() {
    props = {};
    props.Floats.insert_or_assign("_Random", engine::Random::Range(0.0f, 100.0f));
    // Replaces the whole override block, including values set on the renderer before.
    if (m_Renderer) m_Renderer->Overrides = props;
}

QUOR_REGISTER(DecalPositioner) {
    QUOR_FIELDS(m_WhatIsFloor, m_RayDistance, m_Bias);
}

// The ray follows the object's forward axis, so the object has to face the floor. Only the height
// comes from the hit: a floor at y = 2 with a bias of 0.1 puts the decal at 2.1, with x and z
// kept. On a miss it stays where it is.
void DecalPositioner::OnEnable() {
    const Ref<engine::Transform> transform = GetTransform();
    engine::RaycastHit hit;
    engine::QueryFilter filter;
    filter.LayerMask = m_WhatIsFloor;
    if (!engine::Physics::Raycast(transform->Position(), transform->Forward(), m_RayDistance, filter, hit)) return;
    const Vector3 position = transform->Position();
    transform->SetPosition({position.x, hit.Point.y + m_Bias, position.z});
}

QUOR_REGISTER(MapWatercolorEffect) {}
