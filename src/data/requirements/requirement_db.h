#pragma once

#include "data/requirements/requirement_base.h"

/// The base of the game's requirement kinds. A kind reads its settings with `ImportReqVar01` and `ImportReqVar02`.
class RequirementData : public RequirementBaseData {};

/// The tables that an area's requirement kinds look rows up in while they validate, which the validation of the
/// requirement groups therefore depends on. An area marks one of its kinds with it, and gives them in their order.
struct RequirementValidationDependencies {
    void (*Add)(TypeList& dependencies);
};

/// The requirement groups that feature rows name.
class RequirementDB : public RequirementBaseDB<RequirementDB, RequirementData> {
public:
    /// The group's rows of one kind; false when there are none. An ID that names no group is a developer error.
    template <class T>
    static bool TryGetRequirementsByType(std::string_view requirementCollectionID, std::vector<Ref<T>>& requirements) {
        requirements.clear();
        if (requirementCollectionID.empty()) return false;
        if (const auto group = GetCollection(requirementCollectionID)) requirements = RowsOfType<T>(*group);
        return !requirements.empty();
    }
    /// The same for the group that a campaign row names.
    template <class T>
    static bool TryGetRequirementsByCampaign(const Ref<IRequired>& data, std::vector<Ref<T>>& requirements) {
        return TryGetRequirementsByType(data->RequirementCollectionID(), requirements);
    }

    void AddValidationDependencies(TypeList& dependencies) override;
};
