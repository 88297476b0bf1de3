#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ref.h"

namespace engine {
class SceneObject;
}

namespace packer {

class Diagnostics;

struct KeySets {
    std::set<std::string, std::less<>> All;
    std::set<std::string, std::less<>> BuiltIn;
};

/// Checks the texts of built content that name something else: a table row (a field with a `ForeignKey` or
/// `ExistsInCatalog` mark), an asset (a field with another of the text checks of `data/authoring`) and a key of the
/// texts (the term of a `LocalizedText`, a `LocString`, a field with `LocUtil::LocKeyAttribute`), wherever in an object
/// they lie. Each fault is one error of the file, "Object: Class.Field: "text": problem"; a blank text is let through.
/// Rows and assets are checked once the tables are known, keys once all texts are. Of the stored tables only the keys
/// are, as the import has checked the rest.
class NameChecks {
public:
    explicit NameChecks(Diagnostics& diagnostics) : m_Diagnostics(diagnostics) {}

    /// `name` says where in `file` the object, an asset or the root of a scene object, lies.
    void Check(const Ref<Object>& object, std::string_view file, std::string_view name);
    /// From now on the marks of fields are checked, those of the objects given so far too; those that name rows only
    /// when the tables imported whole.
    void CheckMarks(bool rowsKnown);
    /// Reports each key met so far that the texts lack. Built-in content is shown before the other texts are loaded,
    /// and so needs built-in ones.
    void CheckKeys(const KeySets& keys);

private:
    struct KeyUse {
        std::string File;
        std::string Where;
        std::string Key;
    };
    struct Unchecked {
        Ref<Object> Object;
        std::string File;
        std::string Name;
    };
    enum class What { Keys = 1, Marks = 2, Both = 3 };

    /// Tables and data sources keep their rows as raw data until they are built.
    void CheckStoredRows(const Object& table, std::string_view file);
    void CheckAll(const Object& object, std::string_view file, const std::string& where, What what);
    void CheckFields(const Object& object, std::string_view file, std::string_view where, What what);

    Diagnostics& m_Diagnostics;
    bool m_CheckMarks = false;
    bool m_RowsKnown = false;
    std::vector<Unchecked> m_Unchecked;
    std::vector<KeyUse> m_Keys;
};

} // namespace packer
