#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/ref.h"

class DBBase;

namespace packer {

/// The live tables of a variant, for a tool that looks at their rows.
struct LiveTables {
    std::vector<Ref<DBBase>> Tables;
    /// "Sheet/ID" of each row that a data source made rather than a sheet.
    std::set<std::string, std::less<>> Generated;
    /// The columns and cells of each row of a sheet, by "Sheet/ID": what an import function turns into something other
    /// than text is still named here.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>> Cells;
};

/// Who delivers a bundle: the application itself, or one of the two bundle managers.
enum class Delivery { BuiltIn, Content, Data };

/// A data asset that the build makes, rather than finds among the sources.
struct GeneratedAsset {
    /// Unique, such as "tables/Base/ItemDB.asset". The file name without its extension is the asset's name.
    std::string Path;
    std::string Bundle;
    Delivery DeliveredBy = Delivery::Data;
    std::string TypeName;
    /// As `ReadJson` takes them. A reference to an asset is the text of its path, or of its name if it is listed.
    engine::Json Fields;
    /// Makes `Fields` in their place when the asset is first packed, for one that is costly to write out and that a
    /// build may never ask for, such as a model's mesh when a test loads a few assets.
    std::function<engine::Json()> MakeFields;
    /// Whether the catalogue names it. Listed names are unique; those of the others need not be.
    bool Listed = true;
    /// A template, whose `Fields` are its source in the format of a ".template" file.
    bool IsTemplate = false;
};

struct AssetInfo {
    /// From the source folder, such as "content/icons/coin.svg".
    std::string Path;
    /// "Scene", "SceneObject" for a template, "Sprite", or the class of any other asset.
    std::string TypeName;
    std::string Bundle;
    /// The tag of a sprite's atlas, if it is in one.
    std::string Atlas;
};

/// What a step of `build` and `validate` may ask of the packer, and add to its output.
class PackContext {
public:
    virtual ~PackContext() = default;

    virtual const std::filesystem::path& SourceFolder() const = 0;
    /// Null when no asset has that name or path.
    virtual const AssetInfo* FindAsset(std::string_view nameOrPath) const = 0;
    /// Builds an asset to be looked at; a template is dormant. Empty when
    /// there is none or it is faulty.
    virtual Ref<Object> Inspect(std::string_view nameOrPath) = 0;

    virtual void AddAsset(GeneratedAsset asset) = 0;
    /// A source file of the tree, parsed, with its constants replaced. Throws.
    virtual engine::Json ParseSource(std::string_view path) const = 0;
    /// The bundle that an asset at that path of the sources would go to, and who delivers it. Throws when there is
    /// none.
    virtual std::string BundleOf(std::string_view path, Delivery& delivery) = 0;
    /// A file of the output folder, such as "server/Base/Items.json".
    virtual void AddFile(std::string path, std::string contents) = 0;
    /// Fails the build, which still goes on to find more. `message` names the object and the field.
    virtual void Error(std::string_view file, std::string_view message) = 0;
    virtual void Warning(std::string_view file, std::string_view message) = 0;
};

/// Imports and checks the folder "tables" of the sources, when there is one. All other sources are known by then.
/// `baseTables`, if given, receives the live tables of the base variant when it imported without errors. Defined in
/// apps/content/tables/.
void PackTables(PackContext& context, LiveTables* baseTables = nullptr);

} // namespace packer
