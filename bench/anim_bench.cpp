/*
 * Times skeletal animation for a crowd in two ways: through the engine's frame loop, and as a
 * plain loop over the same clips and skeleton. Both sides build their input from the same helpers,
 * so keys, bone hierarchy and blend weight agree, and both end in skinning matrices. The engine
 * side steps a scene where each character's graph layers a run over a walk, then asks every
 * renderer for its palette. The plain side samples the keys, blends them, chains local matrices
 * from parent to child and multiplies by the inverse binds.
 */
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/base/format.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "support/allocations.h"

using namespace engine;

namespace {

constexpr int Characters = 50;
// Must stay within 256, as MakeMesh stores the bone index in a uint8_t.
constexpr int Bones = 40;
// At least 2, because MakeClip divides by Keys - 1; nine keys lie 0.125 s apart.
constexpr int Keys = 9;
constexpr float FrameSeconds = 1.0f / 60;

/// Each bone hangs from the one four before it, so that the tree is as deep as a limb.
int ParentOf(int bone) {
    // Bones 0 to 3 are roots, so 40 bones form four chains of ten, such as 3, 7, 11 up to 39. A
    // parent's index is lower than its child's, and both benchmarks rely on that to find the
    // parent already built.
    return bone < 4 ? -1 : bone - 4;
}

Ref<Skeleton> MakeSkeleton() {
    std::vector<Bone> bones;
    for (int i = 0; i < Bones; ++i)
        bones.push_back({.Name = Concat("b", i), .Parent = ParentOf(i), .Rest = {.Position = {0, 0.1f, 0}}});
    auto skeleton = New<Skeleton>();
    skeleton->SetBones(std::move(bones));
    return skeleton;
}

/// Every bone keyed in position and rotation, `Keys` times over a second.
Ref<AnimationClip> MakeClip(float swing) {
    std::vector<BoneTrack> tracks;
    for (int i = 0; i < Bones; ++i) {
        BoneTrack track{.Bone = Concat("b", i)};
        for (int k = 0; k < Keys; ++k) {
            const float time = static_cast<float>(k) / (Keys - 1);
            // The bone index shifts the phase, so bones move differently. 6.28 is close to a full
            // turn, so the last key nearly meets the first when the clip loops.
            const float wave = std::sin(time * 6.28f + static_cast<float>(i));
            track.Positions.push_back({time, {0, 0.1f, 0.01f * wave}});
            track.Rotations.push_back({time, AngleAxis(swing * wave, Axis::Right)});
        }
        tracks.push_back(std::move(track));
    }
    auto clip = New<AnimationClip>();
    clip->SetTracks(std::move(tracks), {});
    clip->SetLooping(true);
    return clip;
}

// One separate triangle per bone, each corner fully weighted to it, so that all the bones are used
// by the mesh.
Ref<Mesh> MakeMesh() {
    std::vector<MeshVertex> vertices;
    Mesh::Triangles triangles;
    for (int i = 0; i < Bones; ++i) {
        for (int corner = 0; corner < 3; ++corner) {
            // Taken before the vertex is added, so the size is that vertex's index.
            triangles.push_back(static_cast<uint32_t>(vertices.size()));
            vertices.push_back({.Position = {static_cast<float>(corner), 0, 0},
                                .BoneIndices = {static_cast<uint8_t>(i), 0, 0, 0},
                                .BoneWeights = {1, 0, 0, 0}});
        }
    }
    auto mesh = New<Mesh>();
    mesh->SetGeometry(std::move(vertices), {triangles});
    return mesh;
}

/// Characters that each blend a walk into a run, posed in the frame and skinned as a picture would.
void AnimateCharacters(benchmark::State& state) {
    const Ref<Skeleton> skeleton = MakeSkeleton();
    const Ref<AnimationClip> walk = MakeClip(30);
    const Ref<AnimationClip> run = MakeClip(50);
    const Ref<Mesh> mesh = MakeMesh();
    std::vector<Ref<SkinnedMeshRenderer>> renderers;
    std::vector<Ref<AnimationGraph>> graphs;
    for (int c = 0; c < Characters; ++c) {
        const auto root = SceneObject::Create("Character");
        std::vector<Ref<Transform>> bones;
        for (int i = 0; i < Bones; ++i) {
            // May refer into the vector that grows just below; the new object is created from it
            // before push_back can reallocate.
            const Ref<Transform>& parent =
                ParentOf(i) < 0 ? root->GetTransform() : bones[static_cast<size_t>(ParentOf(i))];
            bones.push_back(SceneObject::Create(Concat("b", i), parent)->GetTransform());
        }
        const auto animator = root->AddComponent<Animator>();
        animator->SetSkeleton(skeleton);
        const auto renderer = root->AddComponent<SkinnedMeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->SetSkeleton(skeleton);
        renderers.push_back(renderer);

        auto graph = New<AnimationGraph>();
        auto mixer = New<AnimationMixer>(MixMode::Layered, 2);
        auto walking = New<ClipPlayable>(walk);
        // Staggers the walks, so character 49 starts at 0.49 s; the runs all start together.
        // SampleByHand applies the same offsets.
        walking->SetTime(0.01 * c);
        mixer->Connect(0, walking);
        mixer->SetInputWeight(0, 1);
        mixer->Connect(1, New<ClipPlayable>(run));
        mixer->SetInputWeight(1, 0.4f);
        graph->SetOutput(animator, mixer);
        graph->Play();
        graphs.push_back(graph);
    }
    const auto skin = [&] {
        for (const auto& renderer : renderers) benchmark::DoNotOptimize(renderer->SkinningPalette().data());
    };
    // Runs ahead of the counter, so that what the first frames allocate stays out of the reported
    // number.
    for (int frame = 0; frame < 10; ++frame) {
        FrameLoop::Step(FrameSeconds);
        skin();
    }

    const AllocationCounter allocations;
    for (auto _ : state) {
        FrameLoop::Step(FrameSeconds);
        skin();
    }
    // The total over all timed frames, not a figure per frame.
    state.counters["allocations"] = static_cast<double>(allocations.Count());

    for (const auto& graph : graphs) graph->Destroy();
    Scene::UnloadAll();
    FrameLoop::RequestRelease();
}

/// The same keys sampled and blended in a plain loop, straight into the same skinning matrices.
void SampleByHand(benchmark::State& state) {
    const Ref<AnimationClip> walk = MakeClip(30);
    const Ref<AnimationClip> run = MakeClip(50);
    const Ref<Skeleton> skeleton = MakeSkeleton();
    std::vector<Matrix4> models(Bones);
    std::vector<Matrix4> palettes(static_cast<size_t>(Characters * Bones));
    // Finds the keys on either side of a time and the fraction between them, returning pointers
    // into the clip's keys. These must be sorted and not empty. At 0.3 s it picks the keys at 0.25
    // and 0.375 with fraction 0.4. Beyond either end both pointers name the same key and the
    // fraction is 0, which avoids dividing by zero.
    const auto sample = [](const auto& keys, float time) {
        const auto next = std::ranges::upper_bound(keys, time, {}, [](const auto& key) { return key.Time; });
        const auto& to = next == keys.end() ? keys.back() : *next;
        const auto& from = next == keys.begin() ? keys.front() : *(next - 1);
        const float t = to.Time > from.Time ? (time - from.Time) / (to.Time - from.Time) : 0;
        return std::pair{&from.Value, std::pair{&to.Value, t}};
    };
    double clock = 0;
    for (auto _ : state) {
        clock += FrameSeconds;
        for (int c = 0; c < Characters; ++c) {
            const float time = walk->ClipTime(clock + 0.01 * c);
            const float runTime = run->ClipTime(clock);
            for (int i = 0; i < Bones; ++i) {
                const BoneTrack& a = walk->BoneTracks()[static_cast<size_t>(i)];
                const BoneTrack& b = run->BoneTracks()[static_cast<size_t>(i)];
                const auto [p0, p1] = sample(a.Positions, time);
                const auto [q0, q1] = sample(a.Rotations, time);
                const auto [r0, r1] = sample(b.Positions, runTime);
                const auto [s0, s1] = sample(b.Rotations, runTime);
                // The inner blends go between keys, the outer one goes 0.4 of the way from walk to
                // run, like the mixer's second input.
                const Vector3 position = LerpUnclamped(LerpUnclamped(*p0, *p1.first, p1.second),
                                                       LerpUnclamped(*r0, *r1.first, r1.second), 0.4f);
                const Quaternion rotation =
                    Slerp(Slerp(*q0, *q1.first, q1.second), Slerp(*s0, *s1.first, s1.second), 0.4f);
                const Matrix4 local = TRS(position, rotation, Vector3(1));
                // Holds one character at a time: each pass overwrites it in index order, parents
                // first.
                models[static_cast<size_t>(i)] =
                    ParentOf(i) < 0 ? local : models[static_cast<size_t>(ParentOf(i))] * local;
                palettes[static_cast<size_t>(c * Bones + i)] =
                    models[static_cast<size_t>(i)] * skeleton->InverseBinds()[static_cast<size_t>(i)];
            }
        }
        benchmark::DoNotOptimize(palettes.data());
    }
}

} // namespace

// An iteration of either benchmark is one frame of all 50 characters, so their times compare
// directly.
BENCHMARK(AnimateCharacters)->Name("AnimateCharacters/quor");
BENCHMARK(SampleByHand)->Name("AnimateCharacters/peer");
