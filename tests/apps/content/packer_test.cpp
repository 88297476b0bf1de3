/*
 * Builds small content trees with the packer and loads the results through the engine, so that
 * both sides of the format are checked together. A shared set of sources covers constants,
 * templates, a split bundle, an atlas and built-in content. The tests follow references through
 * loading, then look at the lifetime of assets, the tables made for the host, incremental builds
 * and the reporting of faults. Tests that load content install the built package first and open
 * the bundles they need themselves.
 */
#include "apps/content/pack/packer.h"

#include <optional>

#include "engine/assets/atlas_binding.h"
#include "engine/assets/binary_asset.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/nrbf.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/base/exception.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/register.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/leftovers.h"
#include "support/source_folder.h"

using namespace engine;
using test::PlainSvg;
using test::SourceFolder;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace packer_test {

// A data asset that can refer to another of its own class, even to itself, and to a texture.
class PackedNotes : public DataAsset {
public:
    OrderedMap<std::string, std::string> m_Texts;
    Ref<PackedNotes> m_Next;
    Ref<Texture> m_Paper;
};

// Has a field for each kind of value the tests follow: a number, a constant, an object, a
// component, a sprite and a data asset.
class PackedLamp : public Behaviour {
public:
    int m_Watts = 0;
    Color m_Tint;
    Ref<SceneObject> m_Switch;
    Ref<PackedLamp> m_Twin;
    Ref<Sprite> m_Icon;
    Ref<PackedNotes> m_Notes;
    // Stays at -1 until Awake has run, so it also tells a live lamp from a dormant one. It is not
    // registered below, so content cannot set it.
    int TwinWattsAtAwake = -1;

private:
    // Reads a field of another component on purpose. The right number appears only if the fields
    // of the twin were filled before this Awake ran.
    void Awake() override { TwinWattsAtAwake = m_Twin ? m_Twin->m_Watts : 0; }
};

} // namespace packer_test

// The sources name these fields without the prefix: m_Texts is written as Texts.
QUOR_REGISTER(packer_test::PackedNotes) {
    QUOR_FIELDS(m_Texts, m_Next, m_Paper);
}

QUOR_REGISTER(packer_test::PackedLamp) {
    QUOR_FIELDS(m_Watts, m_Tint, m_Switch, m_Twin, m_Icon, m_Notes);
}

namespace packer_test {
namespace {

// Constants can build on each other: Tint is "$glow", which is "$warm" at half opacity. A doubled
// "$" stands for a plain one. The rooms bundle is split, so Lamp and Hall each get a bundle of
// their own, and Hall.extra.part adds its object to the Hall scene.
const SourceFolder::Files SOURCES = {
    {"palette.constants", R"({ warm: "#ff8000", glow: "$warm@0.5", bright: { Watts: 100, Tint: "$glow" } })"},
    {"builtin/First.scene", "{ /Start: {} }"},
    {"builtin/Configs/Rules.asset", R"({ PackedNotes: { Texts: { price: "$$free" }, Next: "Rules" } })"},
    {"content/art/bundle.json", "{}"},
    {"content/art/bulb.svg", PlainSvg(20, 10, "$warm", R"(data-border="1 2 3 4")")},
    {"content/icons/bundle.json", "{}"},
    {"content/icons/Icons.atlas", "{}"},
    {"content/icons/coin.svg", PlainSvg(9, 9, "#00ff00", R"(data-border="4")")},
    {"content/icons/more/gem.svg", PlainSvg(16, 32, "#0000ff")},
    {"content/rooms/bundle.json", "{ split: true }"},
    {"content/rooms/Lamp.template", R"({
        PackedLamp: { use: "$bright", Switch: "Switch", Icon: "bulb", Notes: "Rules" }, // the usual one
        /Base: { /Switch: {}, /Cable: {} },
    })"},
    {"content/rooms/Hall.scene", R"({
        /Left: { template: "Lamp", PackedLamp: { Twin: "Right" } },
        /Right: {
            template: "Lamp", position: [1, 2, 3],
            PackedLamp: { Watts: 40, Switch: "Cord", Icon: "coin", Twin: "@Lamp" },
            /Base/Switch: null,
            /Base/Cord: { before: "Cable", active: false },
        },
    })"},
    {"content/rooms/Hall.extra.part", "{ /Rug: {} }"},
};

class PackerTest : public EngineTest {
protected:
    // Opens just this one bundle. Those it depends on are not opened with it, so a test has to
    // open them too or expect errors.
    Ref<AssetBundle> Open(const std::string& name) const {
        return AssetBundle::LoadFromFile(m_Folder.ContentBundle(name));
    }

