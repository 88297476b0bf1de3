#pragma once

#include <optional>
#include <string>

#include "core/util/marks/search_window_marks.h"

// Marks on fields that hold a row ID or name an asset. They only carry settings for an editor's pickers.

/// What every picker is told.
struct IAssetPickerAttribute {
    bool AllowNull = false;
    bool ForceFlatten = false;
    /// The label of the empty choice, in place of the picker's own.
    std::optional<std::string> OverrideFirstName;
};

namespace UberPicker {

/// Offers the row IDs of a table.
struct DataIDAttribute : IAssetPickerAttribute {
    explicit DataIDAttribute(const engine::Type& dbType, bool allowEmpty = false, bool flatten = false,
                             std::optional<std::string> noneLabel = {})
        : IAssetPickerAttribute{allowEmpty, flatten, std::move(noneLabel)}, DBType(&dbType) {}

    const engine::Type* DBType;
};

/// Offers the assets under a folder.
struct AssetAttribute : IAssetPickerAttribute {
    explicit AssetAttribute(bool allowNull = true, std::string folder = {}, std::optional<std::string> buttonLabel = {},
                            bool canBeNested = true)
        : IAssetPickerAttribute{allowNull, false, std::move(buttonLabel)},
          PathPrefix(std::move(folder)),
          CanBeNested(canBeNested) {}

    std::string PathPrefix;
    bool CanBeNested;
};

/// Offers the assets under a folder, and no empty choice.
struct AssetNonNullAttribute : AssetAttribute {
    explicit AssetNonNullAttribute(std::string folder = {}, std::optional<std::string> buttonLabel = {})
        : AssetAttribute(false, std::move(folder), std::move(buttonLabel), true) {}
};

/// Offers the names of the assets of one type under a folder.
struct AssetNameAttribute : IAssetPickerAttribute {
    explicit AssetNameAttribute(const engine::Type& type, bool allowEmpty = false, std::string folder = {})
        : IAssetPickerAttribute{allowEmpty, false, {}}, Type(&type), PathPrefix(std::move(folder)) {}

    const engine::Type* Type;
    std::string PathPrefix;
};

} // namespace UberPicker

/// A search window over the row IDs of a table.
struct DataIDSearchWindowAttribute : SearchWindowAttribute {
    explicit DataIDSearchWindowAttribute(const engine::Type& dbType, bool allowNull = false, bool useTextField = false)
        : SearchWindowAttribute(SearchWindowStyle::Compact), DBType(&dbType), UseTextField(useTextField) {
        SetAllowNull(allowNull);
        SetTreeSearchParameters(AssetPickerTreeSearchParameters{4, 8, 2});
    }

    const engine::Type* DBType;
    bool UseTextField;
};
