/*
 * Feeds the NRBF reader streams assembled record by record, and checks the values it returns and
 * the malformed input it refuses. A small builder appends bytes, integers and texts in call order
 * and closes the stream with its end record. One dictionary stream serves twice: read whole for
 * its values, then cut at every length to show that no prefix passes. A round trip covers the
 * writer.
 */
#include "engine/assets/nrbf.h"

#include <gmock/gmock.h>

#include "engine/base/exception.h"

namespace engine {
namespace {

/// Spells a stream out by hand, so that the reader is not only tested against our own writer.
class Stream {
public:
    // The header names object 1 as the root, so the object meant as the root carries that id.
    Stream() { Byte(0).Int(1).Int(-1).Int(1).Int(0); }

    Stream& Byte(std::initializer_list<uint8_t> bytes) {
        m_Bytes.insert(m_Bytes.end(), bytes);
        return *this;
    }
    Stream& Byte(uint8_t byte) { return Byte({byte}); }
    Stream& Int(int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(value >> shift));
        return *this;
    }
    // The length is one byte, so this suits texts of at most 127 bytes; beyond that the format
    // sets the high bit and continues in the next byte.
    Stream& Text(std::string_view text) {
        Byte(static_cast<uint8_t>(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    std::vector<uint8_t> End() { return Byte(11).m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

std::vector<uint8_t> SizeTable() {
    Stream s;
    s.Byte(4).Int(1).Text("System.Collections.Generic.Dictionary`2[[K],[V]]").Int(4);
    s.Text("Version").Text("Comparer").Text("HashSize").Text("KeyValuePairs");
    s.Byte({0, 3, 0, 3}).Byte(8).Text("Comparer").Byte(8).Text("Pair[]");
    // Both members point forward to objects 2 and 3, which appear only later in the stream.
    s.Int(2).Byte(9).Int(2).Int(3).Byte(9).Int(3);
    s.Byte(4).Int(2).Text("Comparer").Int(0);
    s.Byte(7).Int(3).Byte(0).Int(1).Int(2).Byte(3).Text("Pair");
    s.Byte(4).Int(-4).Text("Pair").Int(2).Text("key").Text("value").Byte({1, 0, 16});
    // The value is 64 bits wide and is written low half first: 7 and 1 make 2^32 + 7.
    s.Byte(6).Int(5).Text("ui/menus").Int(7).Int(1);
    // Reuses the layout declared with object -4, so no member names are repeated.
    s.Byte(1).Int(-6).Int(-4).Byte(6).Int(7).Text("icons").Int(9).Int(0);
    return s.End();
}

TEST(Nrbf, ReadsADictionaryOfAnotherWriter) {
    const NrbfValue root = ReadNrbf(SizeTable());
    const auto entries = root.AsDictionary();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "ui/menus");
    EXPECT_EQ(entries[0].second->AsUInt64(), (uint64_t{1} << 32) + 7);
    EXPECT_EQ(entries[1].first, "icons");
    EXPECT_EQ(entries[1].second->AsUInt64(), 9u);
    EXPECT_THROW(entries[1].second->AsString(), FormatException);
    EXPECT_THROW(root.Member("m_AssetsToBundle"), FormatException);
}

TEST(Nrbf, AListEndsAtItsSizeAndADictionaryMayLackItsPairs) {
    Stream list;
    list.Byte(4).Int(1).Text("List").Int(2).Text("_items").Text("_size").Byte({6, 0, 8}).Byte(9).Int(2).Int(2);
    // Four slots hold "a", a reference to the same text and two nulls; the size of 2 cuts the
    // nulls off.
    list.Byte(17).Int(2).Int(4).Byte(6).Int(3).Text("a").Byte(9).Int(3).Byte({13, 2});
    EXPECT_THAT(ReadNrbf(list.End()).AsStringList(), testing::ElementsAre("a", "a"));

    const auto empty = Stream().Byte(2).Int(1).Text("System.Collections.Generic.Dictionary`2").Int(0).End();
    EXPECT_TRUE(ReadNrbf(empty).AsDictionary().empty());
}

TEST(Nrbf, WhatIsWrittenReadsBack) {
    // 300 needs a length of two bytes, which the builder above cannot spell.
    const std::string longName(300, 'x');
    const NrbfValue lists = NrbfValue::MakeDictionary(
        NrbfValue::Element::StringList,
        {{"one", NrbfValue::MakeStringList({"é", longName})}, {"none", NrbfValue::MakeStringList({})}});
    const NrbfValue root = ReadNrbf(WriteNrbf(NrbfValue::MakeRecord({"Core.Thing", "Quor", {"m_Lists"}}, {lists})));

    EXPECT_EQ(root.TypeName(), "Core.Thing");
    const auto entries = root.Member("m_Lists").AsDictionary();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_THAT(entries[0].second->AsStringList(), testing::ElementsAre("é", longName));
    EXPECT_TRUE(entries[1].second->AsStringList().empty());
}

TEST(Nrbf, RefusesHostileStreams) {
    Stream doubling;
    // Each of 29 arrays refers twice to the next, so following every path would reach the leaf
    // 2^29 times.
    for (int id = 1; id < 30; ++id) doubling.Byte(16).Int(id).Int(2).Byte(9).Int(id + 1).Byte(9).Int(id + 1);
    Stream nested;
    for (int id = 1; id < 100'000; ++id) nested.Byte(16).Int(id).Int(1);

    // The lengths near two billion must fail without that much memory being reserved; the five
    // length bytes of the text spell 2^31 - 1.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"cycle", Stream().Byte(16).Int(1).Int(1).Byte(9).Int(1).End()},
        {"dangling reference", Stream().Byte(16).Int(1).Int(1).Byte(9).Int(2).End()},
        {"two billion nulls", Stream().Byte(16).Int(1).Int(INT32_MAX).Byte(14).Int(INT32_MAX).End()},
        {"negative length", Stream().Byte(16).Int(1).Int(-1).End()},
        {"nulls past the end", Stream().Byte(16).Int(1).Int(1).Byte({13, 2}).End()},
        {"text past the end", Stream().Byte(6).Int(1).Byte({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).End()},
        {"id used twice", Stream().Byte(6).Int(1).Text("a").Byte(6).Int(1).Text("b").End()},
        {"method call", Stream().Byte(21).Int(0).End()},
        {"doubling references", doubling.Byte(6).Int(30).Text("leaf").End()},
        {"deep nesting", nested.End()},
    };
    for (const auto& [name, bytes] : cases) EXPECT_THROW(ReadNrbf(bytes), FormatException) << name;

    const std::vector<uint8_t> whole = SizeTable();
    // Runs from the empty stream to the one that lacks only its end record.
    for (size_t size = 0; size < whole.size(); ++size) {
        EXPECT_THROW(ReadNrbf(std::span(whole).first(size)), FormatException) << size;
    }
}

} // namespace
} // namespace engine