    void BuildAndInstall() {
        m_Folder.MustBuild();
        m_Package.emplace(m_Folder.Output() / "package");
    }

    // Maps each path to the content of its file, so that two outputs can be compared byte for
    // byte. The cache is left out, as it is not part of what a build delivers.
    static std::map<std::string, std::string> FilesOf(const SourceFolder& folder) {
        std::map<std::string, std::string> files;
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder.Output())) {
            const std::string path = file.path().lexically_relative(folder.Output());
            if (file.is_regular_file() && !path.starts_with(".cache")) files[path] = ReadTextFile(file);
        }
        return files;
    }

    static Ref<PackedLamp> LampNamed(std::string_view name) {
        return SceneObject::Find(name)->GetComponent<PackedLamp>();
    }

    // Declared before the package, so it is destroyed after it and the package never outlives the
    // files it was made from.
    SourceFolder m_Folder{SOURCES};
    std::optional<test::InstalledPackage> m_Package;
};

TEST_F(PackerTest, ASceneComesBackWithItsTemplatesOverridesAndReferences) {
    BuildAndInstall();
    ASSERT_TRUE(LoadScene("First"));
    // The returned references are dropped at once. The bundles stay loaded all the same, and the
    // scene is found in them.
    for (const char* name : {"art", "rooms/lamp", "rooms/hall"}) Open(name);
    const Ref<AsyncOperation> load = LoadSceneAsync("Hall");
    // Even with every bundle open, the scene is not there until a step has run.
    EXPECT_FALSE(load->IsDone());
    Step();
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(Scene::Active()->Name(), "Hall");
    EXPECT_FALSE(SceneObject::Find("Start"));
    EXPECT_TRUE(SceneObject::Find("Rug"));

    const Ref<PackedLamp> left = LampNamed("Left");
    EXPECT_EQ(left->m_Watts, 100);
    // The colour of "$warm" is ff8000, and an opacity of 0.5 becomes the alpha byte 80.
    EXPECT_EQ(left->m_Tint.ToHexRgba(), "FF800080");
    EXPECT_EQ(left->m_Switch->Path(), "Left/Base/Switch");
    // The twin of Left is Right, whose own 40 replaces the 100 of the constant. Left must see that
    // 40 in Awake, whichever of the two wakes first.
    EXPECT_EQ(left->TwinWattsAtAwake, 40);
    EXPECT_EQ(left->m_Icon->Border, (SpriteBorder{1, 2, 3, 4}));
    // The last pixel of a picture of 20 by 10, in the full colour of "$warm".
    EXPECT_EQ(left->m_Icon->GetTexture()->Pixels().At(19, 9), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(left->m_Notes, Resources::Load<PackedNotes>("Configs/Rules"));
    // The asset names itself as Next, and this has to lead back to the same object and not to a
    // second copy.
    EXPECT_EQ(left->m_Notes->m_Next, left->m_Notes);
    EXPECT_EQ(left->m_Notes->m_Texts.at("price"), "$free");

    const Ref<PackedLamp> right = LampNamed("Right");
    EXPECT_EQ(right->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(right->m_Tint, left->m_Tint);
    // Right removes the Switch it has from the template and puts a Cord before the Cable, so the
    // Cord becomes the first child.
    EXPECT_EQ(right->m_Switch->Path(), "Right/Base/Cord");
    EXPECT_EQ(right->m_Switch->GetTransform()->SiblingIndex(), 0);
    EXPECT_FALSE(right->m_Switch->ActiveSelf());
    // With the "@" the twin is the template asset and not an object in the scene, so its Awake has
    // not run.
    EXPECT_EQ(right->m_Twin->TwinWattsAtAwake, -1) << "a template stays dormant";
}

TEST_F(PackerTest, AMissingSceneOrDependencyIsLoggedAndTheGameGoesOn) {
    BuildAndInstall();
    LoadScene("First");
    // No content bundle is open, so Hall cannot be found. The operation still ends, and the scene
    // that was active stays.
    const Ref<AsyncOperation> load = LoadSceneAsync("Hall");
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Hall")));
    EXPECT_TRUE(SceneObject::Find("Start"));

    // The art bundle is closed, so only the icon is missing. Rules is built in and needs no
    // bundle.
    const Ref<PackedLamp> lamp = Open("rooms/lamp")->LoadAsset<PackedLamp>("Lamp");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("bulb")));
    EXPECT_FALSE(lamp->m_Icon);
    EXPECT_TRUE(lamp->m_Notes);
}

