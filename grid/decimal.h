#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace grid {

// The decimal text of a signed 32-bit integer ("-2147483648" at the
// longest), in a buffer that needs no allocation: the grids' degree labels.
class Decimal {
public:
    explicit Decimal(int value) { end_ = std::to_chars(buf_.data(), buf_.data() + buf_.size(), value).ptr; }
    std::string_view text() const { return {buf_.data(), static_cast<std::size_t>(end_ - buf_.data())}; }

private:
    std::array<char, 12> buf_{};
    char* end_;
};

} // namespace grid
