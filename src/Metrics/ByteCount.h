#pragma once
#include <QString>
#include <cstdint>

// Byte counts as a person reads them: the largest unit that keeps the number
// under one step, few digits ("12 KB", "3.4 MB", "1.25 GB"), trailing zeros
// dropped. "Zero KB" for nothing and "n bytes" below one kilobyte.
namespace kivo::ByteCount {

enum class Style {
    file,   // steps of 1000, as file sizes and transfer rates are counted
    memory, // steps of 1024, as memory is counted
};

QString format(int64_t bytes, Style style);

} // namespace kivo::ByteCount
