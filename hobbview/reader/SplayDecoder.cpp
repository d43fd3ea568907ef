/*
 * Decodes and encodes pages with an adaptive prefix code held in a binary tree of 513 nodes. Each
 * symbol is coded as the path from the root to its leaf, one bit per level, with 1 for a right
 * child. After every symbol both sides splay that symbol's leaf, so encoder and decoder stay in
 * step only while they start from the same tree and splay the same values in the same order. Bits
 * are packed most significant first, and the decoder stops at the length it is given.
 */
#include "SplayDecoder.h"

#include "PellError.h"

#include <array>
#include <cstdint>

namespace hobb {

namespace {

// The code tree: inner nodes 1..256 (1 is the root), leaves 257..513 stand
// for the symbols 0..256: the byte values and the coder's end mark, which a
// page with its length given never holds. Arrays are indexed by node number.
constexpr int kSymbols = 256;
constexpr int kEndMark = kSymbols;
constexpr int kRoot = 1;
constexpr int kFirstLeaf = kSymbols + 1;
constexpr int kNodes = 2 * kSymbols + 1;

class SplayTree {
public:
    // Starts heap-shaped: node n has children 2n and 2n+1, so node 256 holds leaves 512 and 513,
    // every leaf sits 8 or 9 levels down, and the root's parent entry stays 0.
    SplayTree()
    {
        for (int node = 2; node <= kNodes; ++node)
            m_up[node] = std::uint16_t(node / 2);
        for (int node = 1; node <= kSymbols; ++node) {
            m_left[node] = std::uint16_t(2 * node);
            m_right[node] = std::uint16_t(2 * node + 1);
        }
    }

    int root() const { return kRoot; }
    bool isLeaf(int node) const { return node >= kFirstLeaf; }
    int child(int node, bool right) const { return right ? m_right[node] : m_left[node]; }
    int parent(int node) const { return m_up[node]; }
    bool isRightChild(int node) const { return m_right[m_up[node]] == node; }

    // Moves the leaf of a byte value half way to the root, swapping subtrees
    // pairwise on the path, as Jones's semi-splaying does.
    void splay(int value)
    {
        int a = value + kFirstLeaf;
        // Each step swaps a with b, the other child of its grandparent d, which raises a by one
        // level, then goes on from d, so the path is raised in alternate pairs. For example, take
        // a leaf three levels down whose grandparent is a child of the root: the leaf moves to the
        // second level, a becomes that grandparent, its parent is the root, and the loop ends.
        do {
            const int c = m_up[a];
            if (c == kRoot) {
                a = c;
                continue;
            }
            const int d = m_up[c];
            int b = m_left[d];
            if (c == b) {
                b = m_right[d];
                m_right[d] = std::uint16_t(a);
            } else {
                m_left[d] = std::uint16_t(a);
            }
            if (a == m_left[c])
                m_left[c] = std::uint16_t(b);
            else
                m_right[c] = std::uint16_t(b);
            m_up[a] = std::uint16_t(d);
            m_up[b] = std::uint16_t(c);
            a = d;
        } while (a != kRoot);
    }

private:
    std::array<std::uint16_t, kNodes + 1> m_up{};
    std::array<std::uint16_t, kSymbols + 1> m_left{};
    std::array<std::uint16_t, kSymbols + 1> m_right{};
};

}  // namespace

QByteArray splayDecode(QByteArrayView coded, qint64 decodedBytes)
{
    const qint64 codedBits = qint64(coded.size()) * 8;
    // Every symbol takes at least one bit, so no length above eight times the coded size can be
    // met. Checking this and the page limit before reserve keeps a bad length from sizing the
    // allocation; zero gives an empty page.
    if (decodedBytes < 0 || decodedBytes > codedBits || decodedBytes > kLargestPageBytes)
        throw PellError(QStringLiteral("[splayDecode] A compressed page gives its length as %1 bytes, "
                                       "which %2 bytes of code cannot hold")
                            .arg(decodedBytes)
                            .arg(coded.size()));

    QByteArray plain;
    plain.reserve(qsizetype(decodedBytes));
    SplayTree tree;
    qint64 bit = 0;
    while (plain.size() < decodedBytes) {
        int node = tree.root();
        while (!tree.isLeaf(node)) {
            if (bit >= codedBits)
                throw PellError(QStringLiteral("[splayDecode] A compressed page ends after %1 of its %2 bytes")
                                    .arg(plain.size())
                                    .arg(decodedBytes));
            // Bit k lies in byte k / 8, at k % 8 places from the top; for k = 10 that is byte 1
            // shifted right by 5.
            const bool one = (std::uint8_t(coded[qsizetype(bit / 8)]) >> (7 - bit % 8)) & 1;
            ++bit;
            node = tree.child(node, one);
        }
        const int value = node - kFirstLeaf;
        // A page with a given length never holds the end mark, so meeting it is treated like a
        // page that runs out.
        if (value == kEndMark)
            throw PellError(QStringLiteral("[splayDecode] A compressed page ends after %1 of its %2 bytes")
                                .arg(plain.size())
                                .arg(decodedBytes));
        plain.append(char(value));
        tree.splay(value);
    }
    return plain;
}

QByteArray splayEncode(QByteArrayView plain)
{
    QByteArray coded;
    SplayTree tree;
    std::uint8_t pending = 0;
    int pendingBits = 0;
    // Filled from the leaf upwards, then read back from the top, so the bits come out root first
    // as the decoder walks them.
    std::array<bool, kNodes> path{};
    for (const char ch : plain) {
        const int value = std::uint8_t(ch);
        int depth = 0;
        for (int node = value + kFirstLeaf; node != tree.root(); node = tree.parent(node))
            path[std::size_t(depth++)] = tree.isRightChild(node);
        while (depth > 0) {
            pending = std::uint8_t((pending << 1) | (path[std::size_t(--depth)] ? 1 : 0));
            if (++pendingBits == 8) {
                coded.append(char(pending));
                pending = 0;
                pendingBits = 0;
            }
        }
        tree.splay(value);
    }
    // A last partial byte is padded with zero bits at the low end; three pending bits 101 are
    // shifted left by 5 to give 0xA0. The decoder stops at the page length before it reaches the
    // padding, which is why no end mark is written.
    if (pendingBits > 0)
        coded.append(char(pending << (8 - pendingBits)));
    return coded;
}

}  // namespace hobb