TEST_F(PackerTest, AtlasSpritesAreBoundLateToEitherResolution) {
    BuildAndInstall();
    std::vector<std::string> requested;
    // Only notes the tag and leaves the Supply uncalled, so the coin has no texture until an atlas
    // is registered below.
    AtlasBinding::AtlasRequested() +=
        [tags = &requested](std::string tag, AtlasBinding::Supply) { tags->push_back(tag); };
    for (const char* name : {"art", "rooms/lamp", "rooms/hall"}) Open(name);
    LoadScene("Hall");
    const Ref<Sprite> coin = LampNamed("Right")->m_Icon;
    EXPECT_THAT(requested, ElementsAre("Icons"));
    EXPECT_FALSE(coin->GetTexture());

    const Ref<AssetBundle> icons = Open("icons");
    // A sprite packed into an atlas cannot be loaded from the bundle by its own name.
    EXPECT_FALSE(icons->Contains("coin"));
    // The coin is 9 pixels wide, and half of that is rounded up to 5 in the low atlas. The second
    // registration binds the same sprite object again.
    for (const auto& [name, side] : {std::pair("Icons", 9), std::pair("Icons_Low", 5)}) {
        AtlasBinding::Register(icons->LoadAsset<SpriteAtlas>(name));
        const PixelRect region = coin->Region();
        EXPECT_EQ(region.Width, side);
        // A border of 4 pixels at 100 pixels per unit is 0.04. The ratio has to stay the same in
        // the low atlas, or borders would change their size on screen.
        EXPECT_EQ(coin->Border.Left / coin->PixelsPerUnit, 0.04f);
        // Looks at the pixels diagonally just outside the sprite, at -1 and at 9 or 5. They must
        // repeat its colour, so that filtering at the edge does not mix in a neighbour.
        for (const int offset : {-1, side}) {
            EXPECT_EQ(coin->GetTexture()->Pixels().At(region.X + offset, region.Y + offset), (Color32{0, 255, 0, 255}));
        }
    }
    // The two are the coin and the gem, which lies in a subfolder of the atlas.
    EXPECT_EQ(icons->LoadAssetWithSubAssets<Sprite>("Icons").size(), 2u);
}

TEST_F(PackerTest, AssetsLastWhileTheyAreUsedAndTheirBundleIsLoaded) {
    BuildAndInstall();
    const Ref<AssetBundle> art = Open("art");
    // The name exists but the class does not match, so the request completes without an asset.
    const Ref<AssetRequest> request = art->LoadAssetAsync<PackedNotes>("bulb");
    // Weak, so nothing holds the sprite and the next unloading may take it.
    const Weak<Sprite> unused = art->LoadAsset<Sprite>("bulb");
    Resources::UnloadUnusedAssets();
    Step();
    EXPECT_TRUE(request->IsDone() && !request->GetAsset()) << "it is of another type";
    EXPECT_FALSE(unused);

    // Held strongly this time. The sprite in turn keeps its texture, so the load below finds the
    // same texture object and does not make a new one.
    const Ref<Sprite> used = art->LoadAsset<Sprite>("bulb");
    Resources::UnloadUnusedAssets();
    Step();
    EXPECT_EQ(art->LoadAsset<Texture>("bulb"), used->GetTexture());
    // Passing true destroys the loaded assets as well, even those still held, and the references
    // to them then test as false.
    art->Unload(true);
    EXPECT_FALSE(art || used || used->GetTexture());
    EXPECT_FALSE(art->LoadAsset<Sprite>("bulb"));

    EXPECT_EQ(Resources::LoadAll<PackedNotes>("Configs").size(), 1u);
    // The path has to be a whole folder name, since the beginning of one finds nothing.
    EXPECT_THAT(Resources::LoadAll<PackedNotes>("Conf"), IsEmpty());
}

