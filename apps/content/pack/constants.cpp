/*
 * Replaces constant names in JSON and SVG text by their values. Define stores values unexpanded,
 * and ValueOf expands a copy at each use, calling Expand, which calls ValueOf again for names
 * inside the value. A constant may therefore refer to one defined later or in another file, as
 * long as both are defined before the use is expanded. The path passed along serves only the error
 * messages.
 */
#include "apps/content/pack/constants.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/base/color.h"
#include "engine/base/containers.h"
#include "engine/base/strings.h"

namespace packer {

using engine::FormatException;
using engine::Json;

namespace {

// Counts constants within constants, not the nesting of arrays and objects. Depths 0 to 16 pass,
// so a chain of 17 names resolves and an 18th fails, which is how a cycle ends.
constexpr int MAX_DEPTH = 16;

// A letter must follow the dollar sign, so "$5" stays plain text. The cast is needed because
// isalpha is undefined for negative values.
bool NamesConstant(std::string_view text) {
    return text.size() > 1 && text[0] == '$' && std::isalpha(static_cast<unsigned char>(text[1]));
}

[[noreturn]] void Fail(const std::string& path, std::string_view problem) {
    throw FormatException(path.empty() ? std::string(problem) : fmt::format("{}: {}", path, problem));
}

// Keys of children bring their own slash: "a" with "/b" gives "a/b", but "a" with "b" gives "a.b".
std::string Below(const std::string& path, const std::string& key) {
    return path.empty() || key.starts_with('/') ? path + key : path + "." + key;
}

// Later constants override earlier ones, and the object's own members override them all: with
// {"x": 0, "y": 2} used, {"use": ..., "x": 1} becomes x 1 and y 2.
void SpreadUses(Json& object, const std::string& path) {
    const Json* use = object.Find("use");
    if (!use) return;
    Json merged = Json::Object();
    for (const Json& used : use->IsArray() ? use->Items() : std::vector{*use}) {
        if (!used.IsObject()) Fail(Below(path, "use"), "takes constants that are objects");
        for (const auto& [key, value] : used.Members()) merged.Set(key, value);
    }
    for (auto& [key, value] : object.Members()) {
        if (key != "use") merged.Set(key, std::move(value));
    }
    object = std::move(merged);
}

} // namespace

void Constants::Define(const Json& members, const std::string& file) {
    for (const auto& [name, value] : members.Members()) {
        const auto [entry, added] = m_Constants.try_emplace(name, Constant{value, file});
        if (!added) Fail(name, "is also defined in " + entry->second.File);
    }
}

Json Constants::ValueOf(std::string_view use, const std::string& path, int depth) const {
    const size_t at = use.find('@');
    const std::string_view name = use.substr(0, at).substr(1);
    const Constant* constant = FindValue(m_Constants, name);
    if (!constant) Fail(path, fmt::format("there is no constant \"{}\"", name));
    if (depth > MAX_DEPTH) Fail(path, fmt::format("the constant \"{}\" is made of itself", name));
    Json value = constant->Value;
    Expand(value, path, depth + 1);
    if (at == use.npos) return value;

    Color color;
    float opacity = 0;
    if (!value.IsString() || !Color::TryParse(value.AsString(), color) ||
        !engine::TryParse(use.substr(at + 1), opacity)) {
        Fail(path, fmt::format("\"{}\" is not a colour with an opacity", use));
    }
    // The opacity scales the colour's own alpha: 0.5 used with "@0.5" gives 0.25.
    return "#" + color.WithAlpha(color.a * opacity).ToHexRgba();
}

void Constants::Expand(Json& json, const std::string& path, int depth) const {
    if (json.IsString()) {
        if (NamesConstant(json.AsString())) {
            json = ValueOf(json.AsString(), path, depth);
        } else if (json.AsString().starts_with("$$")) {
            // A doubled dollar sign is an escape: "$$name" becomes the text "$name" and is not
            // looked up.
            json = json.AsString().substr(1);
        }
    } else if (json.IsArray()) {
        for (Json& item : json.Items()) Expand(item, path, depth);
    } else if (json.IsObject()) {
        for (auto& [key, value] : json.Members()) Expand(value, Below(path, key), depth);
        // Must follow the expansion of the members, since "use" holds names until then and
        // SpreadUses accepts only objects.
        SpreadUses(json, path);
    }
}

std::string Constants::ExpandInSvg(std::string_view svg) const {
    std::string expanded;
    for (size_t start = svg.find("=\"$"); start != svg.npos; start = svg.find("=\"$")) {
        // Keeps the equals sign and opening quote. In fill="$ink" only $ink is replaced, and the
        // search goes on from the closing quote, so inserted text is not scanned again.
        expanded += svg.substr(0, start + 2);
        svg.remove_prefix(start + 2);
        const std::string_view use = svg.substr(0, svg.find('"'));
        svg.remove_prefix(use.size());
        if (engine::Contains(use, "@")) Fail(std::string(use), "use an opacity attribute in an SVG");
        const Json value = ValueOf(use, "", 0);
        expanded += value.IsString() ? value.AsString() : value.Dump();
    }
    return expanded.append(svg);
}

} // namespace packer
