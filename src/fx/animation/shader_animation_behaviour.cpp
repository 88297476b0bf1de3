/*
 * Sums a unit's hit flash and status highlights each frame and writes the result to the materials
 * of its model. HitEffect adds the component to the unit on demand and loads the flash;
 * OnInitializeUnit collects the materials that Update writes to. The m_MayShow flag connects them:
 * starting a highlight sets it, and Update does nothing without it.
 */
#include "fx/animation/shader_animation_behaviour.h"

#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(ShaderAnimationBehaviour) {}

void ShaderAnimationBehaviour::HitEffect(CombatUnit& unit, const HitInstance& hit) {
    if (!hit.HasResult(HitResult::Hit) || !hit.Info()) return;
    const Ref<SORimColorHit>& flash = hit.Info()->ShaderColorFX();
    if (!flash) return;
    // A new hit starts the flash over rather than adding to the one that runs.
    const Ref<ShaderAnimationBehaviour> shader = unit.GetOrAddSharedComponent<ShaderAnimationBehaviour>();
    shader->m_MayShow = true;
    RimColorMixer& mixer = shader->m_HitMixer;
    mixer = RimColorMixer();
    mixer.InitializeHitSO(flash, RimColorMixer::State::FadeOut);
}

void ShaderAnimationBehaviour::OnInitializeUnit(CombatUnit& unit) {
    // Cleared before the model is checked, so a second initialisation neither doubles the list nor
    // keeps an earlier model's materials.
    m_Materials.clear();
    if (!unit.Model()) return;
    for (const Ref<engine::Renderer>& renderer : unit.Model()->Renderers()) {
        // Other kinds of renderer are left out and do not receive the highlight.
        if (!Cast<engine::MeshRenderer>(renderer) && !Cast<engine::SkinnedMeshRenderer>(renderer)) continue;
        const std::vector<Ref<engine::Material>>& own = renderer->Materials();
        m_Materials.insert(m_Materials.end(), own.begin(), own.end());
    }
}

void ShaderAnimationBehaviour::Update() {
    if (!m_MayShow) return;
    RimMixColor sum;
    // Both mixers run before either result is tested. Joining the calls with a short-circuiting
    // "or" would leave the statuses out of the sum and stop their updates while a flash runs.
    const bool hit = m_HitMixer.Update(sum);
    const bool status = m_StatusEffects.Update(sum);
    if (!hit && !status) {
        // An idle mixer stays so until a highlight starts, which sets the flag again.
        m_MayShow = false;
        return;
    }
    for (const Ref<engine::Material>& material : m_Materials) {
        if (!material) continue;
        material->SetColor(HIT_INNER, sum.m_InnerColor);
        material->SetColor(HIT_OUTTER, sum.m_OuterColor);
        // The fade is the same at each write, so a highlight that fades does so through its two
        // colours.
        material->SetFloat(HIT_FADE, 1);
    }
}
