/*
 * Turns source pictures into sprite assets and packs sprites into the pages of an atlas. PackImage
 * reads a picture and its options into one asset; PackAtlas takes such assets, measures and lays
 * them out, and draws each page with repeated edges, at full or half resolution. Encoded pictures
 * go through ArtCache, which names a file by a hash of its inputs and notes the names in use.
 * Prune deletes what was not noted, so it belongs after the last Get of a run.
 */
#include "apps/content/pack/art.h"

#include <algorithm>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "apps/content/pack/source_text.h"
#include "apps/content/pack/source_tree.h"
#include "engine/assets/hash128.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "engine/gfx/texture.h"

namespace packer {

namespace fs = std::filesystem;
using namespace engine;

namespace {

/// Raise it when the same sources should give other pixels.
constexpr int ART_VERSION = 1;

constexpr int PAGE_SIDE = 2048;
/// Each sprite's edge is repeated this far, so that filtering reaches no neighbour even at half the resolution.
constexpr int MARGIN = 2;

using Options = std::vector<std::pair<std::string, std::string>>;

Options ReadSvgOptions(const std::string& svg) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(svg.data(), svg.size());
    if (!parsed) {
        const auto line = std::ranges::count(std::string_view(svg).substr(0, static_cast<size_t>(parsed.offset)), '\n');
        throw FormatException(fmt::format("line {}: {}", line + 1, parsed.description()));
    }
    Options options;
    for (const pugi::xml_attribute& attribute : document.document_element().attributes()) {
        const std::string_view name = attribute.name();
        // Cuts at the first dash only: "data-pixels-per-unit" becomes "pixels-per-unit".
        if (name.starts_with("data-")) options.emplace_back(name.substr(name.find('-') + 1), attribute.value());
    }
    return options;
}

Options ReadOptionsFile(const fs::path& file) {
    Options options;
    if (!fs::exists(file)) return options;
    const Json json = ParseSource(ReadTextFile(file));
    for (const auto& [key, value] : json.Members()) {
        // Options pass on as text, as they come from an SVG. A list is written out with its
        // brackets and commas, which ReadNumbers takes as separators.
        options.emplace_back(key, value.IsString() ? value.AsString() : value.Dump());
    }
    return options;
}

/// One number stands for all.
Json ReadNumbers(std::string_view text, size_t count) {
    std::vector<Json> numbers;
    for (const std::string& word : SplitAny(text, " ,[]", SplitOptions::RemoveEmpty)) {
        numbers.emplace_back(Parse<double>(word));
    }
    // A border of "4" becomes 4, 4, 4, 4. The value is copied first because assign must not be
    // given a reference to an element of the same vector.
    if (numbers.size() == 1) numbers.assign(count, Json(numbers.front()));
    if (numbers.size() != count) throw FormatException(fmt::format("takes {} numbers", count));
    return Json::Array(std::move(numbers));
}

Json ReadChoice(const std::string& text, std::string_view first, std::string_view second) {
    if (text != first && text != second) throw FormatException(fmt::format("must be {} or {}", first, second));
    return text;
}

void ApplyOption(Json& sprite, const std::string& key, const std::string& value) {
    if (key == "border") {
        sprite.Set(key, ReadNumbers(value, 4));
    } else if (key == "pivot") {
        sprite.Set(key, ReadNumbers(value, 2));
    } else if (key == "pixels-per-unit") {
        // The comparison is negated so that a value that is not a number is refused along with 0
        // and less.
        if (!(sprite.Set("pixelsPerUnit", Parse<double>(value)).AsDouble() > 0))
            throw FormatException("must be above 0");
    } else if (key == "wrap") {
        sprite.Set(key, ReadChoice(value, "Clamp", "Repeat"));
    } else if (key == "filter") {
        sprite.Set(key, ReadChoice(value, "Smooth", "Point"));
    } else {
        throw FormatException("unknown option");
    }
}

// Starts from a full set of defaults, so that later steps such as DescribePlacement find each
// field present. A later option replaces an earlier one with the same key.
Json DescribeSprite(const Options& options) {
    Json sprite = Json::Object({{"type", PackedAsset::SpriteType},
                                {"border", Json::Array({0, 0, 0, 0})},
                                {"pivot", Json::Array({0.5, 0.5})},
                                {"pixelsPerUnit", 100},
                                {"wrap", "Clamp"},
                                {"filter", "Smooth"}});
    for (const auto& [key, value] : options) {
        try {
            ApplyOption(sprite, key, value);
        } catch (const FormatException& error) {
            throw FormatException(fmt::format("{}: {}", key, error.what()));
        }
    }
    return sprite;
}

// Region is the picture alone, without its margin, in pixels of the full-resolution page. The
// sprite is not owned and must outlive the placement.
struct Placement {
    const PackedAsset* Sprite;
    PixelRect Region;
    int Page = 0;
};

/// Even, so that halving a page keeps the sprites apart.
int CellSide(int side) {
    // Sides of 5 and 6 both take 10 pixels. The largest side that fits a page is 2044.
    return side + side % 2 + 2 * MARGIN;
}

Placement Measure(const PackedAsset* sprite) {
    Texture texture;
    texture.SetEncoded(sprite->Payloads.front());
    if (CellSide(std::max(texture.Width(), texture.Height())) > PAGE_SIDE) {
        throw FormatException(sprite->Path + " is too large for an atlas");
    }
    return {sprite, {0, 0, texture.Width(), texture.Height()}};
}

/// Fills rows from left to right, the tallest sprites first.
std::vector<Placement> LayOut(const std::vector<const PackedAsset*>& sprites) {
    std::vector<Placement> placements;
    std::ranges::transform(sprites, std::back_inserter(placements), Measure);
    // Sprites of equal height keep the order they came in, so the same list gives the same pages.
    // Pages are then handed out in rising order, which PackAtlas relies on.
    std::ranges::stable_sort(placements, std::greater(), [](const Placement& p) { return p.Region.Height; });

    int page = 0;
    PixelRect row;
    for (Placement& placement : placements) {
        const int width = CellSide(placement.Region.Width);
        const int height = CellSide(placement.Region.Height);
        // Row.Width is what the row has used and Row.Height its tallest cell. With five sprites of
        // 996 by 996, each cell is 1000 wide: two fit in a row, the third starts a row at y 1000,
        // and the fifth would start at 2000, so it opens page 1.
        if (row.Width + width > PAGE_SIDE) row = {0, row.Y + row.Height, 0, 0};
        if (row.Y + height > PAGE_SIDE) {
            ++page;
            row = {};
        }
        placement.Page = page;
        placement.Region.X = row.Width + MARGIN;
        placement.Region.Y = row.Y + MARGIN;
        row.Width += width;
        row.Height = std::max(row.Height, height);
    }
    return placements;
}

void PasteWithMargin(Bitmap& page, const Placement& placement) {
    const Bitmap image = Bitmap::Decode(placement.Sprite->Payloads.front());
    const auto [left, top, width, height] = placement.Region;
    page.Paste(image, left, top);
    for (int y = -MARGIN; y < CellSide(height) - MARGIN; ++y) {
        for (int x = -MARGIN; x < CellSide(width) - MARGIN; ++x) {
            // Jumps over the pixels that Paste has already set. For a width of 3, x goes through
            // -2, -1, 3, 4 and 5, where 5 is the column that makes the cell even.
            if (x == 0 && y >= 0 && y < height) x = width;
            page.At(left + x, top + y) = image.At(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
        }
    }
}

/// Weighs colours by their alpha, so that transparent pixels do not darken the edges.
Color32 Average(const std::array<Color32, 4>& pixels) {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
    for (const Color32 pixel : pixels) {
        red += pixel.r * pixel.a;
        green += pixel.g * pixel.a;
        blue += pixel.b * pixel.a;
        alpha += pixel.a;
    }
    const auto share = [](int sum, int weight) {
        // Adding half the weight rounds to the nearest, and a weight of 0 gives 0 instead of a
        // division by zero. One opaque pixel with red 200 among three clear ones keeps red 200 and
        // gets alpha 64.
        return static_cast<uint8_t>(weight ? (sum + weight / 2) / weight : 0);
    };
    return {share(red, alpha), share(green, alpha), share(blue, alpha), share(alpha, 4)};
}

Bitmap Halve(const Bitmap& full) {
    // Both sides must be even, since the loop reads x + 1 and y + 1. Pages built from CellSide
    // are.
    Bitmap half(full.Width() / 2, full.Height() / 2);
    for (int y = 0; y < full.Height(); y += 2) {
        for (int x = 0; x < full.Width(); x += 2) {
            half.At(x / 2, y / 2) =
                Average({full.At(x, y), full.At(x + 1, y), full.At(x, y + 1), full.At(x + 1, y + 1)});
        }
    }
    return half;
}

std::string PackPage(std::span<const Placement> placements, bool halfResolution, ArtCache& cache) {
    std::string inputs = halfResolution ? "half page" : "page";
    int width = 0;
    int height = 0;
    for (const auto& [sprite, region, page] : placements) {
        // Positions are not part of the key, as they follow from the pictures and their order. A
        // change to the layout or the margin therefore needs a new ART_VERSION.
        inputs += Hash128::Compute(sprite->Payloads.front()).ToString();
        width = std::max(width, region.X - MARGIN + CellSide(region.Width));
        height = std::max(height, region.Y - MARGIN + CellSide(region.Height));
    }
    return cache.Get(inputs, [&] {
        Bitmap page(width, height);
        for (const Placement& placement : placements) PasteWithMargin(page, placement);
        return (halfResolution ? Halve(page) : page).EncodePng();
    });
}

Json DescribePlacement(const Placement& placement, int divisor) {
    Json sprite = placement.Sprite->Document;
    for (Json& side : sprite.At("border").Items()) side = side.AsDouble() / divisor;
    // Scaled with the pixels, so the sprite keeps its size in units: 100 pixels at 100 per unit
    // become 50 at 50.
    sprite.Set("pixelsPerUnit", sprite.At("pixelsPerUnit").AsDouble() / divisor);
    sprite.Set("name", PackedAsset::NameOf(placement.Sprite->Path));
    sprite.Set("page", placement.Page);
    const auto [x, y, width, height] = placement.Region;
    // Rounds up, so a width of 5 becomes 3 at half resolution; the third column mixes the last
    // pixel with its repeated edge.
    const auto scaled = [&](int pixels) { return Json((pixels + divisor - 1) / divisor); };
    sprite.Set("region", Json::Array({scaled(x), scaled(y), scaled(width), scaled(height)}));
    return sprite;
}

} // namespace

std::string ArtCache::Get(std::string_view inputs, const std::function<std::string()>& make) {
    if (!IsEnabled()) return make();
    const std::string name = fmt::format("{}-{}.png", Hash128::Compute(inputs).ToString(), ART_VERSION);
    // Noted before the file is looked for, so that a hit also survives Prune.
    m_Used.insert(name);
    if (fs::exists(m_Folder / name)) return ReadTextFile(m_Folder / name);
    std::string png = make();
    WriteFileAtomic(m_Folder / name, png);
    return png;
}

void ArtCache::Prune() const {
    // With an error code, a missing folder counts as empty and a file that cannot be removed is
    // passed over, where the other overloads would throw.
    std::error_code absent;
    for (const fs::directory_entry& file : fs::directory_iterator(m_Folder, absent)) {
        if (!m_Used.contains(file.path().filename())) fs::remove(file.path(), absent);
    }
}

PackedAsset PackImage(const SourceTree& tree, const std::string& path, ArtCache& cache) {
    std::string image = ReadTextFile(tree.Folder() / path);
    const bool isSvg = path.ends_with(".svg");
    // Comes before the options and the cache key are read, so a changed constant reaches both.
    if (isSvg) image = tree.GetConstants().ExpandInSvg(image);
    Json sprite = DescribeSprite(isSvg ? ReadSvgOptions(image) : ReadOptionsFile(tree.Folder() / (path + ".options")));
    // Other formats are turned into PNG whether or not there is a cache. An SVG is drawn only when
    // the result can be kept; otherwise its text is the payload.
    if (!isSvg || cache.IsEnabled()) image = cache.Get(image, [&] { return Bitmap::Decode(image).EncodePng(); });
    return {path, std::move(sprite), {std::move(image)}};
}

PackedAsset PackAtlas(const std::string& tag, const std::vector<const PackedAsset*>& sprites, bool halfResolution,
                      ArtCache& cache) {
    PackedAsset atlas;
    atlas.Document = Json::Object({{"type", PackedAsset::AtlasType}, {"tag", tag}, {"sprites", Json::Array()}});
    const std::vector<Placement> placements = LayOut(sprites);
    for (const Placement& placement : placements) {
        atlas.Document.At("sprites").Append(DescribePlacement(placement, halfResolution ? 2 : 1));
    }
    // The test for an empty list must come first, because back() needs an element. Pages are added
    // in order, so a sprite's page number is the index of its payload.
    for (int page = 0; !placements.empty() && page <= placements.back().Page; ++page) {
        atlas.Payloads.push_back(
            PackPage(std::ranges::equal_range(placements, page, {}, &Placement::Page), halfResolution, cache));
    }
    return atlas;
}

} // namespace packer
