#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Joins and tests texts. Main thread only.
namespace Core::Str {

/// One argument of a join: a text, a text that may be missing, or a list of texts. It only views its source.
class Piece {
public:
    Piece(const char* text) : m_Text(text ? text : "") {}
    Piece(std::string_view text) : m_Text(text) {}
    Piece(const std::string& text) : m_Text(text) {}
    Piece(const std::optional<std::string>& text) : m_Text(text ? std::string_view(*text) : std::string_view()) {}
    Piece(const std::vector<std::string>& list) : m_List(list) {}

    void AppendTo(std::string& builder) const;

private:
    std::string_view m_Text;
    std::span<const std::string> m_List;
};

template <class T>
concept Joinable = std::is_convertible_v<const T&, Piece>;

/// A text that may be missing.
using Text = std::optional<std::string_view>;

inline constexpr const char* EMPTY = "";

std::string BuildPieces(std::initializer_list<Piece> pieces);
void AddPieces(std::initializer_list<Piece> pieces);

template <Joinable... T>
std::string Build(const T&... pieces) {
    return BuildPieces({Piece(pieces)...});
}
std::string BuildWithBetweens(std::string_view separator, const std::vector<std::string>& texts);

/// There is one accumulator: between the first `Add` and `Finish`, call nothing that accumulates too.
template <Joinable... T>
void Add(const T&... pieces) {
    AddPieces({Piece(pieces)...});
}
/// The pieces, then a line break.
template <Joinable... T>
void AddLine(const T&... pieces) {
    Add(pieces..., "\n");
}
/// A line break, then the pieces.
template <Joinable... T>
void AddNewLine(const T&... pieces) {
    Add("\n", pieces...);
}
/// Takes the accumulated text out.
std::string Finish();
/// Throws the accumulated text away.
void Flush();
/// Whether nothing has been accumulated.
bool IsEmpty();

bool Equals(Text a, Text b);
bool IsEmpty(Text text);
/// The empty text is never found.
bool Contains(Text text, Text searched);
bool Contains(Text text, char unit);
int FirstIndexOf(Text text, char unit);
int LastIndexOf(Text text, char unit);
bool StartsWith(Text text, Text prefix);
bool StartsWith(Text text, char unit);
bool EndsWith(Text text, Text suffix);
bool EndsWith(Text text, char unit);

} // namespace Core::Str
