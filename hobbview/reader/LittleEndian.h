#pragma once
// Little-endian fields of the old engine's files. Every caller checks with
// fitsIn that the field lies inside the bytes before reading it: offsets and
// lengths come from the file, and a hostile file may hold any value there.

#include <QByteArrayView>
#include <QtEndian>

#include <cstdint>

namespace hobb {

// True when length bytes from offset lie inside size bytes, without
// overflowing however large the numbers.
inline bool fitsIn(qint64 size, qint64 offset, qint64 length)
{
    return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

inline std::uint8_t u8At(QByteArrayView bytes, qint64 offset)
{
    return std::uint8_t(bytes[qsizetype(offset)]);
}

inline std::uint16_t u16At(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<quint16>(bytes.data() + offset);
}

inline std::int16_t i16At(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<qint16>(bytes.data() + offset);
}

inline std::uint32_t u32At(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

inline std::int32_t i32At(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<qint32>(bytes.data() + offset);
}

inline double f64At(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<double>(bytes.data() + offset);
}

inline float f32At(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<float>(bytes.data() + offset);
}

}  // namespace hobb
