#include "engine/reflect/type.h"

#include <cxxabi.h>

#include <typeindex>

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"

namespace engine {

namespace {

/// Calls `visit(base, offset, isVirtual)` for each direct base. The Itanium C++ ABI, which all of our targets use,
/// publishes them in `type_info`; the offset of a virtual base is a position in the virtual table. The runtime derives
/// nothing from its two kinds of class record, so comparing the record's own type tells them apart: a field's read
/// goes through here, and a `dynamic_cast` cost it several times that.
template <class Visit>
void ForEachBase(const std::type_info& info, Visit visit) {
    const std::type_info& kind = typeid(info);
    if (kind == typeid(abi::__si_class_type_info)) {
        visit(*static_cast<const abi::__si_class_type_info&>(info).__base_type, 0, false);
    } else if (kind == typeid(abi::__vmi_class_type_info)) {
        const auto* several = &static_cast<const abi::__vmi_class_type_info&>(info);
        const abi::__base_class_type_info* first = several->__base_info;
        for (const auto& base : std::span(first, several->__base_count)) {
            visit(*base.__base_type, base.__offset(), base.__is_virtual_p());
        }
    }
}

size_t BaseCount(const std::type_info& info) {
    size_t count = 0;
    ForEachBase(info, [&](const std::type_info&, ptrdiff_t, bool) { ++count; });
    return count;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
}

std::string FullNameOf(const std::type_info& info) {
    if (info == typeid(std::string)) return "string";
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, nullptr), &std::free);
    std::string name = demangled ? demangled.get() : info.name();
    ReplaceAll(name, "(anonymous namespace)::", "");
    ReplaceAll(name, "::", ".");
    return name;
}

std::string SimpleNameOf(std::string_view fullName) {
    std::string name;
    int depth = 0;
    for (const char c : fullName) {
        if (c == '<') ++depth;
        if (depth == 0) c == '.' ? name.clear() : name.push_back(c);
        if (c == '>') --depth;
    }
    return name;
}

struct Table {
    std::unordered_map<std::type_index, std::unique_ptr<Type>> ByInfo;
    /// A shortcut past `ByInfo`, whose look-ups hash and compare the mangled names.
    std::unordered_map<const std::type_info*, Type*> ByAddress;
    std::vector<const Type*> Registered;
    /// Keyed by views of the types' own names, which stay where they are once the table is built.
    OrderedMap<std::string_view, std::vector<const Type*>> ByName;
    bool Started = false;
};

Table& GetTable() {
    static Table table;
    return table;
}

} // namespace

const void* Marked::FindMark(const Type& kind, size_t skip) const {
    for (const auto& [type, mark] : m_Marks) {
        if (type->IsA(kind) && skip-- == 0) return type->Upcast(mark, kind);
    }
    return nullptr;
}

Value Field::Of(const Value& instance) const {
    return {GetType(), static_cast<char*>(instance.Require(*m_Owner)) + m_Offset};
}

Field& Field::Key(std::string_view key) {
    m_Key = key;
    return *this;
}

void Method::Invoke(const Value& instance, std::span<const Value> arguments) const {
    if (arguments.size() != m_Parameters.size()) {
        throw ArgumentException(fmt::format("{} takes {} arguments", m_Name, m_Parameters.size()));
    }
    m_Invoke(m_Static ? nullptr : instance.Require(*m_Owner), arguments.data());
}

bool Type::IsA(const Type& other) const {
    return this == &other || ContainsItem(m_Ancestors, &other);
}

bool Type::IsInterface() const {
    return m_Abstract && m_Name.size() > 1 && m_Name[0] == 'I' && m_Name[1] >= 'A' && m_Name[1] <= 'Z';
}

Ref<Object> Type::Create() const {
    if (CanCreate()) return m_Operations.Create();
    const char* reason = !m_Registered ? "is not registered"
                         : m_Abstract  ? "is abstract"
                                       : "has no default constructor";
    throw InvalidOperationException(fmt::format("Cannot create a {}: it {}", m_FullName, reason));
}

const std::vector<const Field*>& Type::Fields() const {
    if (m_Fields) return *m_Fields;
    std::vector<const Field*> fields;
    for (const Type* base : m_Bases) {
        for (const Field* field : base->Fields()) {
            if (!ContainsItem(fields, field)) fields.push_back(field);
        }
    }
    for (const auto& field : m_OwnFields) fields.push_back(field.get());
    return m_Fields.emplace(std::move(fields));
}

const Field* Type::FindField(std::string_view name) const {
    const auto& fields = Fields();
    const auto found = std::find_if(fields.rbegin(), fields.rend(), [&](auto* field) { return field->Name() == name; });
    return found == fields.rend() ? nullptr : *found;
}

std::vector<const Method*> Type::Methods() const {
    std::vector<const Method*> methods;
    for (const Type* base : m_Bases) {
        for (const Method* method : base->Methods()) {
            if (!ContainsItem(methods, method)) methods.push_back(method);
        }
    }
    for (const auto& method : m_OwnMethods) methods.push_back(method.get());
    return methods;
}

const void* Type::FindInheritedMark(const Type& kind) const {
    if (const void* mark = FindMark(kind)) return mark;
    for (const Type* ancestor : m_Ancestors) {
        if (const void* mark = ancestor->FindMark(kind)) return mark;
    }
    return nullptr;
}

