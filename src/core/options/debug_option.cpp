/*
 * Gives each debug option an on/off state and a text argument that `PlayerPrefs` keeps between
 * runs. An option has no state until its list is declared, which happens at its first use through
 * `GetState` or when a listing asks for the options of all lists. Declaring loads the saved
 * values, condenses them with the release setting into `m_Answer`, and files the option in a
 * shared map by group and name, which the listings walk. Whoever changes `IsSet` has to call
 * `RefreshAnswer` afterwards, or the answer goes stale.
 */
#include "core/options/debug_option.h"

#include "core/build_config.h"
#include "core/options/declare_options.h"
#include "core/player_prefs.h"
#include "core/types/type_utility.h"
#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/strings.h"
#include "engine/storage/protected_storage.h"

// Made by `Declare` and freed by the option's destructor; a null `m_State` means that the option
// is not declared yet.
struct DebugOption::State {
    std::string GroupName;
    std::string Name;
    std::string Tooltip;
    DefaultSetting Default;
    ReleaseSetting Release;
    ShowIfType ShowIf;
    bool IsSecret;
    bool IsSet = false;
    std::string Arg;
    int32_t IntArg = 0;
    std::vector<std::string> ArgPresets;

    // The flag is saved under the name itself and the argument beside it: `OutputDir` and
    // `OutputDirArg`.
    std::string ArgKey() const { return Name + "Arg"; }

    void CacheArg(std::string_view text) {
        Arg = text;
        // Parsed once here, so that `GetInt` can read a number without parsing text at each call.
        engine::TryParse(Arg, IntArg);
    }
};

namespace {

/// Letters compare without regard to case first; between otherwise equal names, lower case comes first.
int CompareNames(std::string_view a, std::string_view b) {
    const int order = engine::CompareIgnoreCase(a, b);
    // The swapped operands put the larger character first: for `abc` and `ABC` the result is
    // negative, so `abc` leads. Only identical names give 0, so names that differ just in case
    // stay separate keys.
    return order != 0 ? order : b.compare(a);
}

struct NameOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareNames(a, b) < 0; }
};

using OptionsByName = std::map<std::string, DebugOption*, NameOrder>;
using OptionsByGroup = std::map<std::string, OptionsByName, NameOrder>;

OptionsByGroup& Options() {
    // Built at first use, so an option that is declared during static initialization finds the map
    // ready.
    static OptionsByGroup s_Options;
    return s_Options;
}

const OptionsByGroup& OptionsOfAllLists() {
    static bool s_Initialized = false;
    if (!s_Initialized) {
        for (const engine::Type* list : TypeUtility::GetTypesWithAttribute(TypeOf<DebugOptionListAttribute>())) {
            list->FindMark<DebugOptionListAttribute>()->Initialize();
        }
        // Set only after the loop: if a list throws, the next call goes through the lists again,
        // and options that were already declared return early from `Declare`.
        s_Initialized = true;
    }
    return Options();
}

bool IsRelease() {
    return Core::BuildConfig::Current().IsRelease;
}

bool InEditor() {
    return Core::BuildConfig::Current().IsEditor;
}

bool IsOnByDefault(DebugOption::DefaultSetting setting) {
    using enum DebugOption::DefaultSetting;
    return setting == On || (setting == OnInEditor && InEditor()) || (setting == OnDevice && !InEditor());
}

} // namespace

DebugOption::~DebugOption() {
    if (!m_State) return;
    // Matched by address, not by name: an option that was refused as a duplicate must not remove
    // the one that holds the name.
    std::erase_if(Options()[m_State->GroupName], [this](const auto& entry) { return entry.second == this; });
    delete m_State;
}

void DebugOption::Declare(std::string_view group, std::string_view name, const Settings& settings) {
    // A list whose declaration failed half way is declared again.
    if (m_State) return;

    // Because the name is also the storage key, the prefix keeps the saved values of release
    // builds apart from those of other builds.
    auto state = std::make_unique<State>(State{.GroupName = std::string(group),
                                               .Name = Concat(IsRelease() ? "Release_" : "", name),
                                               .Tooltip = std::string(settings.Tooltip),
                                               .Default = settings.Default,
                                               .Release = settings.Release,
                                               .ShowIf = settings.ShowIf,
                                               .IsSecret = settings.IsSecret});
    // The default counts only while nothing is saved under the name.
    state->IsSet = PlayerPrefs::GetInt(state->Name, IsOnByDefault(state->Default) ? 1 : 0) > 0;
    const std::string stored = PlayerPrefs::GetString(state->ArgKey(), "");
    // Empty arguments are saved unprotected, so they are not unprotected here either. A text that
    // cannot be unprotected becomes an empty argument.
    const bool isProtected = state->IsSecret && !stored.empty();
    state->CacheArg(isProtected ? engine::ProtectedStorage::Unprotect(stored).value_or("") : stored);

    // Has to precede the next two calls: `RefreshAnswer` reads `m_State` unchecked, and
    // `RegisterOption` asks for the name through `GetState`, which would start the declaration of
    // the list again.
    m_State = state.release();
    RefreshAnswer();
    RegisterOption(*this);
}

