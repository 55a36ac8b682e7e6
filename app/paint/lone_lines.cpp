/*
 * Takes out the slanted segments that share no end point with any other segment. The ends are
 * packed into 64-bit keys and sorted, the repeated ones are kept, and each slanted line is looked
 * up among them by binary search.
 */
#include "paint/lone_lines.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::uint64_t key(QPoint p)
{
    // x goes in the high 32 bits and y in the low ones; the unsigned casts keep negative
    // coordinates apart, so (-1,2) and (2,-1) give different keys.
    return (std::uint64_t{static_cast<std::uint32_t>(p.x())} << 32) | static_cast<std::uint32_t>(p.y());
}

bool slanted(const QLine& l) { return l.dx() != 0 && l.dy() != 0; }

// The points that are an end of more than one segment, sorted.
std::vector<std::uint64_t> sharedEnds(const QVector<QLine>& lines)
{
    std::vector<std::uint64_t> ends;
    ends.reserve(2 * static_cast<std::size_t>(lines.size()));
    for (const QLine& l : lines) {
        ends.push_back(key(l.p1()));
        ends.push_back(key(l.p2()));
    }
    std::sort(ends.begin(), ends.end());
    std::vector<std::uint64_t> shared;
    // After sorting, equal ends sit side by side; the back() check records a point once even when
    // three or more segments end there.
    for (std::size_t i = 1; i < ends.size(); ++i)
        if (ends[i] == ends[i - 1] && (shared.empty() || shared.back() != ends[i]))
            shared.push_back(ends[i]);
    return shared;
}

} // namespace

QVector<QLine> takeLoneSlantedLines(QVector<QLine>& lines)
{
    // Returns early so that nothing is sorted when no line is slanted.
    if (std::none_of(lines.cbegin(), lines.cend(), slanted))
        return {};
    const std::vector<std::uint64_t> shared = sharedEnds(lines);
    auto touches = [&](QPoint p) { return std::binary_search(shared.begin(), shared.end(), key(p)); };
    // Any segment counts as a neighbour, so a slanted line touching a horizontal one is kept;
    // stable_partition keeps both groups in their order.
    const auto kept = std::stable_partition(lines.begin(), lines.end(), [&](const QLine& l) {
        return !slanted(l) || touches(l.p1()) || touches(l.p2());
    });
    QVector<QLine> lone(kept, lines.end());
    lines.erase(kept, lines.end());
    return lone;
}
