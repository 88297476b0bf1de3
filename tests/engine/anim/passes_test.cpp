/*
 * Exercises the path an animated pose takes, from sampling a clip's keys into a pose, through
 * layered, weighted and additive blending, to model-space matrices and a skinning palette. Small
 * hand-made clips and poses give results that can be worked out on paper, checked with a
 * tolerance. Where a quicker route must agree with a plain one (precomputed spans, remembered
 * cursors, listed bones), seeded random data goes through both and the results are compared bit
 * for bit. Bad bindings, lists and hierarchies must make the call return false.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "engine/anim/blending.h"
#include "engine/anim/local_to_model.h"
#include "engine/anim/sampling.h"
#include "support/engine_test.h"
#include "support/near.h"

using namespace engine;
using test::Near;

namespace {

/// One bone that moves from x 0 to 2 in the first second and to 6 in the next, and turns 90° about y over 2 s,
/// and a float that rises from 1 to 3.
Ref<AnimationClip> Walk(bool loop) {
    // The keys are uneven on purpose: x gains 2 in the first second and 4 in the next, so a test
    // that reads the wrong segment gets a wrong number. The last key at 2 s sets the length at
    // which the looping form wraps.
    auto clip = New<AnimationClip>();
    clip->SetTracks({{.Bone = "hip",
                      .Positions = {{0, {0, 0, 0}}, {1, {2, 0, 0}}, {2, {6, 0, 0}}},
                      .Rotations = {{0, Quaternion(1, 0, 0, 0)}, {2, AngleAxis(90, Axis::Up)}}}},
                    {{.Component = "Light", .Property = "Intensity", .Keys = {{0, 1}, {2, 3}}}});
    clip->SetLooping(loop);
    return clip;
}

// A fresh pose of two bones and one float. Making a new one for each sample matters, because slots
// that sampling skips must still hold their defaults when the tests look at them.
struct Sampled {
    Pose pose;
    Sampled() { pose.Resize(2, 1); }
};

} // namespace

// The track is bound to bone 1, not 0, so a sampler that ignored the binding would disturb bone 0
// and fail the last check.
TEST(SampleClip, ReadsBetweenKeysAndHoldsTheEnds) {
    const auto clip = Walk(false);
    const ClipBinding binding{.Bones = {1}, .Channels = {0}};
    struct Case {
        double time;
        float x;
        float degrees;
        float value;
    };
    // At 1.5 the position lies halfway between 2 and 6, giving 4, while the turn is three quarters
    // of 90°, giving 67.5, as its keys sit at other times. Times 3 and -1 lie outside the clip and
    // must give the last and first keys.
    for (const Case& c : {Case{0, 0, 0, 1},
                          {0.5, 1, 22.5f, 1.5f},
                          {1.5, 4, 67.5f, 2.5f},
                          {2, 6, 90, 3},
                          Case{3, 6, 90, 3},
                          Case{-1, 0, 0, 1}}) {
        Sampled s;
        ASSERT_TRUE(SampleClip(*clip, binding, clip->ClipTime(c.time), s.pose.View()));
        EXPECT_THAT(s.pose.Bones[1].Position, Near(Vector3(c.x, 0, 0))) << c.time;
        EXPECT_THAT(s.pose.Bones[1].Rotation, Near(AngleAxis(c.degrees, Axis::Up))) << c.time;
        EXPECT_FLOAT_EQ(s.pose.Floats[0], c.value) << c.time;
        EXPECT_EQ(s.pose.Bones[0], BoneTransform{}) << "a bone that no track names is left alone";
    }
}

TEST(SampleClip, WrapsALoopingClipBothWays) {
    const auto clip = Walk(true);
    // With a length of 2, 2.5 wraps to 0.5 and -0.5 to 2 - 0.5 = 1.5. An exact multiple such as 4
    // lands on 0, not on the end.
    EXPECT_FLOAT_EQ(clip->ClipTime(2.5), 0.5f);
    EXPECT_FLOAT_EQ(clip->ClipTime(-0.5), 1.5f) << "a clip played backwards comes round from its end";
    EXPECT_FLOAT_EQ(clip->ClipTime(4), 0);
    EXPECT_FLOAT_EQ(Walk(false)->ClipTime(-0.5), 0);
}

// A binding needs one entry per track, and an index must lie inside the pose or be -1 for a track
// that drives nothing. An unbound track is not an error, so that call succeeds.
TEST(SampleClip, RefusesABindingThatDoesNotFit) {
    const auto clip = Walk(false);
    Sampled s;
    EXPECT_FALSE(SampleClip(*clip, {.Bones = {2}, .Channels = {0}}, 0, s.pose.View())) << "bone outside the pose";
    EXPECT_FALSE(SampleClip(*clip, {.Bones = {1}, .Channels = {}}, 0, s.pose.View())) << "one channel short";
    // The binding here is a good one, so the refusal comes from the time alone.
    EXPECT_FALSE(SampleClip(*clip, {.Bones = {1}, .Channels = {0}}, NAN, s.pose.View()));
    EXPECT_TRUE(SampleClip(*clip, {.Bones = {-1}, .Channels = {-1}}, 1, s.pose.View()));
    EXPECT_EQ(s.pose.Bones[1], BoneTransform{}) << "unbound tracks write nothing";
}

namespace {

// Compares the stored bytes, which is stricter than equality: 0 and -0 differ, and so do q and -q
// although they turn a bone the same way.
bool SameBits(Quaternion a, Quaternion b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The order in which the four arguments are drawn is unspecified in C++, so a fixed seed doesn't
// promise the same quaternion on every compiler. Tests using this should compare two results, not
// expect set values.
Quaternion RandomTurn(std::mt19937& random) {
    std::uniform_real_distribution<float> part(-1, 1);
    return Normalized(Quaternion(part(random), part(random), part(random), part(random)));
}

} // namespace

// A span holds what depends only on the two keys, so it can be worked out once and reused for many
// values of t. Reuse must not change a single bit against calling Slerp directly.
TEST(SampleClip, SlerpsAlongASpanWorkedOutOnceToTheLastBit) {
    std::mt19937 random(65);
    std::uniform_real_distribution<float> fraction(0, 1);
    std::uniform_real_distribution<float> nudge(-1e-4f, 1e-4f);
    const Quaternion turn = AngleAxis(37, Axis::Up);
    // Far apart, a hair apart (the slerp's straight mix), on opposite signs (the shorter way), and the same key.
    std::vector<std::pair<Quaternion, Quaternion>> pairs = {
        {turn, turn}, {turn, -turn}, {Quaternion(1, 0, 0, 0), AngleAxis(179.9f, Axis::Right)}};
    for (int i = 0; i < 400; ++i) {
        const Quaternion from = RandomTurn(random);
        pairs.emplace_back(from, RandomTurn(random));
        pairs.emplace_back(from, Normalized(from + Quaternion(nudge(random), nudge(random), nudge(random), 0)));
        pairs.emplace_back(from, -RandomTurn(random));
    }
    for (const auto& [from, to] : pairs) {
        const RotationSpan span = RotationSpan::Between(from, to);
        // The fixed fractions cover both ends and a value just above 0, where rounding would show
        // first. The random ones fill in between.
        for (const float t : {0.0f, 1e-7f, 0.25f, 0.5f, 1.0f, fraction(random), fraction(random)})
            ASSERT_TRUE(SameBits(SlerpAlong(from, span, t), Slerp(from, to, t))) << t;
    }

    // A clip samples its rotations so, between the right keys.
    std::vector<RotationKey> turns;
    for (int k = 0; k < 7; ++k) turns.push_back({0.25f * static_cast<float>(k), RandomTurn(random)});
    auto clip = New<AnimationClip>();
    clip->SetTracks({{.Bone = "hip", .Rotations = turns}}, {});
    // The keys are read back from the clip, so the expected value is built from exactly what the
    // sampler reads.
    const std::vector<RotationKey>& keys = clip->BoneTracks()[0].Rotations;
    const ClipBinding binding{.Bones = {0}, .Channels = {}};
    for (int step = 0; step <= 200; ++step) {
        // Seven keys a quarter second apart end at 1.5, and the steps run to 1.6, so the last ones
        // check that the final key is held.
        const float time = 1.6f * static_cast<float>(step) / 200;
        Sampled s;
        ASSERT_TRUE(SampleClip(*clip, binding, time, s.pose.View()));
        // Finds the first key later than the time, so the key before it starts the segment. At 0.3
        // that is the key at 0.5, and t is (0.3 - 0.25) / 0.25 = 0.2.
        const auto next = std::ranges::upper_bound(keys, time, {}, &RotationKey::Time);
        Quaternion expected = next == keys.end() ? keys.back().Value : keys.front().Value;
        if (next != keys.begin() && next != keys.end()) {
            const float t = (time - (next - 1)->Time) / (next->Time - (next - 1)->Time);
            // On a key the expected value is the key itself, because a slerp at 0 could differ
            // from it in the last bits.
            expected = t == 0 ? (next - 1)->Value : Slerp((next - 1)->Value, next->Value, t);
        }
        EXPECT_TRUE(SameBits(s.pose.Bones[0].Rotation, expected)) << time;
    }
}

// Both bindings are the same except that one carries cursors, which remember where the last read
// was. They may speed up the lookup but must never alter the result, however the time moves
// between calls.
TEST(SampleClip, ReadsOnFromTheKeysItReadLastAsASearchWould) {
    std::mt19937 random(10);
    std::uniform_real_distribution<float> part(-1, 1);
    // Keys at uneven times, two of them at the same time, and a track of one key.
    const std::vector<float> times = {0, 0.1f, 0.35f, 0.35f, 0.5f, 0.9f, 1.2f};
    BoneTrack hip{.Bone = "hip"};
    PropertyTrack glow{.Component = "Light", .Property = "Intensity"};
    for (const float time : times) {
        hip.Positions.push_back({time, {part(random), part(random), part(random)}});
        hip.Rotations.push_back({time, RandomTurn(random)});
        glow.Keys.push_back({time, part(random)});
    }
    // A lone key has no segment to interpolate, so its value must be held both before and after
    // 0.4.
    const BoneTrack head{.Bone = "head", .Scales = {{0.4f, Vector3(2)}}};
    auto clip = New<AnimationClip>();
    clip->SetTracks({hip, head}, {glow});
    clip->SetLooping(true);

    const ClipBinding searched{.Bones = {0, 1}, .Channels = {0}};
    ClipBinding read = searched;
    // Cursors need CursorCount() entries, starting at zero. The other binding leaves them empty
    // and so has no memory between samples.
    read.Cursors.assign(read.CursorCount(), 0);
    // Played on by frames, across the wrap, backwards, by jumps, and held at each key's own time.
    std::vector<double> plays;
    for (int frame = 0; frame < 200; ++frame) plays.push_back(frame / 60.0);
    for (int frame = 0; frame < 100; ++frame) plays.push_back(3 - frame / 45.0);
    for (int jump = 0; jump < 100; ++jump) plays.push_back(4 * (part(random) + 1));
    // Each time goes in twice, so the second read starts from a cursor that already sits on the
    // right key.
    for (const float time : times) plays.insert(plays.end(), {time, time});
    for (const double play : plays) {
        Pose a;
        Pose b;
        a.Resize(2, 1);
        b.Resize(2, 1);
        const float time = clip->ClipTime(play);
        ASSERT_TRUE(SampleClip(*clip, searched, time, a.View()));
        ASSERT_TRUE(SampleClip(*clip, read, time, b.View()));
        ASSERT_EQ(std::memcmp(a.Bones.data(), b.Bones.data(), sizeof(BoneTransform) * 2), 0) << play;
        ASSERT_EQ(std::memcmp(a.Floats.data(), b.Floats.data(), sizeof(float)), 0) << play;
    }
}

// Root motion is the change between two play times, which are passed unwrapped so that whole loops
// can be counted. Simply subtracting the wrapped poses from 1.5 to 2.5 would give 1 - 4 = -3 in
// place of the true 3.
TEST(SampleRootMotion, CarriesALoopAcrossItsWrap) {
    const auto clip = Walk(true);
    const BoneTrack& hip = clip->BoneTracks()[0];
    BoneTransform delta;
    SampleRootMotion(*clip, hip, 1.5, 2.5, delta);
    EXPECT_THAT(delta.Position, Near(Vector3(3, 0, 0))) << "2 to the end of the loop, then 1 more";
    EXPECT_THAT(delta.Rotation, Near(AngleAxis(45, Axis::Up)));
    // Two loops of 6 give 12, and the remaining half second adds 1, which makes 13.
    SampleRootMotion(*clip, hip, 0, 4.5, delta);
    EXPECT_THAT(delta.Position, Near(Vector3(13, 0, 0))) << "two whole loops and a quarter";
    SampleRootMotion(*clip, hip, 2.5, 1.5, delta);
    EXPECT_THAT(delta.Position, Near(Vector3(-3, 0, 0))) << "backwards undoes it";
    SampleRootMotion(*Walk(false), hip, 1.5, 2.5, delta);
    EXPECT_THAT(delta.Position, Near(Vector3(2, 0, 0))) << "a clip that does not loop stops at its end";
}

// The base pose is at its defaults, so the result shows the layer's share directly. Scale starts
// from 1, not 0: at a weight of 0.25 it is 1 + 2 * 0.25 = 1.5.
TEST(BlendPoses, RampsALayerOverTheOneBelow) {
    Pose base, over, out;
    base.Resize(1, 1);
    over.Resize(1, 1);
    out.Resize(1, 1);
    over.Bones[0] = {{4, 0, 0}, AngleAxis(90, Axis::Up), Vector3(3)};
    over.Floats[0] = 10;
    for (const float w : {0.0f, 0.25f, 0.5f, 1.0f}) {
        const BlendLayer layer{.Pose = over.View(), .Weight = w};
        ASSERT_TRUE(BlendPoses(base.View(), {&layer, 1}, MixMode::Layered, out.View()));
        EXPECT_THAT(out.Bones[0].Position, Near(Vector3(4 * w, 0, 0))) << w;
        EXPECT_THAT(out.Bones[0].Scale, Near(Vector3(1 + 2 * w))) << w;
        // The wide tolerance leaves room for a normalized straight mix, which doesn't turn at an
        // even rate: at 0.25 it gives about 21.6° where a slerp gives 22.5°.
        EXPECT_NEAR(Angle(out.Bones[0].Rotation, Quaternion(1, 0, 0, 0)), 90 * w, 2.5f) << w;
        EXPECT_FLOAT_EQ(out.Floats[0], 10 * w) << w;
    }
    // An unusable weight doesn't fail the call. The output must be written with the base alone,
    // replacing what the loop above left there.
    for (const float bad : {NAN, -1.0f}) {
        const BlendLayer layer{.Pose = over.View(), .Weight = bad};
        ASSERT_TRUE(BlendPoses(base.View(), {&layer, 1}, MixMode::Layered, out.View()));
        EXPECT_EQ(out.Bones[0], BoneTransform{}) << "a weight of " << bad << " counts as none";
    }
}

TEST(BlendPoses, TakesTheShorterWayRoundWhateverTheSignOfTheKeys) {
    Pose base, over, out;
    base.Resize(1, 0);
    over.Resize(1, 0);
    out.Resize(1, 0);
    base.Bones[0].Rotation = AngleAxis(10, Axis::Up);
    // Negating a quaternion keeps its rotation but puts it on the opposite side for mixing. Unless
    // the sign is matched first, halfway from 10° to 30° would go round the long way and miss 20°.
    over.Bones[0].Rotation = -AngleAxis(30, Axis::Up);
    const BlendLayer layer{.Pose = over.View(), .Weight = 0.5f};
    ASSERT_TRUE(BlendPoses(base.View(), {&layer, 1}, MixMode::Layered, out.View()));
    EXPECT_THAT(out.Bones[0].Rotation, Near(AngleAxis(20, Axis::Up)));
}

TEST(BlendPoses, AddsAnAdditiveLayerOverTheBasePose) {
    Pose base, reference, keyed, delta, out;
    for (Pose* pose : {&base, &reference, &keyed, &delta, &out}) pose->Resize(1, 1);
    base.Bones[0] = {{1, 0, 0}, AngleAxis(30, Axis::Up), Vector3(2)};
    base.Floats[0] = 5;
    reference.Bones[0] = {{0, 1, 0}, AngleAxis(10, Axis::Right), Vector3(1)};
    // The turn of 40° is multiplied on the right of the reference, so the delta is
    // inverse(reference) * keyed. The opposite order would give a different axis and fail the
    // check below.
    keyed.Bones[0] = {{0, 3, 0}, AngleAxis(10, Axis::Right) * AngleAxis(40, Axis::Forward), Vector3(1.5f)};
    keyed.Floats[0] = 2;
    ASSERT_TRUE(MakeAdditive(reference.View(), keyed.View(), delta.View()));
    EXPECT_THAT(delta.Bones[0].Rotation, Near(AngleAxis(40, Axis::Forward)));

    // Half of the delta lands on the base: y gains (3 - 1) / 2 = 1 and the float gains 2 / 2 = 1.
    // Scale works by ratio, so 1.5 at half weight is a factor of 1.25, and 2 * 1.25 = 2.5.
    const BlendLayer half{.Pose = delta.View(), .Weight = 0.5f, .Additive = true};
    ASSERT_TRUE(BlendPoses(base.View(), {&half, 1}, MixMode::Layered, out.View()));
    EXPECT_THAT(out.Bones[0].Position, Near(Vector3(1, 1, 0)));
    EXPECT_THAT(out.Bones[0].Rotation, Near(AngleAxis(30, Axis::Up) * AngleAxis(20, Axis::Forward)));
    EXPECT_THAT(out.Bones[0].Scale, Near(Vector3(2.5f)));
    EXPECT_FLOAT_EQ(out.Floats[0], 6);
}

TEST(BlendPoses, SumsWeightedInputsAndLetsTheBaseFillTheRest) {
    Pose base, a, b, out;
    for (Pose* pose : {&base, &a, &b, &out}) pose->Resize(1, 0);
    a.Bones[0].Position = {4, 0, 0};
    b.Bones[0].Position = {0, 8, 0};
    // The weights add up to 0.5, so the base, which is at the origin here, supplies the other
    // half: x is 4 * 0.25 = 1 and y is 8 * 0.25 = 2.
    const BlendLayer quarter[] = {{.Pose = a.View(), .Weight = 0.25f}, {.Pose = b.View(), .Weight = 0.25f}};
    ASSERT_TRUE(BlendPoses(base.View(), quarter, MixMode::Weighted, out.View()));
    EXPECT_THAT(out.Bones[0].Position, Near(Vector3(1, 2, 0)));
    // Weights 1 and 3 are divided by their total of 4, so x is 4 / 4 = 1 and y is 8 * 3 / 4 = 6,
    // with nothing left for the base.
    const BlendLayer whole[] = {{.Pose = a.View(), .Weight = 1}, {.Pose = b.View(), .Weight = 3}};
    ASSERT_TRUE(BlendPoses(base.View(), whole, MixMode::Weighted, out.View()));
    EXPECT_THAT(out.Bones[0].Position, Near(Vector3(1, 6, 0))) << "a total above 1 is scaled down";
}

TEST(BlendPoses, RefusesPosesThatDoNotFit) {
    Pose base, small, out;
    base.Resize(2, 0);
    small.Resize(1, 0);
    out.Resize(2, 0);
    const BlendLayer wrongSize{.Pose = small.View()};
    EXPECT_FALSE(BlendPoses(base.View(), {&wrongSize, 1}, MixMode::Layered, out.View()));
    const BlendLayer aliased{.Pose = out.View()};
    EXPECT_FALSE(BlendPoses(base.View(), {&aliased, 1}, MixMode::Layered, out.View())) << "a layer is the output";
    EXPECT_TRUE(BlendPoses(out.View(), {}, MixMode::Layered, out.View())) << "the base may be the output";
}

// A bone list limits which bones a pass writes, but not the floats, which are still handled in
// full. Listed bones must match the unrestricted pass exactly, and the others must keep their
// earlier bytes.
TEST(BlendPoses, PassesOverListedBonesGiveThemWhatTheWholePassesDoAndLeaveTheRest) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-2, 2);
    const auto randomPose = [&] {
        Pose pose;
        pose.Resize(6, 2);
        for (BoneTransform& bone : pose.Bones)
            bone = {{spread(random), spread(random), spread(random)},
                    RandomTurn(random),
                    {1 + spread(random) / 4, 1 + spread(random) / 4, 1 + spread(random) / 4}};
        for (float& value : pose.Floats) value = spread(random);
        return pose;
    };
    const auto sameBits = [](const BoneTransform& a, const BoneTransform& b) {
        return std::memcmp(&a, &b, sizeof(BoneTransform)) == 0;
    };
    // Ascending with gaps at 1 and 4, so there are unlisted bones between listed ones that a pass
    // could overwrite by mistake.
    const std::vector<uint32_t> listed = {0, 2, 3, 5};
    // Entry i of both lists describes layer i, so they must have the same length. The cases cover
    // single and stacked layers, totals below and above 1, additive layers in both modes, and
    // weights that count as none.
    struct Case {
        MixMode mode;
        std::vector<float> weights;
        std::vector<bool> additive;
    };
    for (const Case& c :
         {Case{MixMode::Layered, {0.6f}, {false}}, Case{MixMode::Layered, {1, 0.3f, 0.5f}, {false, false, true}},
          Case{MixMode::Weighted, {0.25f, 0.5f}, {false, false}},
          Case{MixMode::Weighted, {1, 3, 0.4f}, {false, false, true}},
          Case{MixMode::Layered, {NAN, -1}, {false, true}}}) {
        const Pose base = randomPose();
        std::vector<Pose> inputs;
        for (size_t i = 0; i < c.weights.size(); ++i) inputs.push_back(randomPose());
        std::vector<BlendLayer> layers;
        for (size_t i = 0; i < inputs.size(); ++i)
            layers.push_back({.Pose = inputs[i].View(), .Weight = c.weights[i], .Additive = c.additive[i]});
        // The outputs start with different random contents, so a bone that is wrongly skipped or
        // wrongly written can't match by chance.
        Pose whole = randomPose();
        Pose part = randomPose();
        const Pose before = part;
        ASSERT_TRUE(BlendPoses(base.View(), layers, c.mode, whole.View()));
        ASSERT_TRUE(BlendPoses(base.View(), layers, c.mode, part.View(), listed));
        for (size_t i = 0; i < part.Bones.size(); ++i) {
            const bool isListed = std::ranges::find(listed, i) != listed.end();
            EXPECT_TRUE(sameBits(part.Bones[i], isListed ? whole.Bones[i] : before.Bones[i])) << i;
        }
        EXPECT_EQ(std::memcmp(part.Floats.data(), whole.Floats.data(), sizeof(float) * 2), 0);

        // In place over the base, as an animator blends.
        Pose inPlace = base;
        // Here the output is also the base, so each bone must be read before it is overwritten.
        ASSERT_TRUE(BlendPoses(inPlace.View(), layers, c.mode, inPlace.View(), listed));
        for (const uint32_t i : listed) EXPECT_TRUE(sameBits(inPlace.Bones[i], whole.Bones[i])) << i;
    }

    const Pose reference = randomPose();
    const Pose keyed = randomPose();
    Pose wholeDelta = randomPose();
    Pose partDelta = randomPose();
    const Pose before = partDelta;
    ASSERT_TRUE(MakeAdditive(reference.View(), keyed.View(), wholeDelta.View()));
    ASSERT_TRUE(MakeAdditive(reference.View(), keyed.View(), partDelta.View(), listed));
    Pose copied = randomPose();
    const Pose beforeCopy = copied;
    ASSERT_TRUE(CopyPose(keyed.View(), copied.View(), listed));
    for (size_t i = 0; i < 6; ++i) {
        const bool isListed = std::ranges::find(listed, i) != listed.end();
        EXPECT_TRUE(sameBits(partDelta.Bones[i], isListed ? wholeDelta.Bones[i] : before.Bones[i])) << i;
        EXPECT_TRUE(sameBits(copied.Bones[i], isListed ? keyed.Bones[i] : beforeCopy.Bones[i])) << i;
    }
    EXPECT_EQ(copied.Floats, keyed.Floats);

    // A list out of order, repeated or beyond the pose is refused, and nothing is written.
    for (const std::vector<uint32_t>& bad : {std::vector<uint32_t>{2, 1}, {1, 1}, {0, 6}}) {
        Pose out = randomPose();
        const Pose untouched = out;
        EXPECT_FALSE(CopyPose(keyed.View(), out.View(), bad));
        EXPECT_FALSE(MakeAdditive(reference.View(), keyed.View(), out.View(), bad));
        EXPECT_FALSE(BlendPoses(keyed.View(), {}, MixMode::Layered, out.View(), bad));
        EXPECT_EQ(std::memcmp(out.Bones.data(), untouched.Bones.data(), sizeof(BoneTransform) * 6), 0);
    }
}

// The root turns the child's offset along z onto x, putting it at (1, 1, 0). The child's scale of
// 2 stretches the last offset to 2 and the same turn points it along -z, which gives (1, 1, -2).
TEST(LocalToModel, ChainsParentsAndAppliesTheInverseBind) {
    const int parents[] = {-1, 0, 1};
    const BoneTransform locals[] = {
        {{0, 1, 0}, AngleAxis(90, Axis::Up), Vector3(1)}, {{0, 0, 1}, {}, Vector3(2)}, {{1, 0, 0}, {}, Vector3(1)}};
    Matrix4 models[3];
    ASSERT_TRUE(LocalToModel(parents, locals, models));
    EXPECT_THAT(MultiplyPoint(models[2], {}), Near(Vector3(1, 1, -2)));

    // Inverting the same model matrices makes this the bind pose, so each palette entry, model
    // times inverse bind, is the identity and points come back unmoved.
    const Matrix4 inverseBinds[] = {glm::inverse(models[0]), glm::inverse(models[1]), glm::inverse(models[2])};
    Matrix4 palette[3];
    ASSERT_TRUE(SkinningPalette(models, inverseBinds, palette));
    EXPECT_THAT(MultiplyPoint(palette[2], {5, 6, 7}), Near(Vector3(5, 6, 7))) << "the bind pose deforms nothing";

    // Bone 1 names bone 2 as its parent. A single pass in order needs the parent's matrix finished
    // first, so parents must come before their children.
    const int forward[] = {-1, 2, 0};
    EXPECT_FALSE(LocalToModel(forward, locals, models)) << "a parent after its child";
    // Two parents against three locals: the spans must agree in length.
    EXPECT_FALSE(LocalToModel(std::span(parents).first(2), locals, models));
}
