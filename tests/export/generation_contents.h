#pragma once

// The contents of one generation of a file that is saved again and again:
// a first line naming the generation, then bytes that depend on it and on
// their place, so that any mix of two generations, a file cut short or one
// padded out reads as no generation at all.

#include <QByteArray>

#include <optional>

namespace generation_contents {

inline QByteArray contents(int generation, qsizetype size)
{
    QByteArray bytes = QByteArray("generation ") + QByteArray::number(generation) + '\n';
    const qsizetype header = bytes.size();
    bytes.resize(size);
    for (qsizetype i = header; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + generation * 17 + (i >> 12)) & 0xff);
    return bytes;
}

// The generation whose whole contents `bytes` are, if any.
inline std::optional<int> generationOf(const QByteArray& bytes)
{
    if (!bytes.startsWith("generation "))
        return std::nullopt;
    const qsizetype end = bytes.indexOf('\n');
    bool ok = false;
    const int generation = bytes.mid(11, end - 11).toInt(&ok);
    if (!ok || contents(generation, bytes.size()) != bytes)
        return std::nullopt;
    return generation;
}

} // namespace generation_contents