const std::string& DebugOption::Name() const {
    return GetState().Name;
}

const std::string& DebugOption::GroupName() const {
    return GetState().GroupName;
}

const std::string& DebugOption::Tooltip() const {
    return GetState().Tooltip;
}

bool DebugOption::IsSecret() const {
    return GetState().IsSecret;
}

bool DebugOption::CanShow() const {
    // The authoring tool has no play mode, and the game is always playing.
    switch (GetState().ShowIf) {
        case ShowIfType::Always: return true;
        case ShowIfType::IfInEditor:
        case ShowIfType::IfNotIsPlaying: return InEditor();
        case ShowIfType::IfNotInEditor:
        case ShowIfType::IfIsPlaying: return !InEditor();
        case ShowIfType::Never: return false;
    }
    return false;
}

bool DebugOption::NeverShow() const {
    return GetState().ShowIf == ShowIfType::Never;
}

int DebugOption::CompareTo(const DebugOption& other) const {
    return CompareNames(Name(), other.Name());
}

// In a release build the saved state counts only for `Setable`; otherwise `AlwaysOn` gives true
// and any other setting false.
bool DebugOption::IsSetInThisBuild() const {
    const State& state = GetState();
    if (IsRelease() && state.Release != ReleaseSetting::Setable) return state.Release == ReleaseSetting::AlwaysOn;
    return state.IsSet;
}

// An option that is on but has no argument gives false.
bool DebugOption::IsStringSet(std::string& arg) const {
    arg = IsSet() ? GetArg(*this) : std::string();
    return !arg.empty();
}

// Unlike `IsStringSet`, this is true for an option that is on without an argument.
bool DebugOption::IsIntSet(int32_t& arg) const {
    arg = IsSet() ? GetInt(*this) : 0;
    return IsSet();
}

void DebugOption::Set() {
    Store(true);
}

void DebugOption::Clear() {
    Store(false);
}

// Empty text also turns the option off. `SetInt` comes through here too, so 0 is saved as the text
// `0` and turns the option on.
void DebugOption::SetString(std::string_view text) {
    Store(!text.empty());
    SetArg(*this, text);
}

void DebugOption::SetInt(int32_t value) {
    SetString(Concat(value));
}

const std::string& DebugOption::GetArg(const DebugOption& option) {
    return option.GetState().Arg;
}

int32_t DebugOption::GetInt(const DebugOption& option) {
    return option.GetState().IntArg;
}

// Leaves the on/off state alone. The cache keeps the plain text of a secret; only the saved copy
// is protected.
void DebugOption::SetArg(DebugOption& option, std::string_view text) {
    State& state = option.GetState();
    state.CacheArg(text);
    const bool isProtected = state.IsSecret && !state.Arg.empty();
    PlayerPrefs::SetString(state.ArgKey(), isProtected ? engine::ProtectedStorage::Protect(state.Arg) : state.Arg);
}

std::vector<DebugOption*> DebugOption::GetAllOptions() {
    std::vector<DebugOption*> all;
    for (const auto& [groupName, options] : OptionsOfAllLists()) {
        for (const auto& [name, option] : options) all.push_back(option);
    }
    return all;
}

std::vector<std::string> DebugOption::GetGroupNames() {
    std::vector<std::string> names;
    for (const auto& [groupName, options] : OptionsOfAllLists()) names.push_back(groupName);
    return names;
}

std::vector<DebugOption*> DebugOption::GetGroupOptions(std::string_view groupName) {
    std::vector<DebugOption*> group;
    // An unknown group gives an empty list.
    if (const OptionsByName* options = FindValue(OptionsOfAllLists(), groupName)) {
        for (const auto& [name, option] : *options) group.push_back(option);
    }
    return group;
}

bool DebugOption::IsAnyOptionInGroupSet(std::string_view groupName) {
    return std::ranges::any_of(GetGroupOptions(groupName), [](const DebugOption* option) { return option->IsSet(); });
}

void DebugOption::Reset() {
    for (DebugOption* option : GetAllOptions()) option->ResetInternal();
}

// The first use of any option may thus declare its whole list. The second check catches an option
// that has no list initializer, or whose list leaves it out.
DebugOption::State& DebugOption::GetState() const {
    if (!m_State && m_InitializeList) m_InitializeList();
    if (!m_State) throw engine::InvalidOperationException("A debug option was used that its list does not declare");
    return *m_State;
}

