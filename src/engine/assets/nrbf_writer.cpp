/*
 * Turns a tree of NrbfValue into the bytes of the .NET binary serialization format. Write puts the
 * header, then works through a queue of objects that must stand at the top level, and ends the
 * stream. Records and texts found inside an object are written in place, while arrays go to the
 * back of the queue and leave a reference behind. One counter hands out the ids of objects and
 * libraries alike, and a class or library is described in full just once.
 */
#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <tuple>

#include "engine/assets/nrbf.h"
#include "engine/assets/nrbf_format.h"
#include "engine/base/containers.h"
#include "engine/base/exception.h"

namespace engine {

namespace {

using namespace nrbf;

// None stands for whatever needs a record of its own: null, text, a record or an array.
PrimitiveType PrimitiveTypeOf(const NrbfValue& value) {
    if (std::holds_alternative<bool>(value.Value())) return PrimitiveType::Boolean;
    if (std::holds_alternative<int32_t>(value.Value())) return PrimitiveType::Int32;
    if (std::holds_alternative<int64_t>(value.Value())) return PrimitiveType::Int64;
    if (std::holds_alternative<uint64_t>(value.Value())) return PrimitiveType::UInt64;
    if (std::holds_alternative<double>(value.Value())) return PrimitiveType::Double;
    return PrimitiveType::None;
}

bool IsText(const NrbfValue& value) {
    return std::holds_alternative<std::string>(value.Value());
}

class Writer {
public:
    std::vector<uint8_t> Write(const NrbfValue& root) {
        Put(RecordType::StreamHeader, Defer(root), int32_t{-1}, int32_t{1}, int32_t{0});
        // PutObject may append to the queue while its front is being written, so the entry is
        // popped afterwards; growth at the back of a deque leaves references to the front valid.
        for (; !m_Deferred.empty(); m_Deferred.pop_front()) {
            PutObject(*m_Deferred.front().second, m_Deferred.front().first);
        }
        Put(RecordType::MessageEnd);
        // The bytes are moved out and the ids are not reset, so a Writer serves for one call.
        return std::move(m_Bytes);
    }

private:
    template <class... T>
    void Put(T... values) {
        // The static type of each argument decides how many bytes go out, which is why the callers
        // spell out int32_t and the like.
        const auto put = [&]<class V>(V value) {
            for (const uint8_t byte : std::bit_cast<std::array<uint8_t, sizeof(V)>>(value)) m_Bytes.push_back(byte);
        };
        (put(values), ...);
    }

    void PutText(std::string_view text) {
        size_t length = text.size();
        // Seven bits go out at a time, lowest first, with the high bit set while more follow: a
        // length of 300 becomes AC 02.
        for (; length >= 0x80; length >>= 7) Put(static_cast<uint8_t>(length | 0x80));
        Put(static_cast<uint8_t>(length));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    }

    void PutPrimitive(const NrbfValue& value) {
        std::visit(
            [&]<class T>(const T& number) {
                if constexpr (std::is_arithmetic_v<T>) Put(number);
            },
            value.Value());
    }

    // The id is given out before the object is written, so that a reference can precede its
    // target.
    int32_t Defer(const NrbfValue& value) {
        m_Deferred.emplace_back(++m_LastId, &value);
        return m_LastId;
    }

    /// The format lets no array stand inside another object, only a reference to it.
    void PutValue(const NrbfValue& value) {
        if (value.IsNull()) return Put(RecordType::ObjectNull);
        if (std::holds_alternative<NrbfValue::Array>(value.Value())) {
            return Put(RecordType::MemberReference, Defer(value));
        }
        const PrimitiveType primitive = PrimitiveTypeOf(value);
        if (primitive == PrimitiveType::None) return PutObject(value, ++m_LastId);
        Put(RecordType::MemberPrimitiveTyped, primitive);
        PutPrimitive(value);
    }

    void PutObject(const NrbfValue& value, int32_t id) {
        if (const auto* record = std::get_if<NrbfValue::Record>(&value.Value())) return PutRecord(*record, id);
        if (IsText(value)) {
            Put(RecordType::ObjectString, id);
            return PutText(value.AsString());
        }
        // Whatever is neither a record nor a text is taken for an array.
        const NrbfValue::Array& items = value.AsArray();
        // A single null or number among the texts makes it an array of objects, and so does having
        // no items.
        const bool texts = !items.empty() && std::ranges::all_of(items, IsText);
        Put(texts ? RecordType::ArraySingleString : RecordType::ArraySingleObject, id, CountOf(items));
        for (const NrbfValue& item : items) PutValue(item);
    }

    int32_t LibraryId(const std::string& name) {
        // The next id is only used up when the name is new.
        const auto [entry, added] = m_Libraries.try_emplace(name, m_LastId + 1);
        if (added) {
            Put(RecordType::Library, ++m_LastId);
            PutText(name);
        }
        return entry->second;
    }

    void PutClass(const NrbfValue::Class& type, const std::vector<PrimitiveType>& members, int32_t id) {
        // The types of the members are part of the key, because the description fixes them: a
        // class whose member is a number in one record and null in the next is described twice.
        const auto [entry, added] = m_Classes.try_emplace({type.Name, type.Library, type.MemberNames, members}, id);
        if (!added) return Put(RecordType::ClassWithId, id, entry->second);

        // This may write a library record, so it has to come before the class record is begun. Ids
        // start at 1, which leaves 0 to mean no library.
        const int32_t library = type.Library.empty() ? 0 : LibraryId(type.Library);
        Put(library ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes, id);
        PutText(type.Name);
        Put(CountOf(members));
        for (const std::string& name : type.MemberNames) PutText(name);
        for (const PrimitiveType member : members) {
            Put(member == PrimitiveType::None ? BinaryType::Object : BinaryType::Primitive);
        }
        // The exact types follow as a second list that skips the objects: for an Int32 and a text,
        // the lists are Primitive, Object and then Int32 alone.
        for (const PrimitiveType member : members) {
            if (member != PrimitiveType::None) Put(member);
        }
        if (library) Put(library);
    }

    void PutRecord(const NrbfValue::Record& record, int32_t id) {
        std::vector<PrimitiveType> members;
        for (const NrbfValue& member : record.Members) members.push_back(PrimitiveTypeOf(member));
        PutClass(*record.Type, members, id);
        for (const NrbfValue& member : record.Members) {
            // A primitive member goes out bare, as the class description already names its type.
            PrimitiveTypeOf(member) == PrimitiveType::None ? PutValue(member) : PutPrimitive(member);
        }
    }

    using ClassKey = std::tuple<std::string, std::string, std::vector<std::string>, std::vector<PrimitiveType>>;

    std::vector<uint8_t> m_Bytes;
    int32_t m_LastId = 0;
    // Points into the caller's tree, which has to stay unchanged until Write returns.
    std::deque<std::pair<int32_t, const NrbfValue*>> m_Deferred;
    std::map<std::string, int32_t> m_Libraries;
    std::map<ClassKey, int32_t> m_Classes;
};

} // namespace

std::vector<uint8_t> WriteNrbf(const NrbfValue& root) {
    return Writer().Write(root);
}

} // namespace engine
