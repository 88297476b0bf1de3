#include "engine/reflect/type.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <typeindex>

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/reflect/type_table_state.h"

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

/// From a class's `type_info` to its type, read without a lock while the one thread that holds the table's lock adds to
/// it. A slot, once filled, never changes: the type is written before the key that publishes it. A full array is copied
/// into one twice its size, and the old one stays, for a reader that may still be in it.
class AddressMap {
public:
    AddressMap() { Grow(); }

    Type* Find(const std::type_info* info) const {
        const Slots& slots = *m_Current.load(std::memory_order_acquire);
        for (size_t at = Home(slots, info);; at = (at + 1) & slots.Mask) {
            const Slot& slot = slots.Items[at];
            const std::type_info* key = slot.Key.load(std::memory_order_acquire);
            if (key == info) return slot.Value;
            if (!key) return nullptr;
        }
    }

    /// With the table's lock held, for an address that is not there yet.
    void Add(const std::type_info* info, Type* type) {
        if (2 * (m_Count + 1) > m_Arrays.back()->Mask + 1) Grow();
        Place(*m_Arrays.back(), info, type);
        ++m_Count;
    }

private:
    struct Slot {
        std::atomic<const std::type_info*> Key = nullptr;
        Type* Value = nullptr;
    };
    struct Slots {
        explicit Slots(int bits) : Mask((size_t{1} << bits) - 1), Shift(64 - bits), Items(Mask + 1) {}
        size_t Mask;
        int Shift;
        std::vector<Slot> Items;
    };

    static size_t Home(const Slots& slots, const std::type_info* info) {
        return static_cast<size_t>((reinterpret_cast<uint64_t>(info) * 0x9E3779B97F4A7C15ull) >> slots.Shift);
    }

    static void Place(Slots& slots, const std::type_info* info, Type* type) {
        size_t at = Home(slots, info);
        while (slots.Items[at].Key.load(std::memory_order_relaxed)) at = (at + 1) & slots.Mask;
        slots.Items[at].Value = type;
        slots.Items[at].Key.store(info, std::memory_order_release);
    }

    void Grow() {
        auto slots = std::make_unique<Slots>(m_Arrays.empty() ? 10 : 64 - m_Arrays.back()->Shift + 1);
        if (!m_Arrays.empty()) {
            for (const Slot& slot : m_Arrays.back()->Items) {
                if (const std::type_info* key = slot.Key.load(std::memory_order_relaxed))
                    Place(*slots, key, slot.Value);
            }
        }
        m_Current.store(slots.get(), std::memory_order_release);
        m_Arrays.push_back(std::move(slots));
    }

    std::atomic<const Slots*> m_Current = nullptr;
    std::vector<std::unique_ptr<Slots>> m_Arrays;
    size_t m_Count = 0;
};

/// Any thread may ask for a type (a job that makes an object or reads JSON does): the first asker builds the table
/// while the others wait, and a type first met later is added under the lock, while other threads go on finding theirs.
struct Table {
    /// Recursive, since adding a type adds its bases, and building the table adds the registered types.
    std::recursive_mutex Lock;
    std::atomic<bool> Built = false;
    bool Started = false;
    std::unordered_map<std::type_index, std::unique_ptr<Type>> ByInfo;
    /// A shortcut past `ByInfo`, whose look-ups hash and compare the mangled names.
    AddressMap ByAddress;
    std::vector<const Type*> Registered;
    /// Keyed by views of the types' own names, which stay where they are once the table is built.
    OrderedMap<std::string_view, std::vector<const Type*>> ByName;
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

bool detail::TypeTableBuilt() {
    return GetTable().Built.load(std::memory_order_acquire);
}

void TypeTable::Build() {
    Table& table = GetTable();
    if (table.Built.load(std::memory_order_acquire)) return;
    const std::scoped_lock lock(table.Lock);
    // The thread that builds it comes back here from the types' descriptions, and finds what is there so far.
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
    table.Built.store(true, std::memory_order_release);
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
    // One class may have several type_info objects, one in each shared object that uses it, so a class is known by its
    // name; the address only finds again what was found before.
    Table& table = GetTable();
    if (!table.Built.load(std::memory_order_acquire)) Build();
    if (Type* known = table.ByAddress.Find(&info)) return *known;
    const std::scoped_lock lock(table.Lock);
    // Another thread may have added it since.
    if (Type* known = table.ByAddress.Find(&info)) return *known;
    std::unique_ptr<Type>& slot = table.ByInfo[info];
    if (slot) {
        table.ByAddress.Add(&info, slot.get());
        return *slot;
    }
    Type& type = *(slot = std::make_unique<Type>());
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
    // Only now may other threads find it.
    table.ByAddress.Add(&info, &type);
    return type;
}

Type& TypeTable::Of(const std::type_info& info, TypeKind kind, const detail::TypeOperations& operations) {
    Type& type = Of(info);
    const std::scoped_lock lock(GetTable().Lock);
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
