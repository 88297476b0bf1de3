/*
 * Draws small scenes and shape lists, captures the picture and compares single pixels, so that
 * blending, masks, materials, depth, light and image decoding are tested by what they show. The
 * fixture offers its own draw list to the overlay whenever shapes are collected; a test fills that
 * list or places cubes before a camera, then captures. HasPixel counts y from the bottom of a
 * picture, while Bitmap::At counts rows from the top.
 */
#include "engine/gfx/graphics.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/debug_lines.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/light.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/sprite.h"
#include "support/engine_test.h"
#include "support/near.h"
#include "support/pixels.h"

using namespace engine;
using test::HasPixel;
using test::Near;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

const Rect Whole(0, 0, 1, 1);

Ref<Texture> Solid(Color color) {
    return New<Texture>(Bitmap(4, 4, color));
}

class GraphicsTest : public EngineTest {
protected:
    GraphicsTest() {
        Screen::SetDisplaySize(100, 100);
        // The handler reads m_List when a picture is collected, not here, so shapes added later
        // still show, and an untouched list is handed over again at the next capture.
        DrawQueue::Collecting() += [this](DrawQueue& queue) { queue.AddOverlay(m_List); };
    }

    void Fill(const Rect& area, Color color, const DrawState& state = {}) {
        m_List.AddRect(state, nullptr, area, Whole, color);
    }

    /// Ten pixels to the unit, looking along z at the origin.
    static Ref<Camera> AddCamera() {
        const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->GetSceneObject()->SetTag("MainCamera");
        camera->GetTransform()->SetPosition({0, 0, -10});
        // On a screen of 100 pixels, a world x or y lands at pixel 50 + 10 * value: a cube at x 4
        // is centred on pixel 90, however far away it stands.
        camera->Orthographic = true;
        return camera;
    }

    static Ref<MeshRenderer> AddCube(Vector3 position, float size, Color color) {
        const auto cube = SceneObject::Create("Cube")->AddComponent<MeshRenderer>();
        cube->SetMesh(Mesh::Cube());
        cube->GetMaterial()->Blend = BlendMode::Opaque;
        cube->GetMaterial()->SetColor(color);
        cube->GetTransform()->SetPosition(position);
        cube->GetTransform()->SetLocalScale(Vector3(size));
        return cube;
    }

    DrawList m_List;
};

TEST_F(GraphicsTest, LaterShapesBlendOverEarlierOnes) {
    Fill({0, 0, 60, 60}, Color::Red);
    Fill({40, 40, 60, 60}, Color::Blue.WithAlpha(0.5f));

    const Bitmap picture = Graphics::Capture();

    EXPECT_THAT(picture, HasPixel(10, 10, Color::Red));
    EXPECT_THAT(picture, HasPixel(50, 50, Color(0.5f, 0, 0.5f)));
    EXPECT_THAT(picture, HasPixel(90, 90, Color(0, 0, 0.5f)));
    EXPECT_THAT(picture, HasPixel(10, 90, Color::Black));
}

TEST_F(GraphicsTest, OneDrawCallServesFourTexturesAndEachShapeKeepsItsOwn) {
    const std::array colors{Color::Red, Color::Green, Color::Blue, Color::Yellow, Color::Cyan};
    std::vector<Ref<Texture>> textures;
    for (const Color& color : colors) textures.push_back(Solid(color));
    // Shapes 0 to 5 share four textures and fit in one call. Shape 6 brings in the fifth texture
    // and with it the second call. No two neighbours share a texture, so a call at each change
    // would make seven.
    const std::array<size_t, 7> order{0, 1, 0, 2, 3, 1, 4};
    for (size_t i = 0; i < order.size(); ++i) {
        m_List.AddRect({}, textures[order[i]], Rect(10.0f * i, 0, 10, 10), Whole, Color::White);
    }

    const Bitmap picture = Graphics::Capture();

    for (size_t i = 0; i < order.size(); ++i) EXPECT_THAT(picture, HasPixel(10 * i + 5, 5, colors[order[i]]));
    EXPECT_EQ(Graphics::Stats().DrawCalls, 2);
}

