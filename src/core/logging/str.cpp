#include "core/logging/str.h"

namespace Core::Str {

namespace {

std::string& BuildBuilder() {
    static std::string s_BuildBuilder;
    s_BuildBuilder.clear();
    return s_BuildBuilder;
}

std::string& AddBuilder() {
    static std::string s_AddBuilder;
    return s_AddBuilder;
}

int ToIndex(size_t position) {
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

} // namespace

void Piece::AppendTo(std::string& builder) const {
    builder += m_Text;
    for (const std::string& text : m_List) builder += text;
}

std::string BuildPieces(std::initializer_list<Piece> pieces) {
    std::string& builder = BuildBuilder();
    for (const Piece& piece : pieces) piece.AppendTo(builder);
    return builder;
}

std::string BuildWithBetweens(std::string_view separator, const std::vector<std::string>& texts) {
    std::string& builder = BuildBuilder();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) builder += separator;
        builder += texts[i];
    }
    return builder;
}

void AddPieces(std::initializer_list<Piece> pieces) {
    for (const Piece& piece : pieces) piece.AppendTo(AddBuilder());
}

std::string Finish() {
    std::string text = AddBuilder();
    Flush();
    return text;
}

void Flush() {
    AddBuilder().clear();
}

bool IsEmpty() {
    return AddBuilder().empty();
}

bool Equals(Text a, Text b) {
    return a == b;
}

bool IsEmpty(Text text) {
    return !text || text->empty();
}

bool Contains(Text text, Text searched) {
    return text && !IsEmpty(searched) && text->find(*searched) != std::string_view::npos;
}

bool Contains(Text text, char unit) {
    return FirstIndexOf(text, unit) >= 0;
}

int FirstIndexOf(Text text, char unit) {
    return text ? ToIndex(text->find(unit)) : -1;
}

int LastIndexOf(Text text, char unit) {
    return text ? ToIndex(text->rfind(unit)) : -1;
}

bool StartsWith(Text text, Text prefix) {
    return text && prefix && text->starts_with(*prefix);
}

bool StartsWith(Text text, char unit) {
    return text && text->starts_with(unit);
}

bool EndsWith(Text text, Text suffix) {
    return text && suffix && text->ends_with(*suffix);
}

bool EndsWith(Text text, char unit) {
    return text && text->ends_with(unit);
}

} // namespace Core::Str