TEST_F(PackerTest, TheHostGetsAManifestASizeTableAndACatalogue) {
    m_Folder.MustBuild();
    const auto manifest = Open("AndroidContentABM")->LoadAsset<AssetBundleManifest>(AssetBundleManifest::AssetName);
    EXPECT_THAT(manifest->GetAllAssetBundles(), ElementsAre("art", "icons", "rooms/hall", "rooms/lamp",
                                                            "androidcontentabmcatalogue", "androidcontentabmsizes"));
    // The icons bundle is not listed although Right shows the coin, because sprites of an atlas
    // are bound later, when the atlas is registered.
    EXPECT_THAT(manifest->GetAllDependencies("rooms/hall"), ElementsAre("art", "rooms/lamp"));

    const NrbfValue sizes =
        ReadNrbf(Open("androidcontentabmsizes")->LoadAsset<BinaryAsset>("AndroidContentABMSizes")->GetBytes());
    // One fewer than the six bundles that the manifest names.
    EXPECT_EQ(sizes.AsDictionary().size(), 5u);
    for (const auto& [name, size] : sizes.AsDictionary())
        EXPECT_EQ(size->AsUInt64(), file_size(m_Folder.ContentBundle(name)));

    const NrbfValue catalogue =
        ReadNrbf(Open("androidcontentabmcatalogue")->LoadAsset<BinaryAsset>("AndroidContentABMCatalogue")->GetBytes());
    EXPECT_EQ(catalogue.TypeName(), "Core.AssetBundleCatalogue");
    std::vector<std::string> entries;
    for (const auto& [asset, bundle] : catalogue.Member("m_AssetsToBundle").AsDictionary()) {
        entries.push_back(asset + " " + bundle->AsString());
    }
    // The atlas is entered under both resolutions, while the coin and the gem in it have no
    // entries of their own.
    EXPECT_THAT(entries,
                ElementsAre("bulb art", "Icons icons", "Icons_Low icons", "Hall rooms/hall", "Lamp rooms/lamp"));
}

TEST_F(PackerTest, AChangeWritesOnlyWhatItTouchesAndGivesTheBytesOfACleanBuild) {
    m_Folder.MustBuild();
    // Nothing has changed since the build before, so no file is written again.
    EXPECT_THAT(m_Folder.MustBuild().Written, IsEmpty());
    // The text of the source changes here but its meaning does not, so the output stays as it is.
    m_Folder.Write({{"content/rooms/Hall.extra.part", "{ /Rug: {} } // only a comment"}});
    EXPECT_THAT(m_Folder.MustBuild().Written, IsEmpty());

    const SourceFolder::Files change = {{"content/art/bulb.svg", PlainSvg(64, 64)}};
    m_Folder.Write(change);
    const std::string host = "host/Android/AndroidContentABM/";
    // The size table and the manifest are written along with art. The rooms use the bulb too, but
    // refer to it in another bundle, so theirs are left alone.
    EXPECT_THAT(m_Folder.MustBuild().Written,
                ElementsAre(host + "art", host + "androidcontentabmsizes", host + "AndroidContentABM"));
    // A missing output is made again even though its sources are unchanged.
    std::filesystem::remove(m_Folder.ContentBundle("icons"));
    EXPECT_THAT(m_Folder.MustBuild().Written, ElementsAre(host + "icons"));

    // A scene that comes and goes must leave no bundle and no table entry behind. The comparison
    // with the clean build below would show either.
    m_Folder.Write({{"content/rooms/Attic.scene", "{}"}});
    m_Folder.MustBuild();
    std::filesystem::remove(m_Folder.Source() / "content/rooms/Attic.scene");
    m_Folder.MustBuild();

    // Starts from the original sources with the same new bulb, so it arrives at the same content
    // in a single build.
    const SourceFolder clean(SOURCES);
    clean.Write(change);
    clean.MustBuild();
    EXPECT_TRUE(FilesOf(m_Folder) == FilesOf(clean));
}