const Type& Type::Element() const {
    if (!m_Operations.Element) throw InvalidCastException(m_FullName + " has no element type");
    return m_Operations.Element();
}

const Type& Type::KeyType() const {
    if (!m_Operations.Key) throw InvalidCastException(m_FullName + " has no key type");
    return m_Operations.Key();
}

void* Type::Upcast(void* instance, const Type& base) const {
    if (this == &base) return instance;
    void* result = nullptr;
    size_t index = 0;
    ForEachBase(*m_Info, [&](const std::type_info&, ptrdiff_t offset, bool isVirtual) {
        const Type& direct = *m_Bases[index++];
        if (result || !direct.IsA(base)) return;
        if (isVirtual) offset = *reinterpret_cast<const ptrdiff_t*>(*static_cast<const char**>(instance) + offset);
        result = direct.Upcast(static_cast<char*>(instance) + offset, base);
    });
    return result;
}

void TypeTable::Build() {
    Table& table = GetTable();
    if (std::exchange(table.Started, true)) return;
    for (const TypeRegistration* registration : Registered<TypeRegistration>::All()) {
        Type& type = Of(*registration->Info);
        TypeBuilder builder(type);
        registration->Describe(builder);
        table.Registered.push_back(&type);
    }
    std::ranges::stable_sort(table.Registered, {}, &Type::FullName);
    const auto renamed =
        std::ranges::count_if(table.Registered, [](const Type* type) { return type->Name() != type->FullName(); });
    table.ByName.reserve(table.Registered.size() + static_cast<size_t>(renamed));
    for (const Type* type : table.Registered) table.ByName[type->FullName()].push_back(type);
    for (const Type* type : table.Registered) {
        if (type->Name() != type->FullName()) table.ByName[type->Name()].push_back(type);
    }
}

const std::vector<const Type*>& TypeTable::All() {
    Build();
    return GetTable().Registered;
}

const Type* TypeTable::Find(std::string_view name) {
    Build();
    const auto* types = FindValue(GetTable().ByName, name);
    return types ? types->front() : nullptr;
}

const Type* TypeTable::Find(std::string_view name, const Type& base) {
    Build();
    if (const auto* types = FindValue(GetTable().ByName, name)) {
        for (const Type* type : *types) {
            if (type->IsA(base)) return type;
        }
    }
    return base.Name() == name || base.FullName() == name ? &base : nullptr;
}

Type& TypeTable::Of(const std::type_info& info) {
    Build();
    // One class may have several type_info objects, one in each shared object that uses it, so a class is known by its
    // name; the address only finds again what was found before.
    Table& table = GetTable();
    if (const auto known = table.ByAddress.find(&info); known != table.ByAddress.end()) return *known->second;
    std::unique_ptr<Type>& slot = table.ByInfo[info];
    const bool isNew = !slot;
    if (isNew) slot = std::make_unique<Type>();
    table.ByAddress.emplace(&info, slot.get());
    if (!isNew) return *slot;

    Type& type = *slot;
    type.m_Info = &info;
    type.m_FullName = FullNameOf(info);
    type.m_Name = SimpleNameOf(type.m_FullName);
    // Both lists are made at their size: the table lasts as long as the program, and lists grown one type at a time
    // held a third more than their items, in three or four allocations each.
    type.m_Bases.reserve(BaseCount(info));
    ForEachBase(info, [&](const std::type_info& base, ptrdiff_t, bool) { type.m_Bases.push_back(&Of(base)); });
    // No type is described while the ancestors are gathered, so one list serves every type.
    static std::vector<const Type*> ancestors;
    ancestors.clear();
    for (const Type* base : type.m_Bases) {
        if (!ContainsItem(ancestors, base)) ancestors.push_back(base);
        for (const Type* ancestor : base->m_Ancestors) {
            if (!ContainsItem(ancestors, ancestor)) ancestors.push_back(ancestor);
        }
        if (base->m_Kind == TypeKind::Class) type.m_Kind = TypeKind::Class;
    }
    type.m_Ancestors.assign(ancestors.begin(), ancestors.end());
    if (info == typeid(Object)) type.m_Kind = TypeKind::Class;
    return type;
}

Type& TypeTable::Of(const std::type_info& info, TypeKind kind, const detail::TypeOperations& operations) {
    Type& type = Of(info);
    // A registered struct stays one, even if it looks like a container.
    if (type.m_Registered && kind != TypeKind::Enum) return type;
    type.m_Kind = kind;
    type.m_Abstract = false;
    type.m_Operations = operations;
    return type;
}

void detail::DescribeOnce(const std::type_info& info, void (*describe)(TypeBuilder&)) {
    Type& type = TypeTable::Of(info);
    if (type.IsRegistered()) return;
    TypeBuilder builder(type);
    describe(builder);
}

const Type& Object::GetType() const {
    // The class changes while constructors and destructors run.
    const std::type_info& info = typeid(*this);
    if (m_Lifetime->CachedClass != &info) {
        m_Lifetime->CachedType = &TypeTable::Of(info);
        m_Lifetime->CachedClass = &info;
    }
    return *m_Lifetime->CachedType;
}

const std::string& Object::TypeName() const {
    return GetType().Name();
}

} // namespace engine
