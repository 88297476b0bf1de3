/*
 * Turns the bytes of an NRBF stream into one tree of values in two passes. Read first takes the
 * records in order and keeps each object in m_Nodes under its id, with its members as slots that
 * hold a value or the id of another object. Only when MessageEnd is reached does Unfold follow the
 * ids from the root, because an id may name an object that comes later. Both passes count depth
 * and draw on one budget, m_Budget, so a short stream cannot unfold without limit. Failures throw
 * FormatException through Fail.
 */
#include <cstring>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "engine/assets/nrbf.h"
#include "engine/assets/nrbf_format.h"
#include "engine/base/containers.h"
#include "engine/base/exception.h"

namespace engine {

namespace {

using namespace nrbf;

// Bounds the recursion of both ReadObject and Unfold: depth 32 still passes and 33 fails.
constexpr int MAX_DEPTH = 32;
/// Shared references and runs of nulls let a few bytes stand for much memory; this is how much.
constexpr size_t MAX_GROWTH = 256;
// Keeps the limit from hindering short streams: 100 bytes would otherwise allow only 25,600, and
// get 1,074,176 instead.
constexpr size_t MIN_BUDGET = 1 << 20;

[[noreturn]] void Fail(std::string_view problem) {
    throw FormatException(fmt::format("Bad NRBF stream: {}", problem));
}

/// A member or item as the stream gives it: a primitive, or the id of an object that may come later.
struct Slot {
    // Unused when Id is set; with no Id, a default value here is a null.
    NrbfValue Value;
    std::optional<int32_t> Id;
};

// What a class record declares, kept by object id so that ClassWithId can reuse it. Members runs
// parallel to the names in Type; None marks a member whose value comes as a record of its own.
struct Layout {
    std::shared_ptr<const NrbfValue::Class> Type;
    std::vector<PrimitiveType> Members;
};

/// A text, a record (it has a class) or an array.
struct Node {
    std::optional<std::string> Text;
    std::shared_ptr<const NrbfValue::Class> Type;
    std::vector<Slot> Slots;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_Rest(bytes), m_Budget(MIN_BUDGET + bytes.size() * MAX_GROWTH) {}

    NrbfValue Read() {
        if (Take<RecordType>() != RecordType::StreamHeader) Fail("no header");
        const auto root = Take<int32_t>();
        // This header number is read only to step past it.
        Take<int32_t>();
        if (Take<int32_t>() != 1 || Take<int32_t>() != 0) Fail("unknown version");
        for (RecordType type = NextRecord(); type != RecordType::MessageEnd; type = NextRecord()) ReadObject(type, 0);
        return Unfold(root, 0);
    }

private:
    std::span<const uint8_t> TakeBytes(size_t count) {
        // Checked before the cut, since taking more than a span holds is undefined. The result
        // points into the caller's bytes.
        if (count > m_Rest.size()) Fail("it ends early");
        const auto bytes = m_Rest.first(count);
        m_Rest = m_Rest.subspan(count);
        return bytes;
    }

    template <class T>
    T Take() {
        T value;
        // Copying avoids an unaligned read, and the bytes need no swapping because nrbf_format.h
        // asserts a little-endian machine.
        std::memcpy(&value, TakeBytes(sizeof(T)).data(), sizeof(T));
        return value;
    }

    size_t TakeCount() {
        const auto count = Take<int32_t>();
        if (count < 0) Fail("negative length");
        return static_cast<size_t>(count);
    }

    std::string TakeText() {
        size_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail("bad text length");
            const auto byte = Take<uint8_t>();
            // Each byte brings seven bits, lowest first, and its top bit says that another
            // follows: 0xAC 0x02 is 44 + (2 << 7) = 300. Five bytes are the most.
            length |= static_cast<size_t>(byte & 0x7F) << shift;
            if (byte < 0x80) break;
        }
        const auto bytes = TakeBytes(length);
        return {bytes.begin(), bytes.end()};
    }

    void Spend(size_t bytes) {
        // Compared before subtracting, as an unsigned budget would wrap around.
        if (bytes > m_Budget) Fail("it unfolds to too much");
        m_Budget -= bytes;
    }