TEST_F(GraphicsTest, SpritesAreUprightAndFollowWritesToTheirTexture) {
    const auto texture = New<Texture>(Bitmap(8, 8, Color::Blue));
    texture->Filter = TextureFilter::Point;
    // Fills columns 4 to 7 of rows 0 and 1, the upper half of the sprite cut out below. Row 0 is
    // the top, so red belongs at y 90; an upside-down sprite would show it at y 10.
    texture->Write(Bitmap(4, 2, Color::Red), 4, 0);
    m_List.AddRect({}, texture, {0, 0, 100, 100}, Sprite(texture, {4, 0, 4, 4}).Uv(), Color::White);
    EXPECT_THAT(Graphics::Capture(), AllOf(HasPixel(50, 90, Color::Red), HasPixel(50, 10, Color::Blue)));

    // Eight columns from column 2 run past the edge of the texture, so only columns 2 to 7 can
    // take them. Rows 2 and 3 are the sprite's lower half. The list is not refilled: the picture
    // has to follow the texture itself.
    texture->Write(Bitmap(8, 2, Color::Green), 2, 2);

    EXPECT_THAT(Graphics::Capture(), AllOf(HasPixel(50, 90, Color::Red), HasPixel(50, 10, Color::Green)));
}

TEST_F(GraphicsTest, AStillPictureIsDrawnOnceAndAnyChangeThatShowsDrawsItAgain) {
    const auto camera = AddCamera();
    const auto cube = AddCube({0, 0, 0}, 2, Color::Red);
    const auto material = New<Material>();
    const auto texture = Solid(Color::Blue);
    const auto refill = [&](Color color) {
        m_List.Clear();
        m_List.AddRect({.Surface = material}, texture, {0, 0, 50, 50}, Whole, color);
    };
    refill(Color::White);
    ASSERT_TRUE(Graphics::RenderIfChanged());

    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a shape's colour", [&] { refill(Color::Green); }},
        {"a material's property, set directly", [&] { material->Properties.Colors["_Color"] = Color::Red; }},
        {"a global that drawing reads", [] { Material::Globals().Floats["_Desaturate"] = 1; }},
        {"a texture's pixels", [&] { texture->Write(Bitmap(2, 2, Color::Red), 0, 0); }},
        {"a mesh's place", [&] { cube->GetTransform()->SetPosition({1, 0, 0}); }},
        {"a camera's background", [&] { camera->BackgroundColor = Color::Green; }},
        {"the screen's size", [] { Screen::SetDisplaySize(120, 100); }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        // Without this check a renderer that draws every time would pass too. It also shows that
        // one drawing took up the change before.
        EXPECT_FALSE(Graphics::RenderIfChanged()) << "before it";
        make();
        EXPECT_TRUE(Graphics::RenderIfChanged());
    }
    Material::Globals().Floats["_NotDrawn"] = 5;
    EXPECT_FALSE(Graphics::RenderIfChanged()) << "a property that nothing draws changes nothing";
}

TEST_F(GraphicsTest, ClippingAndNestedMasksHideWhatLiesOutside) {
    const Rect screen(0, 0, 100, 100);
    const Rect outer(0, 0, 60, 60);
    const Rect inner(40, 40, 60, 60);
    Fill(screen, Color::Yellow, {.Clip = Rect(80, 0, 20, 20)});
    // A push is made at the depth it finds, and what it masks is drawn one deeper: outer at 0,
    // inner at 1, red at 2. Red is thus cut to where both masks overlap, 40 to 60 each way.
    Fill(outer, Color::White, {.Mask = MaskOp::Push});
    Fill(inner, Color::White, {.Mask = MaskOp::Push, .MaskDepth = 1});
    Fill(screen, Color::Red, {.MaskDepth = 2});
    // A pop repeats the shape and depth of its push. Green at depth 1 is then cut by the outer
    // mask alone and ends at x 60.
    Fill(inner, Color::White, {.Mask = MaskOp::Pop, .MaskDepth = 1});
    Fill({0, 0, 100, 45}, Color::Green, {.MaskDepth = 1});
    Fill(outer, Color::White, {.Mask = MaskOp::Pop});

    const Bitmap picture = Graphics::Capture();

    EXPECT_THAT(picture, HasPixel(90, 10, Color::Yellow));
    EXPECT_THAT(picture, HasPixel(50, 55, Color::Red));
    EXPECT_THAT(picture, HasPixel(50, 42, Color::Green));
    // The first point lies in the inner mask only, the last under the green shape but outside the
    // outer mask. At 10, 55 the outer mask was pushed but nothing drawn, so black shows that a
    // mask's own white is not painted.
    for (const auto [x, y] : {std::pair(80, 80), {10, 55}, {70, 30}})
        EXPECT_THAT(picture, HasPixel(x, y, Color::Black));
}

