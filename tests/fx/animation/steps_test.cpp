/*
 * Plays a material step and a sound step from their authored form and checks what they leave
 * behind when they end or are stopped. Both tests use the fixture's controller to play again after
 * the first run.
 */
#include "engine/audio/audio_source.h"
#include "engine/gfx/material.h"
#include "engine/ui/graphics/image.h"
#include "support/animation_steps.h"
#include "support/content.h"

namespace {

using engine::Image;

TEST_F(AnimationStepTest, MaterialStepChangesOnlyItsOwnCopy) {
    Play(R"({ DererevGraphicMaterialProperty: { PropertyName: "_Glow", RestoreInitialValueOnEnd: true } })",
         "Image: {}");
    const auto shared = New<engine::Material>();
    Get<Image>()->SetMaterial(shared);
    m_Controller->Play();
    // The shared material has no "_Glow" yet, so the step has nothing to animate and ends at once;
    // after SetFloat() it passes 0.5 at half a second and puts back 7 at the end.
    EXPECT_FALSE(m_Controller->IsPlaying());

    shared->SetFloat("_Glow", 7);
    m_Controller->Play();
    Advance(0.5f);
    EXPECT_FLOAT_EQ(Get<Image>()->GetMaterial()->GetFloat("_Glow"), 0.5f);
    EXPECT_EQ(shared->GetFloat("_Glow"), 7);
    Advance(0.5f);
    EXPECT_EQ(Get<Image>()->GetMaterial()->GetFloat("_Glow"), 7);
}

TEST_F(AnimationStepTest, OnlyALoopingSoundStopsWithItsStep) {
    test::BuildObject("{ AudioMixerManager: {} }");
    for (const bool loop : {false, true}) {
        Play(Concat(R"({ DererevSound: { SoundSingle: { Score: { Tracks: [{ Notes: "C4:8" }] } }, Loop: )",
                    loop ? "true" : "false", "} }"));
        Advance(1);
        EXPECT_EQ(m_Controller->IsPlaying(), loop);
        m_Controller->Play();
        m_Controller->Stop();
        const auto sources = m_Object->GetComponentsInChildren<engine::AudioSource>();
        // Two plays of a one-shot sound have left two sources, while the looping one has used a
        // single source for both.
        ASSERT_EQ(sources.size(), loop ? 1u : 2u);
        EXPECT_EQ(sources.back()->IsPlaying(), !loop);
    }
}

} // namespace
