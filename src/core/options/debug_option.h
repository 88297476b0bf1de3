#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/logging/debug_util.h"
#include "core/types/enum_members.h"

/// A named switch for developers and testers, with an optional text argument, kept in the preference store. Options
/// are the static members of a `DebugOptionList`, which declares them all when one of them is first used; that is
/// when they read the store, once.
class DebugOption {
public:
    enum class DefaultSetting { Off, On, OnInEditor, OnDevice };
    /// In a release build a `Setable` option works as in development, under keys of its own.
    enum class ReleaseSetting { AlwaysOff, AlwaysOn, Setable };
    enum class ShowIfType { Always, IfInEditor, IfNotInEditor, IfIsPlaying, IfNotIsPlaying, Never };

    /// The common groups; any other text serves as well.
    struct Group {
        static constexpr std::string_view Log = "Log";
        static constexpr std::string_view Draw = "Draw";
        static constexpr std::string_view Editor = "Editor";
        static constexpr std::string_view Data = "Data";
        static constexpr std::string_view Build = "Build";
        static constexpr std::string_view Misc = "Misc";
        /// Left out of the options page on a device.
        static constexpr std::array<std::string_view, 2> EditorOnlyGroups{Draw, Editor};
    };

    struct Settings {
        DefaultSetting Default = DefaultSetting::Off;
        ReleaseSetting Release = ReleaseSetting::AlwaysOff;
        ShowIfType ShowIf = ShowIfType::Always;
        std::string_view Tooltip;
        /// The argument is a credential: it is stored protected, and must be shown masked.
        bool IsSecret = false;

        static constexpr Settings Usual() { return {}; }
    };

    class Toggle;
    class String;
    class Int;
    class Slider;
    class Dropdown;
    class StringWithDropdown;
    class Bool;
    class Enum;
    class DataID;

    /// Declares the options of a list, unless that has been done.
    using ListInitializer = void (*)();

    constexpr explicit DebugOption(ListInitializer initializeList = nullptr) : m_InitializeList(initializeList) {}
    DebugOption(const DebugOption&) = delete;
    DebugOption& operator=(const DebugOption&) = delete;
    virtual ~DebugOption();

    /// Names the option, reads its stored values and registers it.
    void Declare(std::string_view group, std::string_view name, const Settings& settings = Settings::Usual());

    /// Starts with "Release_" in a release build.
    const std::string& Name() const;
    const std::string& GroupName() const;
    /// Empty when there is none.
    const std::string& Tooltip() const;
    bool IsSecret() const;
    bool CanShow() const;
    bool NeverShow() const;
    /// Orders by name; case decides only between otherwise equal names.
    int CompareTo(const DebugOption& other) const;

    /// Costs a load and a branch for an option whose answer is the same in both kinds of build, as an unset
    /// development option's is: debug drawing asks this in inner loops.
    bool IsSet() const {
        if (m_Answer != Answer::ByBuild) [[likely]]
            return m_Answer == Answer::On;
        return IsSetInThisBuild();
    }
    /// True when the option is on and its argument is not empty.
    bool IsStringSet(std::string& arg) const;
    /// True when the option is on; an argument that is no number reads as 0.
    bool IsIntSet(int32_t& arg) const;
    /// True when the option is on and its argument is a member's name or a number.
    template <class T>
    bool IsEnumSet(T& value, bool throwExceptionOnParseFail = false) const {
        int64_t number = 0;
        const bool isSet = TryGetEnum(typeid(T), number, throwExceptionOnParseFail);
        value = static_cast<T>(number);
        return isSet;
    }

    void Set();
    /// Turns the option off and keeps its argument.
    void Clear();
    /// The empty text turns the option off, any other turns it on.
    void SetString(std::string_view text);
    template <class T>
        requires std::is_enum_v<T>
    void SetString(T value) {
        SetEnum(typeid(T), static_cast<int64_t>(value));
    }
    void SetInt(int32_t value);

    static bool IsSet(const DebugOption& option) { return option.IsSet(); }
    /// These three reach the argument whether the option is on or off.
    static const std::string& GetArg(const DebugOption& option);
    static int32_t GetInt(const DebugOption& option);
    static void SetArg(DebugOption& option, std::string_view text);

    /// Ordered by group, then by name.
    static std::vector<DebugOption*> GetAllOptions();
    static std::vector<std::string> GetGroupNames();
    static std::vector<DebugOption*> GetGroupOptions(std::string_view groupName);
    static bool IsAnyOptionInGroupSet(std::string_view groupName);
    /// Empties every argument, and shows every default until the next start: the stored on/off states stay.
    static void Reset();

protected:
    struct State;

    /// Has the option's list declared first, if need be.
    State& GetState() const;

private:
    /// What `IsSet` answers: the same in both kinds of build, or found by asking the build, as is done before the
    /// option is declared.
    enum class Answer : uint8_t { Off, On, ByBuild };

    static void RegisterOption(DebugOption& option);

    bool IsSetInThisBuild() const;
    /// Follows a change of the option's state.
    void RefreshAnswer();

