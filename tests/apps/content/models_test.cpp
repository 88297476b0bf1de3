/*
 * Follows models from their source to the screen. A glTF file assembled in memory is imported and
 * its bones, weights and clip are compared with values worked out by hand. Faulty models are then
 * put through a whole content build, which must name the file and the problem. Finally a starter
 * hero is animated and rendered, and single pixels of the captured picture are checked.
 */
#include <cstring>

#include "apps/content/models/model.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/base/files.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/light.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/storage/crypto.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/near.h"
#include "support/pixels.h"
#include "support/source_folder.h"
#include "support/temp_folder.h"

using namespace engine;
using test::Near;
using testing::HasSubstr;

namespace {

// Appends the raw bytes of the values. The type has to be given at each call because it sets the
// width in the buffer: a literal 1 takes four bytes as a float and one as a uint8_t. glTF data is
// little-endian, so this relies on a little-endian host.
template <class T>
void Put(std::vector<uint8_t>& buffer, std::initializer_list<T> values) {
    for (const T value : values) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        buffer.insert(buffer.end(), bytes, bytes + sizeof(T));
    }
}

/// A two-bone arm in glTF: "root" one unit along +x, "tip" one above it, holding a triangle whose third corner is
/// shared by both with weights of `share` each; "Bend" turns the tip a quarter about z in one second.
std::string Arm(float share = 0.5f) {
    // The number at the start of each note is the byte offset where that block begins. The buffer
    // views in the JSON repeat these offsets, so a change in the size of one block moves all that
    // follow, there as well as here.
    std::vector<uint8_t> data;
    Put<float>(data, {1, 0, 0, 1, 1, 0, 2, 0, 0});                       // 0: positions
    // Four joints for each corner, counted within the skin's joint list and not among the nodes: 0
    // is "root" and 1 is "tip". The third corner names both.
    Put<uint8_t>(data, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0});            // 36: joints
    Put<float>(data, {1, 0, 0, 0, 1, 0, 0, 0, share, share, 0, 0});      // 48: weights
    // The fourth value is padding. Three indices fill bytes 96 to 101, and the floats of the
    // matrices have to start at a multiple of four, here 104. The view covers only the first 6
    // bytes.
    Put<uint16_t>(data, {0, 1, 2, 0});                                   // 96: indices
    // Matrices are stored by column, so the translation is in the last four numbers. The root
    // rests at (1, 0, 0) and the tip at (1, 1, 0), and the inverses move by the negative of that.
    Put<float>(data, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1}); // 104: inverse binds
    Put<float>(data, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1});
    Put<float>(data, {0, 1});                                       // 232: times
    // Quaternions in the order x, y, z, w. The second has the sine and cosine of 45 degrees in z
    // and w, which makes a turn of 90 degrees.
    Put<float>(data, {0, 0, 0, 1, 0, 0, 0.70710678f, 0.70710678f}); // 240: rotations
    const std::string uri = "data:application/octet-stream;base64," + ToBase64(data);
    // Braces of the JSON are doubled because this is a format string. The two single pairs take
    // the buffer's length and its data.
    return fmt::format(R"({{
  "asset": {{ "version": "2.0" }},
  "scene": 0,
  "scenes": [{{ "nodes": [0] }}],
  "nodes": [
    {{ "name": "Armature", "children": [1, 3] }},
    {{ "name": "root", "translation": [1, 0, 0], "children": [2] }},
    {{ "name": "tip", "translation": [0, 1, 0] }},
    {{ "name": "Body", "mesh": 0, "skin": 0 }}
  ],
  "skins": [{{ "joints": [1, 2], "inverseBindMatrices": 4 }}],
  "meshes": [{{ "primitives": [{{ "attributes": {{ "POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2 }}, "indices": 3 }}] }}],
  "animations": [{{ "name": "Bend", "samplers": [{{ "input": 5, "output": 6 }}],
                    "channels": [{{ "sampler": 0, "target": {{ "node": 2, "path": "rotation" }} }}] }}],
  "buffers": [{{ "byteLength": {}, "uri": "{}" }}],
  "bufferViews": [
    {{ "buffer": 0, "byteOffset": 0, "byteLength": 36 }},
    {{ "buffer": 0, "byteOffset": 36, "byteLength": 12 }},
    {{ "buffer": 0, "byteOffset": 48, "byteLength": 48 }},
    {{ "buffer": 0, "byteOffset": 96, "byteLength": 6 }},
    {{ "buffer": 0, "byteOffset": 104, "byteLength": 128 }},
    {{ "buffer": 0, "byteOffset": 232, "byteLength": 8 }},
    {{ "buffer": 0, "byteOffset": 240, "byteLength": 32 }}
  ],
  "accessors": [
    {{ "bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [1, 0, 0], "max": [2, 1, 0] }},
    {{ "bufferView": 1, "componentType": 5121, "count": 3, "type": "VEC4" }},
    {{ "bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC4" }},
    {{ "bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR" }},
    {{ "bufferView": 4, "componentType": 5126, "count": 2, "type": "MAT4" }},
    {{ "bufferView": 5, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1] }},
    {{ "bufferView": 6, "componentType": 5126, "count": 2, "type": "VEC4" }}
  ]
}})",
                       data.size(), uri);
}

} // namespace

class ModelContentTest : public EngineTest {};

TEST_F(ModelContentTest, ImportsTheSkinAndClipsOfAGltfFileIntoOurSpace) {
    TempFolder folder;
    WriteFileAtomic(folder.Path() / "Arm.gltf", Arm());
    const models::Model model = models::ImportGltf(folder.Path() / "Arm.gltf");

    ASSERT_EQ(model.Bones.size(), 2u);
    EXPECT_EQ(model.Bones[0].Name, "root");
    EXPECT_EQ(model.Bones[1].Parent, 0);
    EXPECT_THAT(model.Bones[0].Rest.Position, Near(Vector3(-1, 0, 0))) << "x is mirrored";
    ASSERT_TRUE(model.Bones[1].Bind);
    // The inverse bind matrix moves by (-1, -1, 0), so the tip is bound at (1, 1, 0), and
    // mirroring x gives (-1, 1, 0).
    EXPECT_THAT(model.Bones[1].Bind->Position, Near(Vector3(-1, 1, 0)));

    ASSERT_EQ(model.Vertices.size(), 3u);
    EXPECT_THAT(model.Vertices[2].Position, Near(Vector3(-2, 0, 0)));
    EXPECT_EQ(model.Vertices[1].BoneIndices[0], 1);
    // The third corner is shared, and its second weight, the one for the tip, is the default share
    // of 0.5.
    EXPECT_FLOAT_EQ(model.Vertices[2].BoneWeights[1], 0.5f);
    EXPECT_EQ(model.SubMeshes.at(0).size(), 3u);

    ASSERT_EQ(model.Clips.size(), 1u);
    const models::ModelClip& bend = model.Clips[0];
    EXPECT_EQ(bend.Name, "Bend");
    EXPECT_FLOAT_EQ(bend.Length, 1);
    ASSERT_EQ(bend.Tracks.size(), 1u);
    EXPECT_EQ(bend.Tracks[0].Bone, "tip");
    // Index 1 is the key at one second, the end of the quarter turn.
    EXPECT_THAT(bend.Tracks[0].Rotations.at(1).Value, Near(AngleAxis(-90, Axis::Forward)))
        << "a turn about z goes the other way in a mirror";
    EXPECT_THAT(models::Problems(model), testing::IsEmpty());
}

TEST_F(ModelContentTest, ThePackerRefusesAModelTheGameCouldNotShowAndNamesTheFile) {
    // Builds a chain from b0 to b64, which is 65 bones and one over the limit. Each bone names the
    // one before it as parent, so the count is the only fault.
    std::string manyBones = "{ bones: { b0: {}";
    for (int i = 1; i <= Skeleton::MaxBones; ++i) manyBones += fmt::format(", b{}: {{ parent: \"b{}\" }}", i, i - 1);
    manyBones += " } }";
    const struct {
        std::string File, Source, Problem;
    } cases[] = {
        {"Bad.model", "{ bones: { hip: {} }, parts: [{ box: 1, bone: \"tail\" }] }", "unknown bone \"tail\""},
        {"Bad.model", "{ bones: { hip: {} }, clips: { wag: { keys: { tail: { rotation: [[0, [0, 0, 0]]] } } } } }",
         "is no bone of the model"},
        {"Bad.model", manyBones, "more than the 64"},
        {"Bad.model", "{ bones: { hip: {}, leg: {} }, parts: [{ box: 1, bones: { hip: 0.5, leg: 0.2 } }] }",
         "sum to 0.7"},
        {"Bad.model", "{ bones: { leg: { parent: \"hip\" }, hip: {} } }", "names no earlier bone"},
        {"Bad.model", "{ bones: { hip: {} }, parts: [{ box: 1, bone: \"hip\", submesh: 1.5 }] }",
         "must be a whole number from 0 to 15"},
        {"Arm.gltf", Arm(0.4f), "sum to 0.8"},
    };
    // Each case has a source folder of its own, so the single error expected can only come from
    // the model in it.
    for (const auto& [file, source, problem] : cases) {
        const test::SourceFolder folder({{"content/m/bundle.json", "{}"}, {"content/m/" + file, source}});
        const auto errors = folder.Build().Errors;
        ASSERT_EQ(errors.size(), 1u) << problem;
        EXPECT_THAT(errors[0], HasSubstr("content/m/" + file)) << problem;
        EXPECT_THAT(errors[0], HasSubstr(problem));
    }
    // The same arm with shares of 0.5 builds without errors, so it is the sum of 0.4 and 0.4 that
    // was refused above.
    const test::SourceFolder good({{"content/m/bundle.json", "{}"}, {"content/m/Arm.gltf", Arm()}});
    EXPECT_THAT(good.Build().Errors, testing::IsEmpty());
}

/// The starter hero, seen from the side and from above as the battle camera sees her.
class StarterHeroTest : public EngineTest {
protected:
    // The camera is a member with an initialiser, so it already exists when this body runs.
    StarterHeroTest() {
        Screen::SetDisplaySize(270, 480);
        camera->GetSceneObject()->SetTag("MainCamera");
        camera->FieldOfView = 30;
        const auto sun = SceneObject::Create("Sun")->AddComponent<Light>();
        sun->GetTransform()->SetRotation(Euler(50, -30, 0));
    }

    // Aims at a point 0.9 above the origin, so that the body of a hero standing there falls on the
    // middle of the screen from either place.
    void LookFrom(Vector3 place) {
        camera->GetTransform()->SetPosition(place);
        camera->GetTransform()->LookAt({0, 0.9f, 0});
    }

    Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
};

TEST_F(StarterHeroTest, WalksMidClipInHerOwnColours) {
    const Ref<SceneObject> hero = test::InstantiateStarter("Vessa");
    const auto animator = hero->GetComponent<Animator>();
    ASSERT_TRUE(animator && animator->Controller());
    const Ref<Transform> leg = hero->GetTransform()->FindDescendant("legL");
    // Taken before any step, as the pose that the moving leg is compared with.
    const Quaternion rest = leg->LocalRotation();

    animator->SetBool("Moving", true);
    // Long enough for the animator to take up the new parameter, enter Run and get well into the
    // clip.
    StepFor(0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_GT(Angle(leg->LocalRotation(), rest), 10) << "the leg swings";
    EXPECT_FALSE(hero->GetComponentInChildren<SkinnedMeshRenderer>()->SkinningPalette().empty());

    LookFrom({6, 0.9f, 0});
    test::SaveScreenshot("hero-walk-side");
    const Bitmap side = Graphics::Capture();
    // The screen is 270 by 480, so (135, 240) is its middle. Any colour but black there counts as
    // the hero being drawn.
    EXPECT_THAT(side, testing::Not(test::HasPixel(135, 240, Color::Black))) << "she stands in the middle";
    LookFrom({0, 8, -6});
    test::SaveScreenshot("hero-walk-battle");
    const Bitmap above = Graphics::Capture();
    EXPECT_THAT(above, testing::Not(test::HasPixel(135, 240, Color::Black)));
}
