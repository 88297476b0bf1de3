/*
 * Reads a serialized object graph and converts each value of its table, as a number when the root
 * is a dictionary and as a string list otherwise, to exercise the typed accessors too.
 */
#include "engine/assets/nrbf.h"
#include "engine/base/exception.h"
#include "fuzz/fuzz_target.h"

QUOR_FUZZ_INPUT(nrbf)(const uint8_t* data, size_t size) {
    try {
        const engine::NrbfValue root = engine::ReadNrbf({data, size});
        const engine::NrbfValue& table = root.IsDictionary() ? root : root.Member("m_BundleToAssets");
        for (const auto& [key, value] : table.AsDictionary()) {
            root.IsDictionary() ? value->AsUInt64() : value->AsStringList().size();
        }
    } catch (const engine::FormatException&) {
        // The only way in which bad bytes may fail.
    }
    return 0;
}