TEST_F(GraphicsTest, MaterialPropertiesOverrideGlobalOnesAndNeedNoRebuild) {
    const auto material = New<Material>();
    Fill({0, 0, 50, 50}, Color::Green, {.Surface = material});
    Fill({50, 0, 50, 50}, Color::Green);

    Material::Globals().Floats["_Desaturate"] = 1;
    // Zero is a value like any other here and must win over the global 1. The right half has no
    // material of its own and turns to the grey of pure green, about 0.59.
    material->SetFloat("_Desaturate", 0);

    EXPECT_THAT(Graphics::Capture(),
                AllOf(HasPixel(25, 25, Color::Green), HasPixel(75, 25, Color(0.59f, 0.59f, 0.59f))));
}

TEST_F(GraphicsTest, MeshesAreDepthTestedLitAndCulledByLayer) {
    const auto camera = AddCamera();
    camera->BackgroundColor = Color::Blue;
    camera->CullingMask = 1;
    AddCube({0, 0, 0}, 2, Color::Red);
    // Covers pixels 30 to 70 with its front at z 3, behind the red cube's 40 to 60 at z -1. It is
    // added later, so red in the middle comes from depth and not from order.
    AddCube({0, 0, 5}, 4, Color::Green);
    AddCube({-4, 4, 0}, 1, Color::Red)->GetSceneObject()->SetLayer(3);
    AddCube({4, 4, 0}, 1, Color::White)->GetMaterial()->Shader = Material::LitShader;
    Light::Ambient() = Color(0.2f, 0.2f, 0.2f);
    const auto sun = SceneObject::Create("Sun")->AddComponent<Light>();
    sun->Tint = Color::Red;
    // The light meets the face towards the camera at 60 degrees, and cos 60 is 0.5: red becomes
    // 0.2 + 0.5 = 0.7, while green and blue keep the ambient 0.2.
    sun->GetTransform()->SetEulerAngles({0, 60, 0});

    const Bitmap picture = Graphics::Capture();

    EXPECT_THAT(picture, HasPixel(50, 50, Color::Red));
    EXPECT_THAT(picture, HasPixel(65, 50, Color::Green));
    EXPECT_THAT(picture, HasPixel(10, 90, Color::Blue));
    EXPECT_THAT(picture, HasPixel(90, 90, Color(0.7f, 0.2f, 0.2f)));
}

TEST_F(GraphicsTest, PerspectiveProjectionAgreesWithThePicture) {
    Screen::SetDisplaySize(100, 200);
    const auto camera = AddCamera();
    camera->Orthographic = false;
    camera->GetTransform()->SetPosition({3, 8, -6});
    camera->GetTransform()->LookAt({0, 0, 0});
    const Vector3 place(1.5f, 0, 2);
    AddCube(place, 0.5f, Color::Red);

    // The z of this point carries the depth that ScreenToWorldPoint needs to find the way back.
    // The ray gets only x and y.
    const Vector3 point = camera->WorldToScreenPoint(place);
    const Ray ray = camera->ScreenPointToRay(Vector2(point));

    EXPECT_THAT(Graphics::Capture(), HasPixel(point.x, point.y, Color::Red));
    EXPECT_THAT(camera->ScreenToWorldPoint(point), Near(place));
    EXPECT_THAT(ray.GetPoint(Distance(ray.Origin, place)), Near(place));
}

TEST_F(GraphicsTest, ARenderTextureShowsWhatItsCameraSees) {
    const auto camera = AddCamera();
    camera->TargetTexture = New<RenderTexture>(32, 32);
    camera->BackgroundColor = Color::Clear;
    // The cube spans y 0 to 5, the upper half of the camera's view. Below it the target stays
    // clear and lets the green fill through. The target must be drawn before the overlay samples
    // it in the same capture.
    AddCube({0, 2.5f, 0}, 5, Color::Red);
    Fill({0, 0, 100, 100}, Color::Green);
    m_List.AddRect({}, camera->TargetTexture, {0, 0, 100, 100}, Whole, Color::White);

    EXPECT_THAT(Graphics::Capture(), AllOf(HasPixel(50, 75, Color::Red), HasPixel(50, 25, Color::Green)));
}

