#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/type.h"

// Marks that tell an authoring tool how to present and constrain a field:
// `QUOR_FIELD(m_Chance).Mark(PercentAttribute())`. The running game reads none of them.
namespace Core {

/// The base of the presentation marks.
struct PropertyAttribute {};

/// Shown only when the member `m_Name` has the value `m_Arg`.
struct ConditionalAttribute : PropertyAttribute {
    enum class Flatten { None = 0, Invisible = 1, Boxed = 2 };

    ConditionalAttribute(std::string name, std::any arg, bool indent = true, bool flattenClass = false)
        : ConditionalAttribute(std::move(name), std::move(arg), flattenClass ? Flatten::Boxed : Flatten::None, indent) {
    }
    ConditionalAttribute(std::string name, std::any arg, Flatten flatten, bool indent = true)
        : m_Name(std::move(name)), m_Arg(std::move(arg)), m_Indent(indent), m_Flatten(flatten) {}

    std::string m_Name;
    std::any m_Arg;
    bool m_Indent;
    Flatten m_Flatten;
};

/// An angle in degrees.
struct DegreeAttribute : PropertyAttribute {};

/// A list with one entry for each value of an enumeration.
struct EnumListAttribute : PropertyAttribute {
    explicit EnumListAttribute(const engine::Type& enumType) : mEnumType(&enumType) {}

    const engine::Type* mEnumType;
};

/// A number edited as a set of an enumeration's flags.
class EnumMaskAttribute : public PropertyAttribute {
public:
    EnumMaskAttribute() = default;
    explicit EnumMaskAttribute(const engine::Type& type) : m_Type(&type) {}

    const engine::Type* GetType() const { return m_Type; }

private:
    const engine::Type* m_Type = nullptr;
};

/// A path among the project's folders or files.
struct FilePickerAttribute : PropertyAttribute {
    FilePickerAttribute(bool showFolders, bool showFiles, bool gotoButton = true)
        : m_ShowFolders(showFolders), m_ShowFiles(showFiles), m_GotoButton(gotoButton) {}

    bool m_ShowFolders;
    bool m_ShowFiles;
    bool m_GotoButton;
};

/// A nested record drawn inline.
struct FlattenAttribute : PropertyAttribute {
    explicit FlattenAttribute(bool title = true, bool box = true, bool indent = true)
        : m_Title(title), m_Box(box), m_Indent(indent) {}

    bool m_Title;
    bool m_Box;
    bool m_Indent;
};

/// A time shown in frames, at sixty a second.
struct Frames60Attribute : PropertyAttribute {};

/// A time shown in frames.
struct FramesAttribute : PropertyAttribute {};

/// A message beside the field.
struct HelpBoxAttribute : PropertyAttribute {
    enum class MessageType { None = 0, Info = 1, Warning = 2, Error = 3 };

    HelpBoxAttribute(std::string message, MessageType type) : m_MessageText(std::move(message)), m_MessageType(type) {}

    std::string m_MessageText;
    MessageType m_MessageType;
};

/// Hidden when the member `m_Condition` yields `m_Result`.
struct HideInspectorIf : PropertyAttribute {
    explicit HideInspectorIf(std::string condition, bool result = true)
        : m_Condition(std::move(condition)), m_Result(result) {}

    std::string m_Condition;
    bool m_Result;
};

/// An upper bound.
struct MaxAttribute : PropertyAttribute {
    explicit MaxAttribute(float max = 1) : m_Max(max) {}

    float m_Max;
};

/// A lower bound.
struct MinAttribute : PropertyAttribute {
    explicit MinAttribute(float min = 0) : m_Min(min) {}

    float m_Min;
};

/// A fraction shown as a percentage.
struct PercentAttribute : PropertyAttribute {
    explicit PercentAttribute(bool clamp = true) : m_Clamp(clamp) {}

    bool m_Clamp;
};

/// Both bounds.
struct RangedAttribute : PropertyAttribute {
    RangedAttribute() = default;
    RangedAttribute(float min, float max) : m_Min(min), m_Max(max) {}

    float m_Min = 0;
    float m_Max = 1;
};

/// Shown, but not editable.
struct ReadOnlyAttribute : PropertyAttribute {
    explicit ReadOnlyAttribute(bool flatten = false) : m_Flatten(flatten) {}

    bool m_Flatten;
};

/// A text with suggestions, given directly or by the member function of a name.
struct StringAutoCompleteAttribute : PropertyAttribute {
    explicit StringAutoCompleteAttribute(std::vector<std::string> suggestions = {})
        : mSuggestions(std::move(suggestions)) {}
    explicit StringAutoCompleteAttribute(const char* function) : mGetSuggestionsFunction(function) {}

    std::vector<std::string> mSuggestions;
    std::string mGetSuggestionsFunction;
};

/// A text chosen among options, given directly or by the member function of a name.
struct StringDropdownAttribute : PropertyAttribute {
    explicit StringDropdownAttribute(std::vector<std::string> options = {}) : mOptions(std::move(options)) {}
    explicit StringDropdownAttribute(const char* function) : mGetOptionsFunction(function) {}

    std::vector<std::string> mOptions;
    std::string mGetOptionsFunction;
};

/// A unit shown after the field.
struct SuffixAttribute : PropertyAttribute {
    explicit SuffixAttribute(std::string suffix) : m_Suffix(std::move(suffix)) {}

    std::string m_Suffix;
};

/// Free notes shown with the object that has them.
class InspectorNotes {
    QUOR_TYPE(InspectorNotes);

    std::string m_Notes;
};

} // namespace Core

/// A scene chosen by name and path.
struct ScenePicker {
    std::string m_SceneName;
    std::string m_ScenePath;
};

/// Says which types a `SerializedType` field may name.
class TypeConstraintAttribute {
public:
    virtual ~TypeConstraintAttribute() = default;
    virtual bool IsTypeValid(const engine::Type& type) const = 0;
};

/// Takes the concrete subclasses of a class, and not the class itself.
class DerivedTypeConstraintAttribute : public TypeConstraintAttribute {
public:
    explicit DerivedTypeConstraintAttribute(const engine::Type& baseType) : m_BaseType(&baseType) {}

    bool IsTypeValid(const engine::Type& type) const override;

private:
    const engine::Type* m_BaseType;
};

/// Takes whatever implements an interface, abstract or not.
class InterfaceTypeConstraintAttribute : public TypeConstraintAttribute {
public:
    explicit InterfaceTypeConstraintAttribute(const engine::Type& interfaceType, bool includeInterfaceType = false)
        : m_InterfaceType(&interfaceType), m_IncludeInterfaceType(includeInterfaceType) {}

    bool IsTypeValid(const engine::Type& type) const override;

private:
    const engine::Type* m_InterfaceType;
    bool m_IncludeInterfaceType;
};
