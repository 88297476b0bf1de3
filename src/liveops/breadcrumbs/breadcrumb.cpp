/*
 * Keeps breadcrumbs unique per ID by looking them up in the account's `AccountBreadcrumbs` before
 * making one, and carries out changes to their states and tags. A state lives only in the
 * breadcrumb's own map, so a change writes there and then routes `Update`. A tag lives in two
 * places, the breadcrumb's own list and the account's index, and the tag methods change both.
 */
#include "liveops/breadcrumbs/breadcrumb.h"

#include "account/quor_account.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb_message.h"

QUOR_REGISTER(Breadcrumb) {
    QUOR_FIELD(m_ID).Key("id");
    QUOR_FIELD(m_States).Key("states");
    QUOR_FIELD(m_Tags).Key("tags");
}

namespace {

// Turns a missing director into an exception, so callers can use the result without testing it.
Ref<AccountBreadcrumbs> RequireBreadcrumbs() {
    Ref<AccountBreadcrumbs> breadcrumbs;
    if (!Director::TryGet(breadcrumbs)) throw DirectorNotAvailableException<AccountBreadcrumbs>();
    return breadcrumbs;
}

} // namespace

Ref<Breadcrumb> Breadcrumb::GetOrCreate(const std::string& id, bool isNew, bool isAvailable,
                                        std::span<const std::string> tags) {
    const Ref<AccountBreadcrumbs> breadcrumbs = RequireBreadcrumbs();
    Ref<Breadcrumb> breadcrumb;
    // For an ID already stored the other arguments are ignored: a breadcrumb whose "New" was set
    // to false stays that way when asked for again with `isNew` true.
    if (breadcrumbs->TryGetBreadcrumb(id, breadcrumb)) return breadcrumb;

    breadcrumb = New<Breadcrumb>();
    breadcrumb->m_ID = id;
    breadcrumb->m_States[NewStateName] = isNew;
    breadcrumb->m_States[AvailableStateName] = isAvailable;
    for (const std::string& tag : tags) {
        // `HasTag` searches the list built so far, so {"A", "", "A"} leaves just "A".
        if (!tag.empty() && !breadcrumb->HasTag(tag)) breadcrumb->m_Tags.push_back(tag);
    }
    if (!breadcrumbs->Add(breadcrumb)) throw engine::InvalidOperationException("This should be impossible: " + id);
    // Comes after the breadcrumb is stored, so a handler that looks the ID up finds it. It is
    // routed besides the `Add` message, and not for a breadcrumb that already existed.
    BreadcrumbMessage::Route(BreadcrumbMessage::Type::Update, breadcrumb);
    return breadcrumb;
}

bool Breadcrumb::TryGet(std::string_view id, Ref<Breadcrumb>& breadcrumb) {
    return RequireBreadcrumbs()->TryGetBreadcrumb(id, breadcrumb);
}

bool Breadcrumb::Exists(std::string_view id) {
    Ref<Breadcrumb> breadcrumb;
    return TryGet(id, breadcrumb);
}

bool Breadcrumb::IsBreadcrumbNew(std::string_view id) {
    return RequireBreadcrumbs()->IsNew(id);
}

bool Breadcrumb::IsBreadcrumbAvailable(std::string_view id) {
    return RequireBreadcrumbs()->IsAvailable(id);
}

bool Breadcrumb::RemoveBreadcrumbsByTag(std::string_view tag) {
    return QuorAccount::Breadcrumbs()->RemoveBreadcrumbsByTag(tag);
}

bool Breadcrumb::StateOrFalse(std::string_view name) const {
    bool value = false;
    return TryGetState(name, value) && value;
}

bool Breadcrumb::TryGetState(std::string_view name, bool& value) const {
    const bool* found = FindValue(m_States, name);
    // The output is written in both cases; the return value tells a stored false from a missing
    // state.
    value = found && *found;
    return found != nullptr;
}

bool Breadcrumb::GetState(std::string_view name) const {
    if (const bool* found = FindValue(m_States, name)) return *found;
    throw engine::KeyNotFoundException(Concat("Breadcrumb ", m_ID, " doesn't have state named '", name, "'"));
}

bool Breadcrumb::SetState(std::string_view name, bool value) {
    if (name.empty()) return false;
    // Tests the stored entry and not `StateOrFalse`, since a missing state set to false counts as
    // a change: the first such call stores it and returns true, a second returns false and routes
    // nothing.
    if (const bool* found = FindValue(m_States, name); found && *found == value) return false;
    m_States[std::string(name)] = value;
    BreadcrumbMessage::Route(BreadcrumbMessage::Type::Update, Ref<Breadcrumb>(this));
    return true;
}

bool Breadcrumb::HasTag(std::string_view tag) const {
    return std::find(m_Tags.begin(), m_Tags.end(), tag) != m_Tags.end();
}

bool Breadcrumb::AddTag(const std::string& tag) {
    if (tag.empty()) return false;
    QuorAccount::Breadcrumbs()->AddBreadcrumbToTag(tag, m_ID);
    if (HasTag(tag)) return false;
    m_Tags.push_back(tag);
    return true;
}

void Breadcrumb::SetTags(Tags tags) {
    const Ref<AccountBreadcrumbs> breadcrumbs = QuorAccount::Breadcrumbs();
    // The old list says which tags to take the ID out of, so this must run before `m_Tags` is
    // replaced.
    for (const std::string& tag : m_Tags) breadcrumbs->RemoveBreadcrumbFromTag(tag, m_ID);
    m_Tags = std::move(tags);
    for (const std::string& tag : m_Tags) breadcrumbs->AddBreadcrumbToTag(tag, m_ID);
}

bool Breadcrumb::RemoveTag(std::string_view tag) {
    // Both removals run before the results are joined, so a tag found on one side only is still
    // cleared there.
    const bool unindexed = QuorAccount::Breadcrumbs()->RemoveBreadcrumbFromTag(tag, m_ID);
    const auto own = std::find(m_Tags.begin(), m_Tags.end(), tag);
    const bool untagged = own != m_Tags.end();
    if (untagged) m_Tags.erase(own);
    return unindexed || untagged;
}
