#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

/// A running 64-bit hash of plain values, to tell whether something is as it was when last seen. It is fast, not
/// strong: never use it where someone could choose the bytes to make two things look alike.
class Fingerprint {
public:
    void AddBytes(const void* data, size_t size) {
        for (const auto* byte = static_cast<const uint8_t*>(data); size-- > 0; ++byte)
            m_Value = (m_Value ^ *byte) * 0x100000001b3ull;
    }
    /// Only for plain values without padding between their members.
    template <class T>
        requires std::is_standard_layout_v<T> && (!std::is_class_v<T> || std::is_trivially_destructible_v<T>)
    void Add(const T& value) {
        AddBytes(&value, sizeof value);
    }
    template <class T>
    void Add(std::span<const T> values) {
        Add(values.size());
        AddBytes(values.data(), values.size_bytes());
    }
    void Add(std::string_view text) { Add(std::span(text.data(), text.size())); }

    uint64_t Value() const { return m_Value; }

private:
    uint64_t m_Value = 0xcbf29ce484222325ull;
};

} // namespace engine