TEST_F(PackerTest, AFaultIsNamedAndThePreviousOutputStays) {
    m_Folder.MustBuild();
    const auto before = FilesOf(m_Folder);
    struct Case {
        std::string Path;
        std::string Source;
        std::string Error;
    };
    const std::string bad = "content/art/Bad.template";
    // Some faults exist only beside the shared sources: icons/bulb.svg takes a name that art
    // already uses, and Rules.more.part gives a key that the built-in Rules has.
    const Case cases[] = {
        {bad, "{\n /A: {}\n /B: {} }", "line 3: "},
        {bad, "{ /A: {},\n /A: {} }", "line 2: the key \"/A\" appears twice"},
        {bad, "{ /A: { PackedLump: {} } }", "Bad/A: PackedLump: unknown component"},
        {bad, "{ /A: { PackedLamp: { Volts: 1 } } }", "Bad/A: PackedLamp.Volts: "},
        {bad, R"({ PackedLamp: { Watts: "many" } })", "Bad: PackedLamp.Watts: expected an integer"},
        {bad, R"({ /A: { PackedLamp: { Tint: "$cold" } } })", "/A.PackedLamp.Tint: there is no constant \"cold\""},
        {bad, R"({ PackedLamp: { Switch: ".." } })", "Bad: PackedLamp.Switch: there is no object"},
        {bad, R"({ PackedLamp: { Switch: "X" }, /A: { /X: {} }, /B: { /X: {} } })",
         "Bad: PackedLamp.Switch: \"X\" names several"},
        {bad, R"({ PackedLamp: { Twin: "A" }, /A: {} })", "Bad: PackedLamp.Twin: \"A\" has no PackedLamp"},
        {bad, R"({ PackedLamp: { Icon: "blub" } })", "Bad: PackedLamp.Icon: there is no asset"},
        {bad, R"({ PackedLamp: { Icon: "Rules" } })", "Bad: PackedLamp.Icon: the asset \"Rules\" is no Sprite"},
        {bad, R"({ /A: { template: "Bad" } })", "Bad/A: template: content/art/Bad.template includes itself"},
        {bad, R"({ template: "Lamp", /Shade/Rim: {} })", "Bad: /Shade/Rim: there is no child \"Shade\""},
        {bad, "{ /A: { activ: false } }", "Bad/A: activ: unknown key"},
        {bad, "{ /A: { scale: [1] } }", "Bad/A: scale: "},
        {"builtin/Bad.template", R"({ PackedLamp: { Icon: "bulb" } })",
         "Bad: PackedLamp.Icon: content/art/bulb.svg is neither"},
        {"content/art/Bad.asset", R"({ PackedNotes: { Paper: "coin" } })",
         "PackedNotes.Paper: content/icons/coin.svg is in an atlas"},
        {"content/art/Bad.asset", "{ PackedLamp: {} }", "PackedLamp: unknown class of asset"},
        {"content/art/Rules.more.part", R"({ PackedNotes: { Texts: { price: "1" } } })",
         "PackedNotes.Texts.price: is given in another"},
        {"content/art/bad.svg", PlainSvg(4, 4, "#fff", R"(data-border="1 2")"), "border: takes 4 numbers"},
        {"content/art/bad.png", "no image", ""},
        {"content/icons/bulb.svg", PlainSvg(4, 4), "the name \"bulb\" is taken"},
        {"content/loose/Bad.scene", "{}", "no folder above it has a bundle.json"},
        {"content/art/sub/bundle.json", "{}", "the bundle \"art/sub\" collides"},
        {"content/other/bundle.json", R"({ name: "../up" })", "\"../up\" cannot name a bundle"},
    };
    for (const Case& fault : cases) {
        m_Folder.Write({{fault.Path, fault.Source}});
        // Each error must start with the path of the faulty file. The case with an empty text,
        // bad.png, checks the path alone.
        EXPECT_THAT(m_Folder.Build().Errors, Contains(testing::StartsWith(fault.Path + ": " + fault.Error)));
        // Removed before the next case, so that faults do not pile up and the same path can be
        // used again.
        std::filesystem::remove(m_Folder.Source() / fault.Path);
    }
    // None of the failed builds may have changed, added or removed a file of the output.
    EXPECT_TRUE(FilesOf(m_Folder) == before);
}

// Hall includes this template twice, for Left and for Right, yet the fault must be reported once,
// under the template's own path. Switch and Cable are kept so that the overrides in Hall still
// find their objects.
TEST_F(PackerTest, AFaultOfAnIncludedTemplateIsNamedOnceAtItsSource) {
    m_Folder.Write({{"content/rooms/Lamp.template",
                     "{ /Base: { PackedLamp: { Volts: 1 }, /Switch: {}, /Cable: {} }, PackedLamp: {} }"}});
    EXPECT_THAT(packer::Validate(m_Folder.Source()).Errors,
                ElementsAre(testing::StartsWith("content/rooms/Lamp.template: Lamp/Base: PackedLamp.Volts: ")));
}

TEST_F(PackerTest, ALiteralBecomesALiveObject) {
    // The twin is given as object, class and position. Positions count from 0, so 1 picks the
    // second lamp of Pair, the one with 2 watts.
    const Ref<SceneObject> object = test::BuildObject(R"({
        PackedLamp: { Twin: "Pair:PackedLamp:1" },
        /Pair: { PackedLamp: [{ Watts: 1 }, { Watts: 2 }] },
    })");
    EXPECT_EQ(object->GetComponent<PackedLamp>()->TwinWattsAtAwake, 2);
    // A literal is checked like a content file, but its fault comes as an exception and not in a
    // report.
    EXPECT_THROW(test::BuildScene("{ /A: { PackedLamp: { Volts: 1 } } }"), FormatException);
    EXPECT_EQ(test::LoadStarterScene("Empty")->Name(), "Empty");
}

} // namespace
} // namespace packer_test
