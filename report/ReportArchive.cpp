/*
 * Turns a ReportDocument into archive bytes and back. Writing first collects a table of the
 * distinct text fonts, then Encoder appends the body in the layout below, and encodeReportArchive
 * puts the 24-byte header in front of it. Reading goes the other way: decodeReportArchive checks
 * magic, version, length and CRC, then hands the body to decodeReportArchiveBody. There Decoder
 * checks the bytes left and the range of every field, throwing PellError at the first fault. The
 * path functions wrap both sides with writeWholeFile and readRegularFile.
 */
#include "ReportArchive.h"

#include "InputFile.h"
#include "WholeFile.h"
#include "PellError.h"

#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstring>

// Body layout (all numbers little-endian; a string is a u32 byte count and
// UTF-8 bytes; a rect is four f64: x, y, width, height in millimetres):
//
//   string  title
//   u32     font count, then per font: string family, f64 point size,
//           u8 style (1 bold, 2 italic, 4 underline)
//   u32     page count, then per page:
//           f64 paper width, f64 paper height, u8 orientation (0, 1),
//           u32 item count, then per item a u8 kind and its fields:
//     1 text   rect, u32 font index, u32 colour, u16 alignment,
//              u8 flags (1 clip, 2 word wrap), string text
//     2 line   f64 x1, y1, x2, y2, f64 width, u32 colour, u8 style (0-2)
//     3 box    rect, f64 border width, u32 border colour, u32 fill colour
//     4 image  rect, u8 keep aspect (0, 1), u32 byte count, PNG bytes