    void Store(bool isSet);
    void ResetInternal();
    bool TryGetEnum(const std::type_info& type, int64_t& value, bool reportFailure) const;
    void SetEnum(const std::type_info& type, int64_t value);

    ListInitializer m_InitializeList;
    /// Owned. Behind a plain pointer, a static option needs no start-up code.
    State* m_State = nullptr;
    Answer m_Answer = Answer::ByBuild;
};

/// Takes no argument.
class DebugOption::Toggle : public DebugOption {
public:
    using DebugOption::DebugOption;
};

/// Takes free text.
class DebugOption::String : public DebugOption {
public:
    using DebugOption::DebugOption;
};

/// Takes an integer.
class DebugOption::Int : public DebugOption {
public:
    using DebugOption::DebugOption;

    void GetIntItems(int32_t& arg) const { arg = GetInt(*this); }
};

/// Takes an integer within a range.
class DebugOption::Slider : public DebugOption {
public:
    using DebugOption::DebugOption;

    void Declare(std::string_view group, std::string_view name, int32_t min, int32_t max,
                 const Settings& settings = {});

    /// The range, widened to hold the present value.
    void GetSliderItems(int32_t& min, int32_t& max) const;

private:
    int32_t m_Min = 0;
    int32_t m_Max = 0;
};

/// Takes one of a list of texts.
class DebugOption::Dropdown : public DebugOption {
public:
    using DebugOption::DebugOption;

    void Declare(std::string_view group, std::string_view name, std::vector<std::string> presets,
                 const Settings& settings = {});

    /// The presets, then the argument if it is none of them; false when there are no presets.
    bool TryGetDropdownItems(std::vector<std::string>& presets, int& currentIndex) const;
    /// The argument's place among those items, or -1.
    int GetCurrentArgIndex() const;

private:
    std::vector<std::string> PresetsAndCurrent() const;
};

/// Takes free text, with presets as suggestions.
class DebugOption::StringWithDropdown : public Dropdown {
public:
    using Dropdown::Dropdown;
};

/// Takes "true" or "false".
class DebugOption::Bool : public Dropdown {
public:
    using Dropdown::Dropdown;

    static constexpr std::array<std::string_view, 2> ARGUMENTS{"true", "false"};

    void Declare(std::string_view group, std::string_view name, const Settings& settings = {});
};

/// Takes the name of a member of a registered enumeration, which only its declaration needs to know.
class DebugOption::Enum : public Dropdown {
public:
    using Dropdown::Dropdown;

    template <class TEnum>
    void Declare(std::string_view group, std::string_view name, const Settings& settings = {}) {
        Dropdown::Declare(group, name, EnumMemberNames(typeid(TEnum)), settings);
    }
};

/// Takes free text, with the IDs of a table's rows as suggestions.
class DebugOption::DataID : public StringWithDropdown {
public:
    using StringWithDropdown::StringWithDropdown;

    /// For a table that is not loaded.
    void Declare(std::string_view group, std::string_view name, const Settings& settings = {}) {
        Dropdown::Declare(group, name, {}, settings);
    }

    template <class Rows>
    void Declare(std::string_view group, std::string_view name, const Rows& rows, const Settings& settings = {}) {
        std::vector<std::string> ids;
        for (const auto& row : rows) ids.push_back(row->ID());
        Dropdown::Declare(group, name, std::move(ids), settings);
    }
};

/// The base of a class whose static members are options. The source file gives their names and settings in a
/// `QUOR_DEBUG_OPTIONS` block; see core/options/declare_options.h.
///
///     struct DoorDebugOptions : DebugOptionList<DoorDebugOptions> {
///         static inline Toggle LogsDoors, OpenAll;
///         static void Declare();
///     };
template <class TList>
struct DebugOptionList {
    static void Initialize() {
        static bool s_Declared = false;
        if (s_Declared) return;
        // Set first, so that a declaration may read the options before it.
        s_Declared = true;
        try {
            TList::Declare();
        } catch (...) {
            s_Declared = false;
            throw;
        }
    }

protected:
    template <class Kind>
    struct Member : Kind {
        constexpr Member() : Kind(&DebugOptionList::Initialize) {}
    };

    using Toggle = Member<DebugOption::Toggle>;
    using String = Member<DebugOption::String>;
    using Int = Member<DebugOption::Int>;
    using Slider = Member<DebugOption::Slider>;
    using Dropdown = Member<DebugOption::Dropdown>;
    using StringWithDropdown = Member<DebugOption::StringWithDropdown>;
    using Bool = Member<DebugOption::Bool>;
    using Enum = Member<DebugOption::Enum>;
    using DataID = Member<DebugOption::DataID>;

    using enum DebugOption::DefaultSetting;
    using enum DebugOption::ReleaseSetting;
    using enum DebugOption::ShowIfType;
};

namespace Core::DebugUtil {

/// Joins and logs the pieces only while the option is on.
template <Str::Joinable... T>
void Log(const DebugOption& option, const T&... pieces) {
    if (option.IsSet()) Log(pieces...);
}
template <Str::Joinable... T>
void Log(const DebugOption& option, const Color& color, const T&... pieces) {
    if (option.IsSet()) Log(color, pieces...);
}

} // namespace Core::DebugUtil
