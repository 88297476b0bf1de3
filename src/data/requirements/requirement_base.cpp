#include "data/requirements/requirement_base.h"

#include "core/localization/loc_util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(RequirementBaseData) {
    type.Abstract();
    QUOR_FIELDS(m_GroupID);
}

namespace {

const RequirementBaseData& AsRequirement(const Ref<IDataDictItem>& row) {
    return dynamic_cast<const RequirementBaseData&>(*row);
}

std::string GroupOf(const Ref<IRequired>& required) {
    if (!required) throw engine::ArgumentNullException("required");
    return required->RequirementCollectionID();
}

} // namespace

bool RequirementBaseData::Evaluate(const RequirementArgs&) const {
    throw engine::NotSupportedException("Derived classes must implement this: " + TypeName());
}

const engine::Type* RequirementBaseData::TypeNameToClassName(const std::string& type, const std::string&) const {
    return engine::TypeTable::Find(type + "Requirement");
}

std::string RequirementBaseData::OnDataValidate() {
    return m_GroupID.empty() ? "GroupID is null on RequirementData " + m_ID : "";
}

bool RequirementTableBase::MeetsRequirements(std::string_view id, const RequirementArgs& args) const {
    const DataCollectionBase* group = FindCollection(id);
    const auto holds = [&](const Ref<IDataDictItem>& row) { return AsRequirement(row).Evaluate(args); };
    return !group || std::ranges::all_of(group->Rows(), holds);
}

int RequirementTableBase::GetRequirementsCount(std::string_view collectionID) const {
    const DataCollectionBase* group = FindCollection(collectionID);
    return group ? group->Count() : 0;
}

std::string RequirementTableBase::GetRequirementText(std::string_view id) const {
    const DataCollectionBase* group = FindCollection(id);
    std::string text;
    for (int position = 0; group && position < group->Count(); ++position) {
        const RequirementBaseData& row = AsRequirement(At(group->Rows(), position));
        if (row.Loc().empty()) continue;
        if (position != 0) text += ' ';
        const std::vector<std::string> vars = row.Vars();
        text += LocUtil::SafeFormatList(LocUtil::Localize(row.Loc()),
                                        std::vector<engine::FormatArg>(vars.begin(), vars.end()));
    }
    return text;
}

RequirementDataChecker::RequirementDataChecker(const Ref<IRequirementDB>& requirementDB)
    : m_RequirementDB(requirementDB) {
    if (!requirementDB) throw engine::ArgumentNullException("requirementDB");
}

bool RequirementDataChecker::MeetsRequirements(const Ref<IRequired>& required, const RequirementArgs& args) const {
    return m_RequirementDB->MeetsRequirements(GroupOf(required), args);
}

int RequirementDataChecker::GetRequirementsCount(const Ref<IRequired>& required) const {
    return m_RequirementDB->GetRequirementsCount(GroupOf(required));
}
