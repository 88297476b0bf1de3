#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/messaging/messaging.h"
#include "engine/base/containers.h"
#include "engine/base/ref.h"

/// One attention marker of the account: named boolean states under an ID that its feature makes, filed under the
/// tags of the menus that lead to the thing. Its account's `BreadcrumbState` owns it, and features share it: a change
/// of a state is routed as `BreadcrumbMessage::Update`, which has it saved.
class Breadcrumb : public virtual Object, public IMessageData {
    QUOR_TYPE(Breadcrumb);

public:
    using States = OrderedMap<std::string, bool>;
    using Tags = std::vector<std::string>;

    // Both carry `BreadcrumbStateNameAttribute` (listed in breadcrumb_utility.h).
    static constexpr const char* NewStateName = "New";
    static constexpr const char* AvailableStateName = "Available";

    /// These two register nothing; only `GetOrCreate` does.
    Breadcrumb() = default;
    Breadcrumb(std::string id, States states, Tags tags)
        : m_ID(std::move(id)), m_States(std::move(states)), m_Tags(std::move(tags)) {}

    // These throw `DirectorNotAvailableException` while the account has no breadcrumbs.
    /// The stored breadcrumb of that ID unchanged, or a new one with these states, filed under the tags that are not
    /// empty, each once. A new one is saved at once.
    static Ref<Breadcrumb> GetOrCreate(const std::string& id, bool isNew, bool isAvailable,
                                       std::span<const std::string> tags = {});
    static Ref<Breadcrumb> GetOrCreate(const std::string& id, bool isNew, bool isAvailable,
                                       std::initializer_list<std::string> tags) {
        return GetOrCreate(id, isNew, isAvailable, std::span(tags.begin(), tags.size()));
    }
    static Ref<Breadcrumb> GetOrCreate(const std::string& id, std::span<const std::string> tags = {}) {
        return GetOrCreate(id, false, false, tags);
    }
    static bool TryGet(std::string_view id, Ref<Breadcrumb>& breadcrumb);
    static bool Exists(std::string_view id);
    static bool IsBreadcrumbNew(std::string_view id);
    static bool IsBreadcrumbAvailable(std::string_view id);
    static bool RemoveBreadcrumbsByTag(std::string_view tag);

    const std::string& ID() const { return m_ID; }

    /// False while the state is missing.
    bool IsNew() const { return StateOrFalse(NewStateName); }
    void SetIsNew(bool value) { SetState(NewStateName, value); }
    bool IsAvailable() const { return StateOrFalse(AvailableStateName); }
    void SetIsAvailable(bool value) { SetState(AvailableStateName, value); }

    bool TryGetState(std::string_view name, bool& value) const;
    /// Throws `KeyNotFoundException` for a missing state.
    bool GetState(std::string_view name) const;
    /// Creates a missing state, with false too. True, and routes `Update`, when the state changed.
    bool SetState(std::string_view name, bool value);
    const States& GetStates() const { return m_States; }

    // The tag operations keep the account's tag index in step, and route nothing.
    const Tags& GetTags() const { return m_Tags; }
    bool HasTag(std::string_view tag) const;
    /// Lists the ID under the tag in the index even when the breadcrumb already had it. True when its own list grew.
    bool AddTag(const std::string& tag);
    /// Takes the list as it is.
    void SetTags(Tags tags);
    /// True when the index or the own list changed.
    bool RemoveTag(std::string_view tag);

private:
    friend class BreadcrumbState;

    bool StateOrFalse(std::string_view name) const;

    std::string m_ID;
    States m_States;
    Tags m_Tags;
};
