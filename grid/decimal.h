#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace grid {

// The decimal text of a signed 32-bit integer ("-2147483648" at the
// longest), in a buffer that needs no allocation: the grids' degree labels.
// It keeps the text's length, not a pointer into its own buffer, so that a
// copy holds its own text.
class Decimal {
public:
    explicit Decimal(int value)
        : length_(static_cast<std::size_t>(std::to_chars(buf_.data(), buf_.data() + buf_.size(), value).ptr -
                                           buf_.data()))
    {
    }
    std::string_view text() const { return {buf_.data(), length_}; }

private:
    std::array<char, 12> buf_{};
    std::size_t length_;
};

} // namespace grid
