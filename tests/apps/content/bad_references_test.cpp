#include <filesystem>

#include "apps/content/pack/packer.h"
#include "support/source_folder.h"

using testing::Contains;
using testing::HasSubstr;

namespace bad_references_test {
namespace {

// Content that names what does not exist fails the build with the file, the object and the field, whatever kind of
// thing it names: a class, an asset, a template, an object, a constant or a table row.
TEST(BadReferences, ANameOfWhatDoesNotExistFailsWithTheFileObjectAndField) {
    const test::SourceFolder folder({
        {"content/x/bundle.json", "{}"},
        {"content/x/Good.template", "{ /Base: {} }"},
        {"tables/Base/RoomData/TrapStatData.csv", "ID,StatType1,StatValue1,StatType2,StatValue2\nSpikeTrap,,,,"},
    });
    struct Case {
        std::string Path;
        std::string Source;
        std::string Error;
    };
    const std::string bad = "content/x/Bad.template";
    const Case cases[] = {
        {bad, "{ /A: { NoSuchBehaviour: {} } }", "Bad/A: NoSuchBehaviour: unknown component"},
        {bad, "{ /A: { template: \"NoSuchTemplate\" } }", "Bad/A: template: "},
        {bad, "{ /A: { Image: { Sprite: \"no_such_sprite\" } } }", "Bad/A: Image.Sprite: there is no asset"},
        {bad, "{ /A: { UberToggle: { ToggleObject: \"Nowhere\" } } }",
         "Bad/A: UberToggle.ToggleObject: there is no object"},
        {bad, "{ /A: { Image: { Color: \"$noSuchColour\" } } }", "there is no constant \"noSuchColour\""},
        {bad, "{ ActTreeBehaviour: { Tree: \"@NoSuchTree\" } }", "Bad: ActTreeBehaviour.Tree: there is no asset"},
        {bad, "{ RoomItemTrap: { TrapID: \"NoSuchTrap\" } }",
         "Bad: RoomItemTrap.TrapID: \"NoSuchTrap\": Could not find"},
        {"content/x/Bad.asset", "{ GOTree: { /A: { Tracks: [\"NoSuchTrack\"] } } }", "NoSuchTrack"},
        {"content/x/Bad.asset", "{ GOTree: { /A: { Tracks: [{ NoSuchTrack: {} }] } } }", "NoSuchTrack"},
        {"content/x/Bad.asset", "{ NoSuchAsset: {} }", "NoSuchAsset: unknown class of asset"},
        {"tables/Base/CreditsData/CreditsGroupData.csv", "ID,GroupID,GroupLoc,CreditMemberID\nDesign_1,Design,,Nobody",
         "Nobody"},
    };
    for (const Case& fault : cases) {
        folder.Write({{fault.Path, fault.Source}});
        const packer::PackReport report = packer::Validate(folder.Source());
        const std::string prefix = fault.Path.starts_with("tables/") ? "tables: " : fault.Path + ": ";
        EXPECT_THAT(report.Errors, Contains(testing::AllOf(testing::StartsWith(prefix), HasSubstr(fault.Error))))
            << fault.Source << "\n"
            << testing::PrintToString(report.Errors);
        std::filesystem::remove(folder.Source() / fault.Path);
    }
    EXPECT_THAT(packer::Validate(folder.Source()).Errors, testing::IsEmpty());
}

} // namespace
} // namespace bad_references_test
