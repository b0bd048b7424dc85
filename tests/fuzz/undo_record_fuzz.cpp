// Fuzz target: one undo record of the completion's journal, as the next
// start reads it from the registry, where anything may have become of it.
// A record that reads is written back to the same bytes, so the reader
// accepts exactly what the writer makes; one of the older layout, which the
// writer no longer makes, is written in the current one, which reads back
// to the same record.
#include "fuzz_check.h"
#include "system/undo_record.h"

#include <algorithm>
#include <vector>

using namespace kelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    system::UndoRecord record;
    if (!system::DecodeUndoRecord(data, size, record)) return 0;
    const std::vector<uint8_t> again = system::EncodeUndoRecord(record);
    if (!again.empty() && again[0] == data[0]) {
        FUZZ_CHECK(again.size() == size && std::equal(again.begin(), again.end(), data));
        return 0;
    }
    system::UndoRecord current;
    FUZZ_CHECK(system::DecodeUndoRecord(again.data(), again.size(), current));
    FUZZ_CHECK(system::EncodeUndoRecord(current) == again);
    return 0;
}