TEST_F(GraphicsTest, DebugLinesShowOnlyOnRequestAndExpire) {
    AddCamera();
    // At ten pixels to the unit, y 0.05 is 50.5, the middle of pixel row 50, so rounding cannot
    // push the line onto a neighbouring row.
    DebugLines::Draw({-5, 0.05f, 0}, {5, 0.05f, 0}, Color::Red, 1);
    DebugLines::Draw({}, Axis::Up, Color::Green);
    EXPECT_THAT(Graphics::Capture(), HasPixel(20, 50, Color::Black));
    DebugLines::SetVisible(true);
    EXPECT_THAT(Graphics::Capture(), HasPixel(20, 50, Color::Red));

    Step();
    EXPECT_EQ(DebugLines::Current().size(), 1u);
    StepFor(1.1f);
    EXPECT_TRUE(DebugLines::Current().empty());
}

TEST_F(GraphicsTest, ARendererCopiesItsSharedMaterialOnce) {
    const auto shared = New<Material>();
    const auto cube = AddCube({}, 1, Color::White);
    cube->SetSharedMaterial(shared);

    // The first GetMaterial after SetSharedMaterial makes the copy, and SharedMaterial returns
    // that copy from then on. The shared original must stay white.
    cube->GetMaterial()->SetColor(Color::Red);

    EXPECT_EQ(shared->GetColor(), Color::White);
    EXPECT_EQ(cube->GetMaterial(), cube->GetMaterial());
    EXPECT_EQ(cube->SharedMaterial()->GetColor(), Color::Red);
}

TEST_F(GraphicsTest, ALoweredResolutionScalesTheSafeAreaAndOutlastsAResize) {
    Screen::SetDisplay({.Width = 1440, .Height = 3200, .InsetTop = 200});
    // Half the display each way, so the inset of 200 becomes 100 and the safe area is 1600 - 100 =
    // 1500 high. The scale is what lasts, not the size: a display of 1000 by 2000 later gives 500
    // by 1000.
    Screen::SetResolution(720, 1600);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 720, 1500));

    Screen::SetDisplaySize(1000, 2000);

    EXPECT_EQ(Screen::Size(), Vector2(500, 1000));
}

TEST_F(GraphicsTest, SvgAndPngKeepTheirPixels) {
    const Bitmap art = Bitmap::DecodeSvg(
        R"(<svg width="10" height="20"><rect width="10" height="10" fill="#ff0000" fill-opacity="0.5"/></svg>)", 2);
    const auto texture = New<Texture>();
    texture->SetEncoded(art.EncodePng());

    EXPECT_EQ(texture->Size(), Vector2(20, 40));
    // At scale 2 the rectangle fills rows 0 to 19 of 40. Here y 30 from the bottom is row 9 from
    // the top, inside it; row 35 below is outside and clear.
    EXPECT_THAT(texture->Pixels(), HasPixel(10, 30, Color::Red.WithAlpha(0.5f)));
    EXPECT_EQ(texture->Pixels().At(10, 35).a, 0);
    EXPECT_EQ(Graphics::DeviceName(), "") << "decoding needs no GL";
}

TEST_F(GraphicsTest, ADrawnImageReadsBackTheSamePixelsFromTheGpu) {
    Bitmap art(4, 4, Color::Blue);
    for (int x = 0; x < 4; ++x) {
        art.At(x, 0) = Color::Red;
        art.At(x, 3) = Color::Clear;
    }
    const auto texture = New<Texture>(art);
    m_List.AddRect({}, texture, {0, 0, 100, 100}, Whole, Color::White);
    Graphics::Capture();

    EXPECT_EQ(texture->Pixels().Pixels()[0], Color32(Color::Red));
    EXPECT_EQ(texture->Pixels().At(2, 1), Color32(Color::Blue));
    EXPECT_EQ(texture->Pixels().At(3, 3).a, 0);
}

TEST_F(GraphicsTest, ACoverageTextureDrawsWhiteWithItsCoverageAsAlpha) {
    const auto coverage = New<CoverageTexture>(4, 4);
    // Eight bytes are two rows of four. Rows 0 and 1 get full coverage, rows 2 and 3 get 128 of
    // 255, about half, which mixes red and blue to (0.5, 0, 0.5). As the bytes are written
    // directly, MarkChanged has to name the rows.
    std::fill_n(coverage->Coverage().begin(), 8, uint8_t{255});
    std::fill_n(coverage->Coverage().begin() + 8, 8, uint8_t{128});
    coverage->MarkChanged(0, 4);
    coverage->Filter = TextureFilter::Point;
    Fill({0, 0, 100, 100}, Color::Blue);
    m_List.AddRect({}, coverage, {0, 0, 100, 100}, Whole, Color::Red);
    EXPECT_THAT(Graphics::Capture(), AllOf(HasPixel(50, 90, Color::Red), HasPixel(50, 10, Color(0.5f, 0, 0.5f))));

    std::fill_n(coverage->Coverage().begin(), 8, uint8_t{0});
    coverage->MarkChanged(0, 2);

    EXPECT_THAT(Graphics::Capture(), AllOf(HasPixel(50, 90, Color::Blue), HasPixel(50, 10, Color(0.5f, 0, 0.5f))));
}

TEST_F(GraphicsTest, ABrokenImageLogsOnceAndShowsAFallback) {
    const std::string png = Bitmap(32, 32, Color::Green).EncodePng();
    std::string huge = png;
    // Byte 16 of a PNG is the highest byte of its width, after 8 bytes of signature and 8 of chunk
    // length and type. The width of 32 becomes 0x7F000020, more than two thousand million pixels.
    huge[16] = 0x7F;
    for (const std::string& bytes :
         {png.substr(0, 50), huge, std::string("text"), std::string("<svg"), std::string()}) {
        const auto texture = New<Texture>();
        texture->SetEncoded(bytes);

        EXPECT_EQ(texture->Pixels().At(0, 0), Color32(Color::Magenta));
        // Asking again must not log again: one error is expected for both reads.
        texture->Pixels();
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("is broken")));
    }
}

} // namespace