namespace pell::report {

namespace {

constexpr char kMagic[8] = {'P', 'E', 'L', 'L', 'R', 'A', 'F', '\x1a'};
// 8 bytes of magic, 2 of version, 2 reserved, 4 of CRC and 8 of body length.
constexpr qsizetype kHeaderSize = 24;

// Sizes of the smallest records, so that a count can be checked against the
// bytes left before anything is reserved for it.
constexpr qsizetype kSmallestFont = 4 + 8 + 1;
// Paper width, paper height, orientation and item count.
constexpr qsizetype kSmallestPage = 8 + 8 + 1 + 4;
constexpr qsizetype kSmallestItem = 1 + 32 + 1 + 4;

// Positions and sizes beyond this are not a page of a report.
constexpr double kLargestMm = 100000;

// These are the kind tags stored in the file; changing a value makes older archives unreadable.
enum ItemKind : quint8 { kText = 1, kLine = 2, kBox = 3, kImage = 4 };

// Bits of the font style byte and of the text flags byte; the reader accepts only values made of
// these bits.
enum FontFlags : quint8 { kBold = 1, kItalic = 2, kUnderline = 4 };
enum TextFlags : quint8 { kClip = 1, kWordWrap = 2 };

// The alignment bits the format carries. The writer masks off all others and the reader refuses
// any other bit.
constexpr quint32 kKnownAlignment = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask;

const QString kDamaged = QStringLiteral("Report archive file is damaged");
const QString kIncomplete = QStringLiteral("Report archive file is incomplete");

quint32 crc32(QByteArrayView bytes)
{
    // The table is built once, on the first call, as a function-local static.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting at all ones and inverting at the end is the usual CRC-32 convention, the checksum
    // the header names.
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// ------------------------------------------------------------- writing

class Encoder {
public:
    // The output grows only by appending; encodeBody takes it by move at the end.
    QByteArray bytes;

    void u8(quint8 v) { bytes.append(char(v)); }
    // Values are stored little-endian whatever the host's byte order.
    void u16(quint16 v) { raw(qToLittleEndian(v)); }
    void u32(quint32 v) { raw(qToLittleEndian(v)); }
    void u64(quint64 v) { raw(qToLittleEndian(v)); }
    void f64(double v)
    {
        quint64 bits;
        // memcpy copies the double's bit pattern into an integer without breaking aliasing rules.
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
    void blob(const QByteArray& data)
    {
        // A blob is its byte count as u32 followed by the bytes.
        u32(quint32(data.size()));
        bytes.append(data);
    }
    void string(const QString& s) { blob(s.toUtf8()); }
    void rect(const RectMm& r)
    {
        f64(r.x);
        f64(r.y);
        f64(r.width);
        f64(r.height);
    }

private:
    template <typename T>
    void raw(T v)
    {
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
};

// Wraps FontStyle so it can be a QHash key, together with the qHash below.
struct FontKey {
    FontStyle fontStyle;
    bool operator==(const FontKey& o) const { return fontStyle == o.fontStyle; }
};

size_t qHash(const FontKey& k, size_t seed = 0)
{
    // Styles that are equal must hash alike, or the table would give one font two entries.
    return qHashMulti(seed, k.fontStyle.family, k.fontStyle.pointSize, k.fontStyle.bold, k.fontStyle.italic, k.fontStyle.underline);
}

QByteArray encodeBody(const ReportDocument& document)
{
    // Fonts are numbered by first use: texts in fonts A, B, A give the table [A, B], and the third
    // text stores index 0.
    QHash<FontKey, quint32> fontIndex;
    std::vector<FontStyle> fonts;
    for (const ReportPage& page : document.pages) {
        for (const ReportItem& item : page.items) {
            if (const auto* text = std::get_if<TextItem>(&item)) {
                if (!fontIndex.contains({text->font})) {
                    fontIndex.insert({text->font}, quint32(fonts.size()));
                    fonts.push_back(text->font);
                }
            }
        }
    }

    Encoder e;
    e.string(document.title);
    e.u32(quint32(fonts.size()));
    for (const FontStyle& font : fonts) {
        e.string(font.family);
        e.f64(font.pointSize);
        e.u8(quint8((font.bold ? kBold : 0) | (font.italic ? kItalic : 0) | (font.underline ? kUnderline : 0)));
    }
    e.u32(quint32(document.pages.size()));
    for (const ReportPage& page : document.pages) {
        e.f64(page.paperWidthMm);
        e.f64(page.paperHeightMm);
        // The orientation is stored as its enum value; the reader accepts values up to Landscape.
        e.u8(quint8(page.orientation));
        e.u32(quint32(page.items.size()));
        for (const ReportItem& item : page.items) {
            if (const auto* text = std::get_if<TextItem>(&item)) {
                e.u8(kText);
                e.rect(text->box);
                // Every text's font went into fontIndex in the first pass, so this lookup always
                // finds it.
                e.u32(fontIndex.value({text->font}));
                e.u32(text->colour);
                // Alignment bits outside kKnownAlignment are dropped here, so the reader will not
                // refuse the file over them.
                e.u16(quint16(int(text->alignment) & kKnownAlignment));
                e.u8(quint8((text->clip ? kClip : 0) | (text->wordWrap ? kWordWrap : 0)));
                e.string(text->text);
            } else if (const auto* line = std::get_if<LineItem>(&item)) {
                e.u8(kLine);
                e.f64(line->x1);
                e.f64(line->y1);
                e.f64(line->x2);
                e.f64(line->y2);
                e.f64(line->widthMm);
                e.u32(line->colour);
                e.u8(quint8(line->style));
            } else if (const auto* box = std::get_if<BoxItem>(&item)) {
                e.u8(kBox);
                e.rect(box->box);
                e.f64(box->borderWidthMm);
                e.u32(box->borderColour);
                e.u32(box->fillColour);
            } else if (const auto* image = std::get_if<ImageItem>(&item)) {
                e.u8(kImage);
                e.rect(image->box);
                e.u8(image->keepAspect ? 1 : 0);
                e.blob(image->png);
            }
        }
    }
    return std::move(e.bytes);
}

// ------------------------------------------------------------- reading

// Reads the body front to back. Every read checks the bytes left first;
// anything out of place is "damaged" (the header's length already matched,
// so the body cannot simply be short).
class Decoder {
public:
    explicit Decoder(QByteArrayView bytes) : m_bytes(bytes) {}

    // left is what the next read may consume; atEnd lets the body check that no bytes are left
    // over.
    qsizetype left() const { return m_bytes.size() - m_pos; }
    bool atEnd() const { return m_pos == m_bytes.size(); }

    quint8 u8() { return take<quint8>(); }
    quint16 u16() { return qFromLittleEndian(take<quint16>()); }
    quint32 u32() { return qFromLittleEndian(take<quint32>()); }
    // NaN, infinities and values outside the range are damage. By default that is ±kLargestMm;
    // widths and sizes raise lowest to 0.
    double f64(double lowest = -kLargestMm, double highest = kLargestMm)
    {
        const quint64 bits = qFromLittleEndian(take<quint64>());
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v) || v < lowest || v > highest)
            throw PellError(kDamaged);
        return v;
    }
    // Bounds enum and flag bytes: text flags allow up to 3, keep-aspect up to 1.
    quint8 u8UpTo(quint8 highest)
    {
        const quint8 v = u8();
        if (v > highest)
            throw PellError(kDamaged);
        return v;
    }
    // A count of records at least smallest bytes each.
    quint32 count(qsizetype smallest)
    {
        const quint32 n = u32();
        // Refused when even the smallest records would not fit in the bytes left. With 100 bytes
        // left and pages of at least 21 bytes, 4 pages is the most; a count of 5 is damage. So
        // resize and reserve never allocate for a count the file cannot hold.
        if (qsizetype(n) > left() / smallest)
            throw PellError(kDamaged);
        return n;
    }
    QByteArrayView blob()
    {
        const quint32 n = u32();
        if (qsizetype(n) > left())
            throw PellError(kDamaged);
        // The view points into the input bytes without a copy and is valid only while they are.
        const QByteArrayView view = m_bytes.sliced(m_pos, n);
        m_pos += n;
        return view;
    }
    QString string()
    {
        const QByteArrayView utf8 = blob();
        // Invalid UTF-8 is refused as damage rather than replaced.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(utf8);
        if (decoder.hasError())
            throw PellError(kDamaged);
        return text;
    }
    RectMm rect()
    {
        RectMm r;
        r.x = f64();
        r.y = f64();
        // Width and height may not be negative; x and y may be.
        r.width = f64(0);
        r.height = f64(0);
        return r;
    }

private:
    template <typename T>
    T take()
    {
        // Checked before every read, so a short body always throws before memory past its end is
        // touched.
        if (left() < qsizetype(sizeof(T)))
            throw PellError(kDamaged);
        T v;
        // memcpy reads at any byte position, aligned or not.
        std::memcpy(&v, m_bytes.data() + m_pos, sizeof v);
        m_pos += sizeof v;
        return v;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Fields are read in exactly the order encodeBody writes them; an unknown kind tag is damage.
ReportItem decodeItem(Decoder& d, const std::vector<FontStyle>& fonts)
{
    switch (d.u8()) {
    case kText: {
        TextItem text;
        text.box = d.rect();
        const quint32 font = d.u32();
        // A font index must refer to an entry of the font table read before the pages.
        if (font >= fonts.size())
            throw PellError(kDamaged);
        text.font = fonts[font];
        text.colour = d.u32();
        const quint16 alignment = d.u16();
        if (alignment & ~kKnownAlignment)
            throw PellError(kDamaged);
        text.alignment = Qt::Alignment(alignment);
        const quint8 flags = d.u8UpTo(kClip | kWordWrap);
        text.clip = flags & kClip;
        text.wordWrap = flags & kWordWrap;
        text.text = d.string();
        return text;
    }
    case kLine: {
        LineItem line;
        line.x1 = d.f64();
        line.y1 = d.f64();
        line.x2 = d.f64();
        line.y2 = d.f64();
        line.widthMm = d.f64(0);
        line.colour = d.u32();
        // Style values run from 0 to Dot, the highest LineStyle.
        line.style = LineStyle(d.u8UpTo(quint8(LineStyle::Dot)));
        return line;
    }
    case kBox: {
        BoxItem box;
        box.box = d.rect();
        box.borderWidthMm = d.f64(0);
        box.borderColour = d.u32();
        box.fillColour = d.u32();
        return box;
    }
    case kImage: {
        ImageItem image;
        image.box = d.rect();
        image.keepAspect = d.u8UpTo(1) != 0;
        // The PNG bytes are copied out and not checked here; painting skips an image that does not
        // decode.
        image.png = d.blob().toByteArray();
        return image;
    }
    default:
        throw PellError(kDamaged);
    }
}

}  // namespace

QByteArray encodeReportArchive(const ReportDocument& document)
{
    const QByteArray body = encodeBody(document);
    Encoder header;
    header.bytes.append(kMagic, sizeof kMagic);
    header.u16(kArchiveVersion);
    // The reserved field is written as 0; the reader does not look at it.
    header.u16(0);
    // The CRC and the length cover the body only, not the header.
    header.u32(crc32(body));
    header.u64(quint64(body.size()));
    return header.bytes + body;
}

ReportDocument decodeReportArchiveBody(QByteArrayView body)
{
    Decoder d(body);
    ReportDocument document;
    document.title = d.string();

    // The fonts come before the pages, so a text's font index can be checked as it is read.
    std::vector<FontStyle> fonts(d.count(kSmallestFont));
    for (FontStyle& font : fonts) {
        font.family = d.string();
        // Point sizes from 0.1 to 1000; paper sides below from 1 to 10000 mm.
        font.pointSize = d.f64(0.1, 1000);
        const quint8 style = d.u8UpTo(kBold | kItalic | kUnderline);
        font.bold = style & kBold;
        font.italic = style & kItalic;
        font.underline = style & kUnderline;
    }

    document.pages.resize(d.count(kSmallestPage));
    for (ReportPage& page : document.pages) {
        page.paperWidthMm = d.f64(1, 10000);
        page.paperHeightMm = d.f64(1, 10000);
        page.orientation = Orientation(d.u8UpTo(quint8(Orientation::Landscape)));
        const quint32 items = d.count(kSmallestItem);
        // The item count was checked against the bytes left, so this reserve is bounded by the
        // file's size.
        page.items.reserve(items);
        for (quint32 i = 0; i < items; ++i)
            page.items.push_back(decodeItem(d, fonts));
    }
    // Trailing bytes are refused, so every byte of the body must belong to a field.
    if (!d.atEnd())
        throw PellError(kDamaged);
    return document;
}

ReportDocument decodeReportArchive(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        throw PellError(QStringLiteral("Report file is empty"));
    // Checks run from cheapest to deepest, each with its own reason. A 5-byte file matching the
    // magic's first 5 bytes is incomplete; any other 5 bytes are not an archive.
    if (bytes.size() < qsizetype(sizeof kMagic)) {
        // A short file that starts like an archive was cut short; anything
        // else is some other kind of file.
        if (std::memcmp(bytes.data(), kMagic, size_t(bytes.size())) == 0)
            throw PellError(kIncomplete);
        throw PellError(QStringLiteral("Not a report archive file"));
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        throw PellError(QStringLiteral("Not a report archive file"));
    if (bytes.size() < kHeaderSize)
        throw PellError(kIncomplete);

    const uchar* header = reinterpret_cast<const uchar*>(bytes.data());
    const quint16 version = qFromLittleEndian<quint16>(header + 8);
    // Version 0 and versions newer than kArchiveVersion are refused before the body is looked at.
    if (version == 0 || version > kArchiveVersion)
        throw PellError(QStringLiteral("Report archive version %1 is not supported").arg(version));
    const quint32 checksum = qFromLittleEndian<quint32>(header + 12);
    const quint64 length = qFromLittleEndian<quint64>(header + 16);

    const QByteArrayView body = bytes.sliced(kHeaderSize);
    // If the header gives 1000 bytes and 600 follow, the file is incomplete. More bytes than that,
    // or a CRC mismatch, means damage.
    if (quint64(body.size()) < length)
        throw PellError(kIncomplete);
    if (quint64(body.size()) > length || crc32(body) != checksum)
        throw PellError(kDamaged);
    return decodeReportArchiveBody(body);
}

void writeReportArchive(const ReportDocument& document, const QString& path)
{
    writeWholeFile(path, encodeReportArchive(document));
}

ReportDocument readReportArchive(const QString& path)
{
    // The read is limited to kLargestArchiveBytes and to regular files before any decoding.
    return decodeReportArchive(
        readRegularFile(path, kLargestArchiveBytes, QStringLiteral("Report archive file is too large")));
}

}  // namespace pell::report
