#include "liveops/abtest/ab_test_data.h"

#include <algorithm>

#include "data/authoring/validate_attributes.h"
#include "data/requirements/requirement_db.h"
#include "data/variants/static_data_config.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "liveops/abtest/ab_test_requirement_data.h"

QUOR_REGISTER(ABTestData) {
    QUOR_FIELDS(m_TestName, m_Variant);
    QUOR_FIELD(m_ABTestRequirementID)
        .Mark(Data::Validate::String::ForeignKey<ABTestRequirementDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_TestGroupList);
    QUOR_METHOD(ImportTestGroups);
}

QUOR_REGISTER(ABTestDB) {}

namespace {

constexpr char FirstGroup = 'A';
constexpr char LastGroup = 'T';
constexpr char ExtraGroup = 'Z';

bool IsGroup(const std::string& group) {
    return group.size() == 1 && (group[0] == ExtraGroup || (group[0] >= FirstGroup && group[0] <= LastGroup));
}

/// The groups from A to T that no row of the test serves, in order.
std::vector<std::string> MissingGroups(const ABTestDB::Collection& test) {
    std::vector<std::string> missing;
    for (char group = FirstGroup; group <= LastGroup; ++group) missing.emplace_back(1, group);
    for (const Ref<ABTestData>& row : test) {
        for (const std::string& group : row->TestGroups()) std::erase(missing, group);
    }
    return missing;
}

std::vector<std::string> VariantFolderNames(const StaticDataConfig& config) {
    std::vector<std::string> names;
    for (const std::string& path : config.GetAllVariantPaths()) {
        const size_t slash = path.find_last_of("/\\");
        names.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    return names;
}

std::string ValidateVariants(const ABTestDB::Collection& test, const StaticDataConfig& config) {
    const std::string& name = test.CollectionID();
    const std::vector<std::string> folders = VariantFolderNames(config);
    bool hasBase = false;
    bool hasOther = false;
    for (const Ref<ABTestData>& row : test) {
        const std::string& variant = row->Variant();
        if (variant == ABTestDB::BaseVariant) {
            hasBase = true;
        } else if (variant == "LiveOps" || variant == "FreeToPlay" || variant == "Tavorin") {
            return Concat(variant, " is not a valid variant to use in an AB Test '", name, "'");
        } else if (std::ranges::find(folders, variant) != folders.end()) {
            hasOther = true;
        } else {
            return Concat("Variant ", variant, " could not be found in ",
                          ". Ensure test variant name and variant folder's name match.");
        }
    }
    if (!hasBase) return Format("Variant {0} must always be included in AB Test '{1}'", ABTestDB::BaseVariant, name);
    if (!hasOther)
        return Format("At least one variant other than {0} must included in AB Test '{1}'", ABTestDB::BaseVariant,
                      name);
    return {};
}

} // namespace

bool ABTestData::TryGetRequirements(Ref<DataCollection<RequirementData>>& collection) const {
    collection = nullptr;
    Ref<RequirementDB::Collection> found;
    if (m_ABTestRequirementID.empty() || !RequirementDB::TryGetCollection(m_ABTestRequirementID, found)) return false;
    collection = found;
    return true;
}

std::string ABTestData::OnDataValidate() {
    for (const std::string& group : m_TestGroupList) {
        if (!IsGroup(group))
            return Format("Test Group '{0}' is not valid, Test Groups are identified by letters A-T", group);
    }
    return {};
}

void ABTestData::ImportTestGroups(const std::string& text) {
    m_TestGroupList.clear();
    for (const char group : text) {
        if (group != ' ' && group != ',' && group != '_') m_TestGroupList.emplace_back(1, group);
    }
}

bool ABTestDB::TryGetActive(Ref<Collection>& test) {
    const Collections& tests = GetCollections();
    test = tests.empty() ? nullptr : tests.front();
    return !test.IsEmpty();
}

void ABTestDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ABTestRequirementDB>());
}

std::string ABTestDB::OnDataValidate() {
    Collections tests;
    for (const auto& [id, test] : DataCollections()) tests.push_back(Cast<Collection>(test));
    if (tests.size() >= 2) {
        std::vector<std::string> names;
        for (const Ref<Collection>& test : tests) names.push_back(test->CollectionID());
        return Format("Cannot have more that 1 AB Test active at the same time, {0} active tests: {1}", tests.size(),
                      engine::Join(", ", names));
    }
    if (tests.empty()) return {};
    const Collection& test = *tests.front();
    if (const std::vector<std::string> missing = MissingGroups(test); !missing.empty()) {
        return Concat("Test groups: ", engine::Join(",", missing), " are not included in AB Test '",
                      test.CollectionID(), "', all test groups must participate");
    }
    Ref<StaticDataConfig> config;
    if (!StaticDataConfig::TryGet(config))
        return "StaticDataConfig could not be found. This should always exist in Editor.";
    return ValidateVariants(test, *config);
}
