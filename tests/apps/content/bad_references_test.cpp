#include <filesystem>

#include "apps/content/pack/packer.h"
#include "support/source_folder.h"

using testing::Contains;
using testing::HasSubstr;

namespace bad_references_test {
namespace {

struct Case {
    test::SourceFolder::Files Files;
    /// Each a fault that the build reports on a line of its own: where it starts, and what it says.
    std::vector<std::pair<std::string, std::string>> Errors;
};

// Content that names what does not exist fails the build with the file, the object and the field, whatever kind of
// thing it names and however deep in an object the name lies: a class, an asset, a template, an object, a constant, a
// table row or a key of the texts. Every fault of a file is reported, not just the first.
TEST(BadReferences, ANameOfWhatDoesNotExistFailsWithTheFileObjectAndField) {
    const test::SourceFolder folder({
        {"content/x/bundle.json", "{}"},
        {"content/x/Good.template", "{ /Base: {} }"},
        {"content/x/dot_x.svg", test::PlainSvg(4, 4)},
        {"content/y/bundle.json", "{}"},
        {"content/y/dot_y.svg", test::PlainSvg(4, 4)},
        {"data/texts/bundle.json", "{}"},
        {"data/texts/Texts.asset",
         "{ LanguageSource: { Languages: { en: \"English\" }, Terms: { Hello: { en: \"Hi\" } } } }"},
        {"tables/Base/RoomData/TrapStatData.csv", "ID,StatType1,StatValue1,StatType2,StatValue2\nSpikeTrap,,,,"},
        {"tables/Base/NpcData/NpcData.csv", "ID,NameLoc,MenuType,ClassType\nAngel,Hello,NpcAngelMenu,Npc"},
    });
    const std::string bad = "content/x/Bad.template";
    const std::string badAsset = "content/x/Bad.asset";
    const Case cases[] = {
        {{{bad, "{ /A: { NoSuchBehaviour: {} } }"}}, {{bad, "Bad/A: NoSuchBehaviour: unknown component"}}},
        {{{bad, "{ /A: { template: \"NoSuchTemplate\" } }"}}, {{bad, "Bad/A: template: "}}},
        {{{bad, "{ /A: { Image: { Sprite: \"no_such_sprite\", Type: \"Sliced\", Material: \"no_such_material\" } } }"}},
         {{bad, "Bad/A: Image.Sprite: there is no asset"}, {bad, "Bad/A: Image.Material: there is no asset"}}},
        {{{bad, "{ /A: { UberToggle: { ToggleObject: \"Nowhere\" } } }"}},
         {{bad, "Bad/A: UberToggle.ToggleObject: there is no object"}}},
        {{{bad, "{ /A: { Image: { Color: \"$noSuchColour\" } } }"}}, {{bad, "there is no constant \"noSuchColour\""}}},
        {{{bad, "{ ActTreeBehaviour: { Tree: \"@NoSuchTree\" } }"}},
         {{bad, "Bad: ActTreeBehaviour.Tree: there is no asset"}}},
        {{{badAsset, "{ GOTree: { /A: { Tracks: [\"NoSuchTrack\"] } } }"}}, {{badAsset, "NoSuchTrack"}}},
        {{{badAsset, "{ GOTree: { /A: { Tracks: [{ NoSuchTrack: {} }] } } }"}}, {{badAsset, "NoSuchTrack"}}},
        {{{badAsset, "{ NoSuchAsset: {} }"}}, {{badAsset, "NoSuchAsset: unknown class of asset"}}},
        {{{badAsset, "{ SORoomItemSkin: { LightingPrefab: \"@Nope\", NpcSkins: [{ Prefab: \"@Gone\" }] } }"}},
         {{badAsset, "SORoomItemSkin.LightingPrefab: there is no asset \"Nope\""},
          {badAsset, "SORoomItemSkin.NpcSkins[0].Prefab: there is no asset \"Gone\""}}},
        // Rows, at the top of a component and inside a list of structs of a data asset.
        {{{bad, "{ RoomItemTrap: { TrapID: \"NoSuchTrap\" } }"}},
         {{bad, "Bad: RoomItemTrap.TrapID: \"NoSuchTrap\": Could not find"}}},
        {{{badAsset, "{ SORoomItemSkin: { NpcSkins: [{ NpcID: \"Angel\" }, { NpcID: \"Nobody\" }] } }"}},
         {{badAsset, "Bad: SORoomItemSkin.NpcSkins[1].NpcID: \"Nobody\": Could not find foreign key in NpcDB"}}},
        // Assets and sprites that a text names.
        {{{bad, "{ GearMenu: { StageName: \"NoSuchStage\" } }"}},
         {{bad, "Bad: GearMenu.StageName: \"NoSuchStage\": There is no SceneObject of that name"}}},
        {{{bad, "{ TasksPopup: { AchievementsBannerSprite: \"no_such_sprite\" } }"}},
         {{bad, "Bad: TasksPopup.AchievementsBannerSprite: \"no_such_sprite\": There is no sprite of that name"}}},
        // Keys of the texts: a term, a `LocString` and a marked field; all faults of one file come together.
        {{{bad,
           "{ /A: { Text: {}, LocalizedText: \"NoSuchTerm\" }, /B: { QuitGameHandler: { Title: \"Gone\" } }, "
           "/C: { WaveReadout: { CountLoc: \"Hello\", TimerLoc: \"Missing\" } } }"}},
         {{bad, "Bad/A: LocalizedText.Term: \"NoSuchTerm\": there is no text of that key"},
          {bad, "Bad/B: QuitGameHandler.Title: \"Gone\": there is no text of that key"},
          {bad, "Bad/C: WaveReadout.TimerLoc: \"Missing\": there is no text of that key"}}},
        // What is built in is shown before the other texts are loaded.
        {{{"builtin/Early.template", "{ /A: { Text: {}, LocalizedText: \"Hello\" } }"}},
         {{"builtin/Early.template", "Early/A: LocalizedText.Term: \"Hello\": there is no built-in text of that key"}}},
        // Cells: a row, and a key in a column that holds one.
        {{{"tables/Base/CreditsData/CreditsGroupData.csv",
           "ID,GroupID,GroupLoc,CreditMemberID\nDesign_1,Design,,Nobody"}},
         {{"tables: Base/CreditsGroupData: [Design_1,CreditMemberID] = {Nobody}", ""}}},
        {{{"tables/Base/NpcData/NpcData.csv", "ID,NameLoc,MenuType,ClassType\nAngel,Npc_Nameless,NpcAngelMenu,Npc"}},
         {{"tables/Base/NpcDB.asset: NpcData [Angel]: NpcData.NameLoc: \"Npc_Nameless\": there is no text", ""}}},
        // Bundles that depend on each other, found beside a fault of another kind.
        {{{"content/x/Ring.template", "{ Image: { Sprite: \"dot_y\" } }"},
          {"content/y/RingBack.template", "{ Image: { Sprite: \"dot_x\" } }"},
          {bad, "{ /A: { Text: {}, LocalizedText: \"NoSuchTerm\" } }"}},
         {{"content/x/bundle.json: its bundle depends on itself: x -> y (by content/x/Ring.template) -> x (by "
           "content/y/RingBack.template)",
           ""},
          {bad, "there is no text of that key"}}},
    };
    const test::SourceFolder::Files fixture = {
        {"tables/Base/NpcData/NpcData.csv", "ID,NameLoc,MenuType,ClassType\nAngel,Hello,NpcAngelMenu,Npc"}};
    for (const Case& fault : cases) {
        folder.Write(fault.Files);
        const packer::PackReport report = packer::Validate(folder.Source());
        for (const auto& [start, text] : fault.Errors) {
            EXPECT_THAT(report.Errors, Contains(testing::AllOf(testing::StartsWith(start), HasSubstr(text))))
                << fault.Files.begin()->second << "\n"
                << testing::PrintToString(report.Errors);
        }
        for (const auto& [path, source] : fault.Files) {
            if (!fixture.contains(path)) std::filesystem::remove(folder.Source() / path);
        }
        folder.Write(fixture);
    }
    EXPECT_THAT(packer::Validate(folder.Source()).Errors, testing::IsEmpty());
}

// Rows need the tables, but assets that a field names are looked for in a tree without any.
TEST(BadReferences, ATreeWithoutTablesStillHasItsNamedAssetsChecked) {
    const test::SourceFolder folder({
        {"content/x/bundle.json", "{}"},
        {"content/x/Tune.asset", "{ MusicSourceAction: {} }"},
        {"content/x/Music.template",
         "{ MusicBehaviour: { MenuSourceNames: [\"Tune\"], BattleSourceNames: [\"Gone\"] } }"},
    });
    EXPECT_THAT(packer::Validate(folder.Source()).Errors,
                testing::ElementsAre("content/x/Music.template: Music: MusicBehaviour.BattleSourceNames[0]: \"Gone\": "
                                     "There is no Asset of that name"));
}

} // namespace
} // namespace bad_references_test
