#include "data/requirements/context_requirement.h"

#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/base/scoped_value.h"
#include "engine/reflect/register.h"

using engine::Type;

QUOR_REGISTER(ContextRequirementNot) {
    QUOR_FIELDS(m_RequirementID);
    QUOR_METHOD(ImportVariable01);
}

QUOR_REGISTER(ContextRequirementList) {
    QUOR_FIELDS(m_Variable01, m_Variable02, m_Variable03, m_Variable04, m_Variable05);
}

namespace {

/// Unwinds to the outermost combinator, so that no Not in between can turn the failure into a success.
class CircularRequirement : public engine::Exception {
public:
    using Exception::Exception;
};

bool s_InsideCombinator = false;

std::string RefersToItself(const std::string& id) {
    return id + " requirement refers to itself";
}

const Type* RequirementBaseOf(const Type& type) {
    const auto found =
        std::ranges::find_if(type.Bases(), [](const Type* base) { return base->IsA<ContextRequirementData>(); });
    return found == type.Bases().end() ? nullptr : *found;
}

} // namespace

bool ContextRequirementData::Evaluate(const RequirementArgs&) const {
    throw engine::NotSupportedException("Derived classes must implement this: " + TypeName());
}

const Type* ContextRequirementData::TypeNameToClassName(const std::string& type, const std::string& sheet) const {
    const Type* named = engine::TypeTable::Find(sheet);
    for (const Type* current = named ? named : &GetType(); current; current = RequirementBaseOf(*current)) {
        const Type* kind = nullptr;
        if (TryGetRequirementTypeFromData(*current, type, kind)) return kind;
    }
    return nullptr;
}

bool ContextRequirementData::TryGetRequirementTypeFromData(const Type& requirementType, const std::string& dataType,
                                                           const Type*& dataRequirementType) {
    dataRequirementType = engine::TypeTable::Find(requirementType.Name() + "_" + dataType);
    return dataRequirementType != nullptr;
}

bool ContextRequirementOperator::Evaluate(const RequirementArgs& args) const {
    if (m_Evaluating) throw CircularRequirement(RefersToItself(m_ID));
    const engine::ScopedValue evaluating(m_Evaluating, true);
    if (s_InsideCombinator) return Combine(args);

    const engine::ScopedValue outermost(s_InsideCombinator, true);
    try {
        return Combine(args);
    } catch (const CircularRequirement& error) {
        Core::DebugUtil::Error(TypeName(), ".Evaluate() ", error.what());
        return false;
    }
}

std::string ContextRequirementOperator::OnDataValidate() {
    const Operands operands = GetOperands();
    for (size_t position = 0; position < operands.IDs.size(); ++position) {
        const std::string& id = operands.IDs[position];
        if (id.empty() && position >= operands.Mandatory) continue;
        Ref<IContextRequirementData> operand;
        if (!TryGetRequirement(id, operand)) return m_ID + " requirement is not valid";
    }
    std::set<std::string> visited;
    return DependsOn(m_ID, visited) ? RefersToItself(m_ID) : "";
}

bool ContextRequirementOperator::DependsOn(const std::string& id, std::set<std::string>& visited) const {
    for (const std::string& operandID : GetOperands().IDs) {
        Ref<IContextRequirementData> operand;
        if (!visited.insert(operandID).second || !TryGetRequirement(operandID, operand)) continue;
        const auto combinator = Cast<ContextRequirementOperator>(operand);
        if (operandID == id || (combinator && combinator->DependsOn(id, visited))) return true;
    }
    return false;
}

Ref<DBDictBase> ContextRequirementOperator::Table() const {
    Ref<DBBase> table;
    DBManager::TryGet(TableType(), table);
    return Cast<DBDictBase>(table);
}

bool ContextRequirementOperator::TryGetRequirement(const std::string& requirementID,
                                                   Ref<IContextRequirementData>& data) const {
    const Ref<DBDictBase> table = Table();
    data = table ? Cast<IContextRequirementData>(table->FindRow(requirementID)) : nullptr;
    return !data.IsEmpty();
}

bool ContextRequirementOperator::TryEvaluateRequirementID(const std::string& requirementID, bool& result,
                                                          const RequirementArgs& args) const {
    result = false;
    Ref<IContextRequirementData> row;
    if (!TryGetRequirement(requirementID, row)) return false;
    result = row->Evaluate(args);
    return true;
}

bool ContextRequirementNot::Combine(const RequirementArgs& args) const {
    bool result = false;
    TryEvaluateRequirementID(m_RequirementID, result, args);
    return !result;
}

ContextRequirementOperator::Operands ContextRequirementList::GetOperands() const {
    return {{m_Variable01, m_Variable02, m_Variable03, m_Variable04, m_Variable05}, 2};
}

int ContextRequirementList::CountOptional(bool wanted, const RequirementArgs& args) const {
    int count = 0;
    for (const std::string* id : {&m_Variable03, &m_Variable04, &m_Variable05}) {
        bool result = false;
        if (!TryEvaluateRequirementID(*id, result, args)) break;
        if (result == wanted) ++count;
    }
    return count;
}

bool ContextRequirementAnd::Combine(const RequirementArgs& args) const {
    bool first = false;
    bool second = false;
    TryEvaluateRequirementID(m_Variable01, first, args);
    TryEvaluateRequirementID(m_Variable02, second, args);
    return CountOptional(false, args) == 0 && first && second;
}

bool ContextRequirementOr::Combine(const RequirementArgs& args) const {
    const bool first = EvaluateMandatory(m_Variable01, args);
    const bool second = EvaluateMandatory(m_Variable02, args);
    return CountOptional(true, args) > 0 || first || second;
}

bool ContextRequirementOr::EvaluateMandatory(const std::string& id, const RequirementArgs& args) const {
    const auto* table = dynamic_cast<const DBDictBase*>(DBManager::Require(DBManager::SlotOf(TableType())));
    const auto row = table ? Cast<IContextRequirementData>(table->GetRow(id)) : nullptr;
    return row && row->Evaluate(args);
}

bool ContextRequirementData_IsAndroid::Evaluate(const RequirementArgs&) const {
    return GameUtil::IsAndroidBuild();
}

bool ContextRequirementData_IsIOS::Evaluate(const RequirementArgs&) const {
    return GameUtil::IsIOSBuild();
}

bool ContextRequirementData_IsTavorin::Evaluate(const RequirementArgs&) const {
    return GameUtil::IsTavorinBuild();
}
