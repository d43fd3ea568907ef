#pragma once
// The old report engine's compressed pages: a splay-tree prefix code (the
// adaptive code of D. W. Jones, "Application of splay trees to data
// compression", CACM 1988) over the 256 byte values. Every decoded byte moves
// its leaf towards the root, so frequent bytes get short codes as the page
// goes on. Bits are read from the most significant bit of each byte down.

#include <QByteArray>
#include <QByteArrayView>

namespace hobb {

// The most one page may expand to. A page of the old engine is a few hundred
// kilobytes at most; this bounds what a hostile length can make us allocate.
inline constexpr qsizetype kLargestPageBytes = 64 * 1024 * 1024;

// Decodes exactly decodedBytes bytes from coded. Raises PellError when the
// length is negative or beyond what the coded bytes can hold (every byte
// takes at least one bit) or kLargestPageBytes, and when the code runs out
// before the length is reached.
QByteArray splayDecode(QByteArrayView coded, qint64 decodedBytes);

// The matching coder; the tests build compressed pages with it.
QByteArray splayEncode(QByteArrayView plain);

}  // namespace hobb