TEST_F(GraphicsTest, ThreeColourAmbientLightsSurfacesByTheWayTheyFace) {
    const auto camera = AddCamera();
    AddCube({0, 0, 0}, 4, Color::White)->GetMaterial()->Shader = Material::LitShader;
    // The colours light faces turned up, sideways and down, in that order, and the views below
    // look at one such face each. No lamp is added, so the pixel shows ambient light alone.
    Light::Ambient() = AmbientLight(Color(0.8f, 0.2f, 0.2f), Color(0.2f, 0.8f, 0.2f), Color(0.2f, 0.2f, 0.8f));
    const struct {
        Vector3 From;
        Vector3 Euler;
        Color Seen;
    } views[] = {
        {{0, 10, 0}, {90, 0, 0}, Color(0.8f, 0.2f, 0.2f)},
        {{0, 0, -10}, {0, 0, 0}, Color(0.2f, 0.8f, 0.2f)},
        {{0, -10, 0}, {-90, 0, 0}, Color(0.2f, 0.2f, 0.8f)},
    };
    for (const auto& view : views) {
        camera->GetTransform()->SetPosition(view.From);
        camera->GetTransform()->SetEulerAngles(view.Euler);
        EXPECT_THAT(Graphics::Capture(), HasPixel(50, 50, view.Seen));
    }
    Light::Ambient() = Color(0.4f, 0.4f, 0.4f);
    EXPECT_THAT(Graphics::Capture(), HasPixel(50, 50, Color(0.4f, 0.4f, 0.4f)));
}

TEST_F(GraphicsTest, ALightmapLightsOnlyAMeshWithSecondCoordinates) {
    AddCamera();
    Light::Ambient() = Color(0.2f, 0.2f, 0.2f);
    Lightmaps::All() = {{.LightmapColor = Solid(Color(0, 0.5f, 1))}};
    const auto plain = AddCube({-2, 0, 0}, 2, Color::White);
    const auto baked = AddCube({2, 0, 0}, 2, Color::White);
    std::vector<MeshVertex> vertices = Mesh::Cube()->Vertices();
    // Uv2 is all that sets this mesh apart from the plain cube; shader and lightmap index are the
    // same for both. The vertices are a copy, so the shared cube keeps its own.
    for (MeshVertex& vertex : vertices) vertex.Uv2 = vertex.Uv;
    const auto unwrapped = New<Mesh>();
    unwrapped->SetGeometry(std::move(vertices), Mesh::Cube()->SubMeshes());
    baked->SetMesh(unwrapped);
    for (const auto& cube : {plain, baked}) {
        cube->GetMaterial()->Shader = Material::LitShader;
        cube->LightmapIndex = 0;
    }

    const Bitmap picture = Graphics::Capture();
    EXPECT_THAT(picture, HasPixel(30, 50, Color(0.2f, 0.2f, 0.2f))) << "no second coordinates, no lightmap";
    EXPECT_THAT(picture, HasPixel(70, 50, Color(0, 0.5f, 1)));
    Lightmaps::All().clear();
}