void DebugOption::RegisterOption(DebugOption& option) {
    // `emplace` keeps the first holder of a name within the group; a later one still has its own
    // state but appears in no listing.
    if (!Options()[option.GroupName()].emplace(option.Name(), &option).second) {
        Core::DebugUtil::Error("DebugOptionsManager.RegisterOption() ", option.Name(), " is already registered");
    }
}

void DebugOption::Store(bool isSet) {
    // `GetState` comes first because it declares the option if needed, while `RefreshAnswer`
    // relies on that having happened.
    GetState().IsSet = isSet;
    RefreshAnswer();
    PlayerPrefs::SetInt(Name(), isSet ? 1 : 0);
}

void DebugOption::ResetInternal() {
    SetArg(*this, "");
    GetState().IsSet = IsOnByDefault(GetState().Default);
    RefreshAnswer();
}

// `ByBuild` marks an option whose answer differs between release and other builds. With
// `AlwaysOn`, a saved off gives `ByBuild`, while a saved on gives plain `On`. A `Setable` option
// never needs it.
void DebugOption::RefreshAnswer() {
    const State& state = *m_State;
    const bool inRelease =
        state.Release == ReleaseSetting::Setable ? state.IsSet : state.Release == ReleaseSetting::AlwaysOn;
    if (inRelease != state.IsSet) {
        m_Answer = Answer::ByBuild;
    } else {
        m_Answer = state.IsSet ? Answer::On : Answer::Off;
    }
}

bool DebugOption::TryGetEnum(const std::type_info& type, int64_t& value, bool reportFailure) const {
    // An option that is off leaves `value` untouched and reports nothing; one that is on with an
    // unusable argument sets it to 0.
    if (!IsSet()) return false;
    const engine::Type& enumeration = engine::TypeTable::Of(type);
    const std::string& text = GetArg(*this);
    if (!text.empty() && engine::TryParseEnum(enumeration, text, false, value)) return true;

    value = 0;
    if (reportFailure) {
        const std::string problem = text.empty() ? "string argument cannot be empty, it must be a valid entry in"
                                                 : Concat("cannot parse '", text, "' to");
        Core::DebugUtil::DevException(Concat("Debug Option '", Name(), "' ", problem, " Enum of type ",
                                             enumeration.Name(), ": ", engine::Join(", ", EnumMemberNames(type))));
    }
    return false;
}

// Saves the member's name rather than its number, so a saved choice follows the name if members
// are renumbered. Where several members share a number, the first one listed is saved.
void DebugOption::SetEnum(const std::type_info& type, int64_t value) {
    const auto& members = engine::TypeTable::Of(type).Enumerators();
    const auto member = std::ranges::find(members, value, &engine::Enumerator::Number);
    // `Set` and `SetArg` are called separately because `SetString` would turn the option off for a
    // value without a member, whose argument is empty.
    Set();
    SetArg(*this, member == members.end() ? std::string() : member->Name);
}

void DebugOption::Slider::Declare(std::string_view group, std::string_view name, int32_t min, int32_t max,
                                  const Settings& settings) {
    DebugOption::Declare(group, name, settings);
    m_Min = min;
    m_Max = max;
}

// Widens the declared range to hold the current value: with 1 to 10 declared, a value of 25 gives
// 1 to 25, and -3 gives -3 to 10.
void DebugOption::Slider::GetSliderItems(int32_t& min, int32_t& max) const {
    const int32_t value = GetInt(*this);
    min = std::min(value, m_Min);
    max = std::max(value, m_Max);
}

void DebugOption::Dropdown::Declare(std::string_view group, std::string_view name, std::vector<std::string> presets,
                                    const Settings& settings) {
    DebugOption::Declare(group, name, settings);
    GetState().ArgPresets = std::move(presets);
}

bool DebugOption::Dropdown::TryGetDropdownItems(std::vector<std::string>& presets, int& currentIndex) const {
    presets = PresetsAndCurrent();
    currentIndex = GetCurrentArgIndex();
    return !presets.empty();
}

// Searches the extended list, so that the index fits what `TryGetDropdownItems` hands out: with
// presets A and B and the argument C, it is 2.
int DebugOption::Dropdown::GetCurrentArgIndex() const {
    return GetArg(*this).empty() ? -1 : IndexOf(PresetsAndCurrent(), GetArg(*this));
}

std::vector<std::string> DebugOption::Dropdown::PresetsAndCurrent() const {
    std::vector<std::string> items = GetState().ArgPresets;
    const std::string& arg = GetArg(*this);
    // Without presets the list stays empty even when an argument is set, and `TryGetDropdownItems`
    // then returns false.
    if (!items.empty() && !arg.empty() && !ContainsItem(items, arg)) items.push_back(arg);
    return items;
}

void DebugOption::Bool::Declare(std::string_view group, std::string_view name, const Settings& settings) {
    Dropdown::Declare(group, name, std::vector<std::string>(ARGUMENTS.begin(), ARGUMENTS.end()), settings);
}
