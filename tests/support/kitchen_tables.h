#pragma once

#include "data/requirements/context_requirement.h"
#include "data/requirements/requirement_base.h"
#include "data/tables/data_source.h"
#include "data/tables/key_table.h"
#include "data/values/so_value.h"
#include "items/keys/key_count_requirement.h"

/// A small set of tables with one of each kind, for the tests of the data framework and of the authoring tool.
namespace kitchen {

enum class Taste { Plain, Sweet, Sour };

class FoodData : public DataBin {};

/// A row with every kind of cell.
class FruitData : public FoodData, public virtual IDataPostImport {
public:
    void ImportStones(int stones) { m_Pips = stones; }
    void OnDataPostImport() override { m_Label = m_Code + "!"; }

    int m_Price = 1;
    float m_Ripeness = 0;
    bool m_Fresh = false;
    Taste m_Taste = Taste::Plain;
    std::string m_Code;
    std::string m_Label;
    int m_Pips = 0;
    std::vector<int> m_Sizes;
    std::string Note;
};

class FruitDB : public KeyDBBase<FruitDB, FruitData> {};

class SpiceData : public FoodData, public virtual IDataCollectionItem {
public:
    const std::string& CollectionID() const override { return m_Shelf; }

    std::string m_Shelf;
};

class SpiceDB : public CatalogMember<DataBaseWithCollectionAndDictionaryAndListBin<SpiceDB, SpiceData>> {};

class FoodCatalogData : public DataCatalogData {};
class FoodCatalog : public DataCatalog<FoodCatalog, FoodCatalogData, FoodData> {};

/// Generic rows, in collections of a class of their own.
class StepData : public DataBin, public virtual IDataGeneric, public virtual IDataCollectionItem {
public:
    const std::string& CollectionID() const override { return m_Recipe; }
    const engine::Type* TypeNameToClassName(const std::string& type, const std::string&) const override {
        return engine::TypeTable::Find("kitchen." + type + "Data");
    }

    std::string m_Recipe;
};

class PeelData : public StepData {
public:
    void ImportVar01(const std::string& fruit) { m_Fruit = fruit; }

    std::string m_Fruit;
};

class WaitData : public StepData {
public:
    void ImportVar01(const std::string& until) { m_Until = until; }

    std::string m_Until;
};

/// Its hook reads another table.
class Recipe : public DataCollection<StepData>, public virtual IDataPostImport {
public:
    void OnDataPostImport() override;

    std::string m_Labels;
};

class RecipeDB : public DataBaseWithCollectionBin<RecipeDB, StepData, Recipe> {};

/// Makes a shelf "Zest" with a spice for each sour fruit.
class ZestDataSource : public DataSource<SpiceDB> {
public:
    void AddDependencies(TypeList& dependencies) override { dependencies = Dependencies(); }
    static TypeList& Dependencies();

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// A row that needs generated ones: it stores how many spices there are.
class AuditData : public DataBin {
public:
    int m_Spices = 0;
};

class AuditDB : public DataBaseBin<AuditDB, AuditData> {
public:
    bool ImportFromSheet() const override { return false; }
};

class AuditDataSource : public DataSource<AuditDB> {
public:
    void AddDependencies(TypeList& dependencies) override { dependencies.push_back(&TypeOf<SpiceDB>()); }

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// A row whose cells name assets.
class MenuData : public DataBin {
public:
    std::string m_Image;
    std::string m_Card;
    Ref<SOIntValue> m_Serves;
    Ref<SOFloatValue> m_Tip;
};

class MenuDB : public DataBaseBin<MenuDB, MenuData> {};

class IOrderRule : public virtual IContextRequirementData {};
class OrderRule : public ContextRequirementData, public virtual IOrderRule {};

class OrderRuleDB : public DataBaseBin<OrderRuleDB, IOrderRule> {
public:
    std::string SheetName() const override { return "OrderRule"; }
};

class OrderRule_Not : public ContextRequirementData_Not<OrderRuleDB, IOrderRule> {};
class OrderRule_And : public ContextRequirementData_And<OrderRuleDB, IOrderRule> {};
class OrderRule_Or : public ContextRequirementData_Or<OrderRuleDB, IOrderRule> {};
class OrderRule_AlwaysTrue : public ContextRequirementData_AlwaysTrue, public virtual IOrderRule {};
class OrderRule_AlwaysFalse : public ContextRequirementData_AlwaysFalse, public virtual IOrderRule {};
class OrderRule_KeyCount : public ContextRequirementData_KeyCount, public virtual IOrderRule {};

/// Holds when the context is a fruit.
class OrderRule_IsFruit : public OrderRule {
public:
    bool Evaluate(const RequirementArgs& args = {}) const override { return !!RequirementArg<FruitData>(args, 0); }
};

/// The IDs of some rows, with spaces between them.
template <class Rows>
std::string IDs(const Rows& rows) {
    std::string ids;
    for (const auto& row : rows) ids += (ids.empty() ? "" : " ") + row->ID();
    return ids;
}

} // namespace kitchen
