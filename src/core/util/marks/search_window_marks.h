/*
 * Tells a picker window what to offer and how to lay it out. Settings and entries are two separate
 * interfaces: SearchWindowAttribute implements the settings as plain stored values, and the marks
 * derived from it adjust those values in their constructors. StringSearchWindowAttribute
 * implements the entry source too, so it supplies both halves itself.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/util/marks/inspector_marks.h"

// Marks of fields whose asset or text an authoring tool picks from a searchable window.

enum class SearchWindowStyle { Full = 0, Compact = 1, Flatten = 2, NoGroups = 3 };

/// How a picker groups its entries into a tree.
struct AssetPickerTreeSearchParameters {
    int MinCount = 0;
    int MaxCount = 0;
    int MinCountAboveMax = 0;

    // Only declared here, since the struct is still incomplete inside its own body; the constexpr
    // definition has to follow the closing brace.
    static const AssetPickerTreeSearchParameters Default;
};

inline constexpr AssetPickerTreeSearchParameters AssetPickerTreeSearchParameters::Default{3, 8, 2};

/// The settings of a search window.
class ISearchWindowParameters {
public:
    virtual ~ISearchWindowParameters() = default;
    virtual bool AllowNull() const = 0;
    virtual SearchWindowStyle Style() const = 0;
    // Empty when the mark sets no grouping of its own, which differs from returning the Default
    // values.
    virtual std::optional<AssetPickerTreeSearchParameters> TreeSearchParameters() const = 0;
};

/// Supplies the entries of a search window.
class IAssetPickerPathSource {
public:
    virtual ~IAssetPickerPathSource() = default;
    virtual std::string GetSearchWindowTitle() const = 0;
    virtual std::vector<char> GetPathSperators() const = 0;
    virtual std::vector<std::string> GetPaths() const = 0;
    // False means that the entries are not tied to an asset type; callers should test the result
    // before using the pointer.
    virtual bool TryGetAssetType(const engine::Type*& type) const = 0;
};

/// Picks an asset, or none.
class SearchWindowAttribute : public Core::PropertyAttribute, public ISearchWindowParameters {
public:
    // A mark made without arguments is compact, has no path prefix and allows null. Derived marks
    // start from this state and then change it.
    explicit SearchWindowAttribute(SearchWindowStyle style = SearchWindowStyle::Compact, std::string pathPrefix = {})
        : PathPrefix(std::move(pathPrefix)), m_Style(style) {}

    bool AllowNull() const override { return m_AllowNull; }
    SearchWindowStyle Style() const override { return m_Style; }
    std::optional<AssetPickerTreeSearchParameters> TreeSearchParameters() const override { return m_TreeSearch; }
    void SetAllowNull(bool allow) { m_AllowNull = allow; }
    void SetStyle(SearchWindowStyle style) { m_Style = style; }
    // Passing an empty optional takes the mark's own grouping away again.
    void SetTreeSearchParameters(std::optional<AssetPickerTreeSearchParameters> search) { m_TreeSearch = search; }

    // A plain pointer that this class never frees, and null until someone sets it.
    const engine::Type* CustomType = nullptr;
    std::string PathPrefix;

private:
    SearchWindowStyle m_Style;
    bool m_AllowNull = true;
    std::optional<AssetPickerTreeSearchParameters> m_TreeSearch;
};

/// Must pick an asset. The title is not kept.
class SearchWindowNonNullAttribute : public SearchWindowAttribute {
public:
    explicit SearchWindowNonNullAttribute(SearchWindowStyle style = SearchWindowStyle::Compact,
                                          const std::string& title = {}, std::string pathPrefix = {});
};

/// Picks a hit.
class HitSearchWindowAttribute : public SearchWindowNonNullAttribute {};

/// Picks a projectile template.
class ProjectileSearchWindowAttribute : public SearchWindowNonNullAttribute {
public:
    // The base constructor has already run with its defaults, so the mark stays compact and
    // refuses null; only the prefix is replaced.
    ProjectileSearchWindowAttribute() { PathPrefix = "assets/content/projectiles/"; }
};

/// Picks a locator.
class LocatorSearchWindowAttribute : public SearchWindowNonNullAttribute {
public:
    // Differs from the shared Default of 3, 8 and 2 in its first and last numbers.
    LocatorSearchWindowAttribute() { SetTreeSearchParameters(AssetPickerTreeSearchParameters{4, 8, 0}); }
};

/// Picks one of its own texts.
class StringSearchWindowAttribute : public SearchWindowAttribute, public IAssetPickerPathSource {
public:
    // The defaults are the reverse of the base mark's: full style instead of compact, and null
    // refused instead of allowed.
    explicit StringSearchWindowAttribute(std::vector<std::string> stringPaths, std::string title = "Strings",
                                         SearchWindowStyle style = SearchWindowStyle::Full, bool useTextField = false,
                                         bool allowNull = false);

    std::string GetSearchWindowTitle() const override { return Title; }
    // An empty list, so no character is named as a separator and a text such as "a/b" comes with
    // no instruction to split it.
    std::vector<char> GetPathSperators() const override { return {}; }
    // Hands out a copy, so a caller may sort or filter it without changing the mark.
    std::vector<std::string> GetPaths() const override { return StringPaths; }
    bool TryGetAssetType(const engine::Type*& type) const override;

    std::vector<std::string> StringPaths;
    bool UseTextField;
    std::string Title;
};