TEST_F(GraphicsTest, AnIndexedSheetShowsOnlyTheCellThatItsRendererNumbers) {
    AddCamera()->BackgroundColor = Color::Black;
    // Cell 0 is empty, cell 1 a cube on the left, cell 2 one on the right.
    const std::vector<MeshVertex>& cube = Mesh::Cube()->Vertices();
    const Mesh::Triangles& faces = Mesh::Cube()->SubMeshes().front();
    std::vector<MeshVertex> vertices;
    std::vector<Mesh::Triangles> cells(3);
    for (const float x : {-2.0f, 2.0f}) {
        Mesh::Triangles& cell = cells[vertices.empty() ? 1 : 2];
        // Indices are shifted by the vertices already stored, so this must run before the loop
        // below adds this cube's own. The cell is chosen the same way: no vertices yet means the
        // first pass, cell 1.
        for (const uint32_t index : faces) cell.push_back(index + static_cast<uint32_t>(vertices.size()));
        for (MeshVertex vertex : cube) {
            vertex.Position = vertex.Position * 2.0f + Vector3(x, 0, 0);
            vertices.push_back(vertex);
        }
    }
    const auto sheet = New<Mesh>();
    sheet->SetGeometry(std::move(vertices), std::move(cells));
    const auto symbol = AddCube({0, 0, 0}, 1, Color::Red);
    symbol->SetMesh(sheet);
    symbol->GetMaterial()->SetFloat(Material::IndexedSheetProperty, 1);
    symbol->GetMaterial()->SetFloat(Material::IndexProperty, 1);

    const auto shows = [&](bool left, bool right) {
        const Bitmap picture = Graphics::Capture();
        return testing::Value(picture, HasPixel(30, 50, left ? Color::Red : Color::Black)) &&
               testing::Value(picture, HasPixel(70, 50, right ? Color::Red : Color::Black));
    };
    EXPECT_TRUE(shows(true, false)) << "without an override, the material's number";
    symbol->Overrides.Floats[std::string(Material::IndexProperty)] = 2;
    EXPECT_TRUE(shows(false, true));
    // The empty cell, one past the last and one below the first: each draws nothing and must not
    // fall back to the material's 1.
    for (const float none : {0.0f, 3.0f, -1.0f}) {
        symbol->Overrides.Floats[std::string(Material::IndexProperty)] = none;
        EXPECT_TRUE(shows(false, false)) << none;
    }
    const Ref<Material> plain = symbol->GetMaterial();
    plain->SetFloat(Material::IndexedSheetProperty, 0);
    // One material for each of the three sub-meshes. The override of -1 is still set but has no
    // effect once the sheet property is 0.
    symbol->SetSharedMaterials({plain, plain, plain});
    EXPECT_TRUE(shows(true, true)) << "a plain material shows every sub-mesh";
}

TEST_F(GraphicsTest, AHitAddsItsInnerColourFacingTheCameraAndItsOuterOneTowardsTheOutline) {
    AddCamera();
    Light::Ambient() = Color::Black;
    const auto cube = AddCube({0, 0, 0}, 4, Color::White);
    const Ref<Material> material = cube->GetMaterial();
    material->Shader = Material::LitShader;
    material->SetColor(Material::HitInnerProperty, Color(0, 0.8f, 0));
    material->SetColor(Material::HitOuterProperty, Color(0.8f, 0, 0));
    EXPECT_THAT(Graphics::Capture(), HasPixel(50, 50, Color::Black));

    material->SetFloat(Material::HitFadeProperty, 1);
    EXPECT_THAT(Graphics::Capture(), HasPixel(50, 50, Color(0, 0.8f, 0)));
    // At 60 degrees the face is halfway to its outline: a quarter of the way from inner to outer.
    cube->GetTransform()->SetEulerAngles({0, 60, 0});
    // With cos 60 = 0.5, the share of the outer colour is (1 - 0.5) squared = 0.25: red 0.25 * 0.8
    // = 0.2, green 0.75 * 0.8 = 0.6. The turned front covers about pixels 23 to 43, so x 35 is on
    // it.
    EXPECT_THAT(Graphics::Capture(), HasPixel(35, 50, Color(0.2f, 0.6f, 0)));
    // The renderer's 0.5 wins over the material's 1 and halves both channels.
    cube->Overrides.Floats.insert_or_assign(std::string(Material::HitFadeProperty), 0.5f);
    EXPECT_THAT(Graphics::Capture(), HasPixel(35, 50, Color(0.1f, 0.3f, 0)));
}
