#include "liveops/breadcrumbs/account_breadcrumbs.h"

#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "liveops/breadcrumbs/breadcrumb_message.h"

QUOR_REGISTER(BreadcrumbState) {
    QUOR_FIELD(m_Breadcrumbs).Key("breadcrumbs");
    QUOR_FIELD(m_Tags).Key("tags");
}

QUOR_REGISTER(AccountBreadcrumbs) {}

namespace {

void Require(const Ref<Breadcrumb>& breadcrumb) {
    if (!breadcrumb) throw engine::ArgumentNullException("breadcrumb");
}

} // namespace

Ref<Breadcrumb> BreadcrumbState::Find(std::string_view id) const {
    const Ref<Breadcrumb>* found = FindValue(m_Breadcrumbs, id);
    return found ? *found : nullptr;
}

void BreadcrumbState::ClearAll() {
    m_Breadcrumbs.clear();
    m_Tags.clear();
}

bool BreadcrumbState::Add(const Ref<Breadcrumb>& breadcrumb) {
    const std::string& id = breadcrumb->ID();
    if (id.empty() || m_Breadcrumbs.contains(id)) return false;
    m_Breadcrumbs.emplace(id, breadcrumb);
    for (const std::string& tag : breadcrumb->GetTags()) IndexUnderTag(tag, id);
    BreadcrumbMessage::Route(BreadcrumbMessage::Type::Add, breadcrumb);
    return true;
}

bool BreadcrumbState::Remove(std::string_view id) {
    const auto found = m_Breadcrumbs.find(id);
    if (found == m_Breadcrumbs.end()) return false;
    const Ref<Breadcrumb> removed = found->second;
    m_Breadcrumbs.erase(found);
    for (const std::string& tag : removed->GetTags()) RemoveBreadcrumbFromTag(tag, removed->ID());
    BreadcrumbMessage::Route(BreadcrumbMessage::Type::Remove, removed);
    return true;
}

void BreadcrumbState::AddBreadcrumbToTag(const std::string& tag, const std::string& id) {
    m_Tags[tag].push_back(id);
}

bool BreadcrumbState::RemoveBreadcrumbFromTag(std::string_view tag, std::string_view id) {
    auto list = m_Tags.find(tag);
    if (list == m_Tags.end()) return false;
    std::vector<std::string>& ids = list.value();
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end()) return false;
    ids.erase(found);
    return true;
}

bool BreadcrumbState::GetTagState(std::string_view tag, std::string_view stateName) const {
    const std::vector<std::string>* ids = FindValue(m_Tags, tag);
    if (!ids) return false;
    for (const std::string& id : *ids) {
        const Ref<Breadcrumb>* breadcrumb = FindValue(m_Breadcrumbs, id);
        bool value = false;
        if (breadcrumb && (*breadcrumb)->TryGetState(stateName, value) && value) return true;
    }
    return false;
}

void BreadcrumbState::IndexUnderTag(const std::string& tag, const std::string& id) {
    std::vector<std::string>& ids = m_Tags[tag];
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

void AccountBreadcrumbs::OnCreate() {
    QuorAccountSubstate::OnCreate();
    BreadcrumbMessage::RegisterAction(BreadcrumbMessage::Type::Update,
                                      Bind(this, &AccountBreadcrumbs::OnBreadcrumbUpdated));
}

void AccountBreadcrumbs::OnDestroy() {
    BreadcrumbMessage::DeregisterAction(BreadcrumbMessage::Type::Update,
                                        Bind(this, &AccountBreadcrumbs::OnBreadcrumbUpdated));
}

void AccountBreadcrumbs::OnInitializeFromDisk(bool) {
    Log("OnInitializeFromDisk", "init account breadcrumb");
}

std::vector<Ref<Breadcrumb>> AccountBreadcrumbs::GetAll() const {
    std::vector<Ref<Breadcrumb>> all;
    all.reserve(State().All().size());
    for (const auto& [id, breadcrumb] : State().All()) all.push_back(breadcrumb);
    return all;
}

std::vector<std::string> AccountBreadcrumbs::GetAllTags() const {
    std::vector<std::string> tags;
    for (const auto& [tag, ids] : State().TagIDs()) tags.push_back(tag);
    return tags;
}

void AccountBreadcrumbs::ClearAll() {
    State().ClearAll();
    Dirty();
}

bool AccountBreadcrumbs::RemoveBreadcrumbsByTag(std::string_view tag) {
    std::vector<std::string> tagged;
    for (const auto& [id, breadcrumb] : State().All()) {
        if (breadcrumb->HasTag(tag)) tagged.push_back(id);
    }
    for (const std::string& id : tagged) State().Remove(id);
    if (tagged.empty()) return false;
    Dirty();
    return true;
}

bool AccountBreadcrumbs::Add(const Ref<Breadcrumb>& breadcrumb) {
    Require(breadcrumb);
    if (!State().Add(breadcrumb)) return false;
    ForceDirty();
    return true;
}

bool AccountBreadcrumbs::Remove(const Ref<Breadcrumb>& breadcrumb) {
    Require(breadcrumb);
    return Remove(breadcrumb->ID());
}

bool AccountBreadcrumbs::Remove(std::string_view id) {
    if (!State().Remove(id)) return false;
    Dirty();
    return true;
}

void AccountBreadcrumbs::AddBreadcrumbToTag(const std::string& tag, const std::string& id) {
    State().AddBreadcrumbToTag(tag, id);
    Dirty();
}

bool AccountBreadcrumbs::RemoveBreadcrumbFromTag(std::string_view tag, std::string_view id) {
    if (!State().RemoveBreadcrumbFromTag(tag, id)) return false;
    Dirty();
    return true;
}

bool AccountBreadcrumbs::TryGetBreadcrumb(std::string_view id, Ref<Breadcrumb>& breadcrumb) const {
    breadcrumb = State().Find(id);
    return !breadcrumb.IsEmpty();
}

bool AccountBreadcrumbs::GetCustomState(std::string_view id, std::string_view stateName) const {
    const Ref<Breadcrumb> breadcrumb = State().Find(id);
    bool value = false;
    return breadcrumb && breadcrumb->TryGetState(stateName, value) && value;
}

bool AccountBreadcrumbs::GetCustomTagState(std::string_view tag, std::string_view stateName) const {
    return !tag.empty() && State().GetTagState(tag, stateName);
}
