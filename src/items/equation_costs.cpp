/*
 * Turns equations into item quantities. `QuantityAtLevel` feeds a level, or a run of levels,
 * through `Evaluate`, which looks up the equation by ID on each call. Single results and the final
 * sum both pass `RequireQuantity`, which makes the cast to `int` well defined.
 */
#include "items/equation_costs.h"

#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"

using Equations::EquationException;

QUOR_REGISTER(EquationCostData) {
    QUOR_FIELDS(m_ItemID, m_GroupID);
    QUOR_FIELD(m_EquationID).Mark(Data::Validate::String::ForeignKey<EquationDB>());
    QUOR_FIELDS(m_Factorialize);
}
QUOR_REGISTER(EquationCostDB) {}

Ref<EquationData> EquationCostData::EquationID() const {
    return EquationDB::GetOrDefault(m_EquationID);
}

double EquationCostData::Evaluate(const Equations::Identifiers& identifiers) const {
    const Ref<EquationData> equation = EquationID();
    if (!equation) throw EquationException(Concat("Evaluation error: there is no equation '", m_EquationID, "'"));
    return RequireQuantity(equation->Evaluate(identifiers));
}

int EquationCostData::QuantityAtLevel(int level) const {
    double total = 0;
    // For an equation giving 10 times the level, level 4 costs 40, or with `m_Factorialize` 20 +
    // 30 + 40 = 90; level 1 then costs 0, as the loop does not run. The 64-bit counter can step
    // past the largest `int` level without overflowing.
    for (int64_t step = m_Factorialize ? 2 : level; step <= level; ++step) {
        total += Evaluate({{"level", static_cast<double>(step)}});
    }
    return static_cast<int>(RequireQuantity(total));
}

double EquationCostData::RequireQuantity(double value) const {
    // NaN fails both comparisons and so reaches the throw, as infinities do.
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) return value;
    throw EquationException(Concat("Evaluation error: the cost '", m_ID, "' gives ", value, ", which is no quantity"));
}

std::string EquationCostData::OnDataValidate() {
    // An empty string reports success. The equation ID is not tested here, since its field is
    // marked as a foreign key.
    return KeyCatalog::CatalogContains(m_ItemID) ? "" : "Can't find ItemID: " + m_ItemID;
}

void EquationCostDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EquationDB>());
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}
