#pragma once

#include "account/account_substate.h"
#include "liveops/breadcrumbs/breadcrumb.h"

/// Every breadcrumb of the account by ID, and an index from tag to the IDs filed under it. An index list may name IDs
/// that no longer resolve, and keeps its entry when it is empty; readers skip those.
class BreadcrumbState : public DiskDirectorData {
    QUOR_TYPE(BreadcrumbState);

public:
    using Breadcrumbs = OrderedMap<std::string, Ref<Breadcrumb>>;
    using TagIndex = OrderedMap<std::string, std::vector<std::string>>;

    const Breadcrumbs& All() const { return m_Breadcrumbs; }
    const TagIndex& TagIDs() const { return m_Tags; }
    Ref<Breadcrumb> Find(std::string_view id) const;

    void ClearAll();
    /// False for an empty ID or one already stored. Routes `Add`.
    bool Add(const Ref<Breadcrumb>& breadcrumb);
    /// Routes `Remove`.
    bool Remove(std::string_view id);
    void AddBreadcrumbToTag(const std::string& tag, const std::string& id);
    bool RemoveBreadcrumbFromTag(std::string_view tag, std::string_view id);
    /// Whether any ID listed under the tag resolves to a breadcrumb whose named state is true.
    bool GetTagState(std::string_view tag, std::string_view stateName) const;

private:
    /// Without duplicates.
    void IndexUnderTag(const std::string& tag, const std::string& id);

    Breadcrumbs m_Breadcrumbs;
    TagIndex m_Tags;
};

/// The account's breadcrumbs. They stay on the device and the server never sees them. A new breadcrumb is saved at
/// once; every other change, routed updates of states included, with the account's next write.
class AccountBreadcrumbs : public QuorAccountSubstate<BreadcrumbState> {
public:
    std::vector<Ref<Breadcrumb>> GetAll() const;
    std::vector<std::string> GetAllTags() const;
    /// Routes nothing.
    void ClearAll();
    bool RemoveBreadcrumbsByTag(std::string_view tag);
    /// Throws `ArgumentNullException` ("breadcrumb") for an empty reference.
    bool Add(const Ref<Breadcrumb>& breadcrumb);
    bool Remove(const Ref<Breadcrumb>& breadcrumb);
    bool Remove(std::string_view id);
    /// Does not look for the ID among those already listed.
    void AddBreadcrumbToTag(const std::string& tag, const std::string& id);
    bool RemoveBreadcrumbFromTag(std::string_view tag, std::string_view id);
    bool TryGetBreadcrumb(std::string_view id, Ref<Breadcrumb>& breadcrumb) const;
    bool IsNew(std::string_view id) const { return GetCustomState(id, Breadcrumb::NewStateName); }
    bool IsAvailable(std::string_view id) const { return GetCustomState(id, Breadcrumb::AvailableStateName); }
    /// True only when the breadcrumb exists and has the state set.
    bool GetCustomState(std::string_view id, std::string_view stateName) const;
    bool IsTagNew(std::string_view tag) const { return GetCustomTagState(tag, Breadcrumb::NewStateName); }
    bool IsTagAvailable(std::string_view tag) const { return GetCustomTagState(tag, Breadcrumb::AvailableStateName); }
    bool GetCustomTagState(std::string_view tag, std::string_view stateName) const;

    DiskDirectorType Type() const override { return DiskDirectorType::ClientOnly; }
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class Breadcrumb;

    BreadcrumbState& State() const { return *m_State; }
    void OnInitializeFromDisk(bool firstInit) override;
    void OnInitializeFromServer(const LoginResponse& login) override {}
    void OnBreadcrumbUpdated(const Ref<Breadcrumb>& breadcrumb) { Dirty(); }
};