    /// The type of the next record that is not a library's name.
    RecordType NextRecord() {
        auto type = Take<RecordType>();
        for (; type == RecordType::Library; type = Take<RecordType>()) {
            const auto id = Take<int32_t>();
            m_Libraries[id] = TakeText();
        }
        return type;
    }

    // Small integers widen to int32_t, so AsInt32 reads them all; UInt32 goes to int64_t, as
    // 4,294,967,295 does not fit in 32 signed bits. TimeSpan and DateTime stay raw 64-bit numbers.
    NrbfValue TakePrimitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean: return {Take<uint8_t>() != 0};
            case PrimitiveType::Byte: return {int32_t{Take<uint8_t>()}};
            case PrimitiveType::SByte: return {int32_t{Take<int8_t>()}};
            case PrimitiveType::Int16: return {int32_t{Take<int16_t>()}};
            case PrimitiveType::UInt16: return {int32_t{Take<uint16_t>()}};
            case PrimitiveType::Int32: return {Take<int32_t>()};
            case PrimitiveType::UInt32: return {int64_t{Take<uint32_t>()}};
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime: return {Take<int64_t>()};
            case PrimitiveType::UInt64: return {Take<uint64_t>()};
            case PrimitiveType::Single: return {double{Take<float>()}};
            case PrimitiveType::Double: return {Take<double>()};
            default: Fail("unsupported primitive");
        }
    }

    PrimitiveType TakePrimitiveType() {
        const auto type = Take<PrimitiveType>();
        // None means a separate record inside the reader, so a 0 from the stream must not pass for
        // it.
        if (type == PrimitiveType::None) Fail("unsupported primitive");
        return type;
    }

    /// Of what follows a binary type, only a primitive's code matters: every other value says itself what it is.
    PrimitiveType TakeTypeDetails(BinaryType type) {
        switch (type) {
            case BinaryType::Primitive: return TakePrimitiveType();
            case BinaryType::PrimitiveArray: TakePrimitiveType(); break;
            case BinaryType::SystemClass: TakeText(); break;
            case BinaryType::Class:
                TakeText();
                Take<int32_t>();
                break;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: break;
            default: Fail("unknown member type");
        }
        return PrimitiveType::None;
    }

    const Layout& TakeLayout(int32_t id, bool typed, bool inLibrary) {
        NrbfValue::Class type{TakeText(), "", {}};
        for (size_t count = TakeCount(); count > 0; --count) type.MemberNames.push_back(TakeText());

        std::vector<PrimitiveType> members(type.MemberNames.size());
        if (typed) {
            // All type codes come first and then the details of each, so the codes are taken as a
            // block.
            const auto codes = TakeBytes(members.size());
            for (size_t i = 0; i < members.size(); ++i) members[i] = TakeTypeDetails(BinaryType{codes[i]});
        }
        if (inLibrary) {
            const std::string* library = FindValue(m_Libraries, Take<int32_t>());
            if (!library) Fail("unknown library");
            // Each class copies the name, so many classes could multiply one long name.
            Spend(library->size());
            type.Library = *library;
        }
        Layout layout{std::make_shared<const NrbfValue::Class>(std::move(type)), std::move(members)};
        // The reference stays valid while nested records add layouts, because a map does not move
        // its elements.
        return m_Layouts.emplace(id, std::move(layout)).first->second;
    }

    /// Appends one value, or a run of nulls of at most `room`.
    void TakeSlots(std::vector<Slot>& slots, PrimitiveType primitive, size_t room, int depth) {
        if (primitive != PrimitiveType::None) return slots.push_back({TakePrimitive(primitive), {}});

        size_t nulls = 1;
        switch (const RecordType type = NextRecord()) {
            case RecordType::MemberPrimitiveTyped: return slots.push_back({TakePrimitive(TakePrimitiveType()), {}});
            case RecordType::MemberReference: return slots.push_back({{}, Take<int32_t>()});
            case RecordType::ObjectNull: break;
            case RecordType::ObjectNullMultiple256: nulls = Take<uint8_t>(); break;
            case RecordType::ObjectNullMultiple: nulls = TakeCount(); break;
            // An object written in place is stored under its own id, and the slot refers to it as
            // it would to a distant one.
            default: return slots.push_back({{}, ReadObject(type, depth + 1)});
        }
        // A run may cover several slots but not pass the end: with 3 slots left, a run of 4 fails.
        if (nulls == 0 || nulls > room) Fail("bad run of nulls");
        slots.resize(slots.size() + nulls);
    }

    Node TakeMembers(const Layout& layout, int depth) {
        Node node{{}, layout.Type, {}};
        const size_t count = layout.Members.size();
        Spend(count * sizeof(Slot));
        while (node.Slots.size() < count) {
            TakeSlots(node.Slots, layout.Members[node.Slots.size()], count - node.Slots.size(), depth);
        }
        return node;
    }

    Node TakeItems(size_t count, PrimitiveType primitive, int depth) {
        Node node;
        // Paid before any item is read, so a huge count fails here and not by filling memory.
        Spend(count * sizeof(Slot));
        while (node.Slots.size() < count) TakeSlots(node.Slots, primitive, count - node.Slots.size(), depth);
        return node;
    }

    Node TakeNode(RecordType type, int32_t id, int depth) {
        switch (type) {
            case RecordType::ObjectString: return {TakeText(), {}, {}};
            case RecordType::SystemClassWithMembers: return TakeMembers(TakeLayout(id, false, false), depth);
            case RecordType::ClassWithMembers: return TakeMembers(TakeLayout(id, false, true), depth);
            case RecordType::SystemClassWithMembersAndTypes: return TakeMembers(TakeLayout(id, true, false), depth);
            case RecordType::ClassWithMembersAndTypes: return TakeMembers(TakeLayout(id, true, true), depth);
            case RecordType::ClassWithId: {
                const Layout* layout = FindValue(m_Layouts, Take<int32_t>());
                if (!layout) Fail("unknown class");
                return TakeMembers(*layout, depth);
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return TakeItems(TakeCount(), PrimitiveType::None, depth);
            case RecordType::ArraySinglePrimitive: {
                // Read in its own statement, as the order in which arguments are evaluated is
                // unspecified.
                const size_t count = TakeCount();
                return TakeItems(count, TakePrimitiveType(), depth);
            }
            case RecordType::BinaryArray: {
                if (Take<ArrayShape>() > ArrayShape::Jagged || Take<int32_t>() != 1) Fail("unsupported array shape");
                const size_t count = TakeCount();
                return TakeItems(count, TakeTypeDetails(Take<BinaryType>()), depth);
            }
            default: Fail("unexpected record");
        }
    }

    int32_t ReadObject(RecordType type, int depth) {
        if (depth > MAX_DEPTH) Fail("it nests too deeply");
        const auto id = Take<int32_t>();
        // TakeNode runs first, so nested objects enter the map before the one that holds them.
        if (!m_Nodes.emplace(id, TakeNode(type, id, depth)).second) Fail("an id is used twice");
        return id;
    }

    NrbfValue Unfold(int32_t id, int depth) {
        if (depth > MAX_DEPTH) Fail("it nests too deeply");
        const Node* node = FindValue(m_Nodes, id);
        if (!node) Fail("dangling reference");
        if (node->Text) {
            Spend(node->Text->size());
            return {*node->Text};
        }

        Spend(node->Slots.size() * sizeof(NrbfValue));
        NrbfValue::Array values;
        values.reserve(node->Slots.size());
        // A shared object is unfolded and paid for anew at each reference, and a cycle goes on
        // until the depth limit or the budget stops it.
        for (const Slot& slot : node->Slots) values.push_back(slot.Id ? Unfold(*slot.Id, depth + 1) : slot.Value);
        if (node->Type) return {NrbfValue::Record{node->Type, std::move(values)}};
        return {std::move(values)};
    }

    std::span<const uint8_t> m_Rest;
    size_t m_Budget;
    std::map<int32_t, std::string> m_Libraries;
    std::map<int32_t, Layout> m_Layouts;
    std::map<int32_t, Node> m_Nodes;
};

} // namespace

NrbfValue ReadNrbf(std::span<const uint8_t> bytes) {
    return Reader(bytes).Read();
}

} // namespace engine
