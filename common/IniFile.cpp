#include "IniFile.h"

#include <QHash>
#include <QSet>

#include "Format.h"
#include "PellError.h"
#include "TextConvert.h"
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------
// Locking
//
// Writes replace the settings file by renaming a new file over it, so the
// file's inode changes with every write. An flock on the settings file itself
// would then be held on whichever inode the program happened to open: a
// second program that opened the path after the rename would lock the new
// inode and both would believe they held the file. The lock is therefore
// taken on a separate file, "<name>.lock", that is never renamed or deleted,
// and whose only job is to carry the lock. (Deleting it, even when the
// settings file itself is deleted, would bring the same race back: one
// program could hold the lock on a file that the next one no longer finds.)
//
// Writers take the lock exclusively for the whole read-change-write, which is
// what keeps two programs from losing each other's keys. Readers take it
// shared; they would see a whole file even without it, since the rename
// swaps complete files, so a reader that cannot create the lock file (a
// read-only folder) goes on without the lock rather than fail.
class ProfileLock {
public:
    enum class Mode { Shared, Exclusive };

    ProfileLock(const QString& iniPath, Mode mode)
    {
        const QByteArray lockPath = QFile::encodeName(IniFile::lockPathFor(iniPath));
        m_fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0 && mode == Mode::Shared)
            m_fd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) {
            if (mode == Mode::Shared)
                return;
            throw PellError(QStringLiteral("Cannot lock \"%1\" - %2")
                                .arg(iniPath, QString::fromLocal8Bit(std::strerror(errno))));
        }
        // Blocking: every holder does one short file operation and lets go,
        // and the kernel drops the lock of a program that dies.
        int rc;
        do {
            rc = ::flock(m_fd, mode == Mode::Shared ? LOCK_SH : LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int error = errno;
            ::close(m_fd);
            m_fd = -1;
            if (mode == Mode::Exclusive)
                throw PellError(QStringLiteral("Cannot lock \"%1\" - %2")
                                    .arg(iniPath, QString::fromLocal8Bit(std::strerror(error))));
        }
    }

    ~ProfileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // closing the only descriptor releases the flock
    }

    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

private:
    int m_fd = -1;
};

// ---------------------------------------------------------------------------
// Names and values

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The name as a message can show it, with its line breaks made visible.
QString shown(const QString& text)
{
    QString copy = text;
    copy.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return copy;
}

// A section name the file can hold: one line, not empty, no "]" (which would
// end the header early).
QString checkedSection(const QString& path, const QString& section)
{
    const QString name = section.trimmed();
    if (name.isEmpty() || holdsLineBreak(name) || name.contains(QLatin1Char(']')))
        throw PellError(QStringLiteral("Invalid section name \"%1\" for \"%2\"").arg(shown(section), path));
    return name;
}

// A key name the file can hold: one line, not empty, no "=" (the first "="
// ends the key), and not starting like a comment or a section header.
QString checkedKey(const QString& path, const QString& section, const QString& key)
{
    const QString name = key.trimmed();
    if (name.isEmpty() || holdsLineBreak(name) || name.contains(QLatin1Char('='))
        || name.startsWith(QLatin1Char(';')) || name.startsWith(QLatin1Char('[')))
        throw PellError(QStringLiteral("Invalid key name \"%1\" in section \"%2\" of \"%3\"")
                            .arg(shown(key), section, path));
    return name;
}

void checkValue(const QString& path, const QString& section, const QString& key, const QString& value)
{
    if (holdsLineBreak(value))
        throw PellError(QStringLiteral("Value of \"%1\" in section \"%2\" of \"%3\" holds a line break")
                            .arg(key, section, path));
}

// ---------------------------------------------------------------------------
// The file's lines

struct Line {
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    QString text;     // the line as read, without its line end
    QByteArray bytes; // the line's bytes in the file, written back as they are
    QString name;     // section name or key, without surrounding blanks
    QString value;    // a key's value, without surrounding blanks

    // A line of the file as it stands there. Each line is decoded on its
    // own: UTF-8 when it is valid UTF-8, else the old Windows programs' code
    // page (read as Latin-1). One stray byte then changes how that line
    // reads, never how the rest of the file reads.
    static Line fromFile(QByteArray bytes)
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
        Line line = parse(std::move(text));
        line.bytes = std::move(bytes);
        return line;
    }

    // A line this program writes: always UTF-8.
    static Line key(const QString& name, const QString& value) { return written(name + QLatin1Char('=') + value); }
    static Line section(const QString& name) { return written(QLatin1Char('[') + name + QLatin1Char(']')); }

private:
    static Line written(QString text)
    {
        Line line = parse(std::move(text));
        line.bytes = line.text.toUtf8();
        return line;
    }

    static Line parse(QString text)
    {
        Line line;
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            if (close > 0) {
                line.kind = Kind::Section;
                line.name = trimmed.mid(1, close - 1).trimmed();
            }
        } else if (!trimmed.startsWith(QLatin1Char(';'))) {
            const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
            if (equals > 0) {
                line.kind = Kind::Key;
                line.name = trimmed.left(equals).trimmed();
                line.value = trimmed.mid(equals + 1).trimmed();
            }
        }
        line.text = std::move(text);
        return line;
    }
};

class Document {
public:
    static Document load(const QString& path)
    {
        Document doc;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (!QFileInfo::exists(path))
                return doc;  // no file yet: every read gives its default
            throw PellError(QStringLiteral("Cannot read \"%1\" - %2").arg(path, file.errorString()));
        }
        if (!QFileInfo(path).isFile())
            throw PellError(QStringLiteral("Cannot read \"%1\" - not a file").arg(path));
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw PellError(QStringLiteral("Cannot read \"%1\" - %2").arg(path, file.errorString()));

        static const QByteArray bom("\xEF\xBB\xBF");
        if (bytes.startsWith(bom)) {
            doc.m_bom = true;
            bytes.remove(0, bom.size());
        }
        QList<QByteArray> rows = bytes.split('\n');
        if (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();  // the line end of the last line
        doc.m_lines.reserve(rows.size());
        for (QByteArray& row : rows) {
            if (row.endsWith('\r'))
                row.chop(1);
            doc.m_lines.append(Line::fromFile(std::move(row)));
        }
        return doc;
    }

    void save(const QString& path) const
    {
        QByteArray bytes = m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        // Lines this write did not change go back byte for byte, whatever
        // their encoding; every line ends in CR LF.
        for (const Line& line : m_lines) {
            bytes += line.bytes;
            bytes += "\r\n";
        }
        try {
            pell::writeWholeFile(path, bytes);
        } catch (const PellError& e) {
            throw PellError(QStringLiteral("Cannot write \"%1\" - %2").arg(path, e.message()));
        }
    }

    std::optional<QString> value(const QString& section, const QString& key) const
    {
        const qsizetype at = findKey(section, key);
        if (at < 0)
            return std::nullopt;
        return m_lines[at].value;
    }

    bool hasSection(const QString& section) const { return findSection(section) >= 0; }

    QStringList keys(const QString& section) const
    {
        QStringList names;
        const qsizetype header = findSection(section);
        if (header < 0)
            return names;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const Line& line = m_lines[i];
            if (line.kind == Line::Kind::Key && !names.contains(line.name, Qt::CaseInsensitive))
                names.append(line.name);
        }
        return names;
    }

    // Every value by folded section and key name, as value() finds them: the
    // first section of a name, and in it the first key of a name.
    QHash<QString, QHash<QString, QString>> valueIndex() const
    {
        QHash<QString, QHash<QString, QString>> index;
        QSet<QString> seenSections;
        QHash<QString, QString>* current = nullptr;
        for (const Line& line : m_lines) {
            if (line.kind == Line::Kind::Section) {
                const QString name = line.name.toCaseFolded();
                current = seenSections.contains(name) ? nullptr : &index[name];
                seenSections.insert(name);
            } else if (line.kind == Line::Kind::Key && current) {
                const QString name = line.name.toCaseFolded();
                if (!current->contains(name))
                    current->insert(name, line.value);
            }
        }
        return index;
    }

    QStringList sections() const
    {
        QStringList names;
        for (const Line& line : m_lines)
            if (line.kind == Line::Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
                names.append(line.name);
        return names;
    }

    // Sets the key, keeping the spelling it already has in the file. Returns
    // whether anything changed.
    bool set(const QString& section, const QString& key, const QString& value)
    {
        const qsizetype header = findSection(section);
        if (header < 0) {
            m_lines.append(Line::section(section));
            m_lines.append(Line::key(key, value));
            return true;
        }
        const qsizetype end = sectionEnd(header);
        qsizetype lastKey = header;
        for (qsizetype i = header + 1; i < end; ++i) {
            Line& line = m_lines[i];
            if (line.kind != Line::Kind::Key)
                continue;
            if (sameName(line.name, key)) {
                Line replaced = Line::key(line.name, value);
                if (replaced.text == line.text)
                    return false;
                line = std::move(replaced);
                return true;
            }
            lastKey = i;
        }
        // After the section's last key, so that comments and blank lines
        // that close the section stay where they were.
        m_lines.insert(lastKey + 1, Line::key(key, value));
        return true;
    }

    // Removes every line of the key in the section. Returns whether any was.
    bool remove(const QString& section, const QString& key)
    {
        const qsizetype header = findSection(section);
        if (header < 0)
            return false;
        bool removed = false;
        for (qsizetype i = sectionEnd(header) - 1; i > header; --i) {
            if (m_lines[i].kind == Line::Kind::Key && sameName(m_lines[i].name, key)) {
                m_lines.removeAt(i);
                removed = true;
            }
        }
        return removed;
    }

    // Removes the section header and everything up to the next section, for
    // every occurrence of the section: a second copy left behind would come
    // to light as the section itself.
    // Adds the section at the end of the file with the keys in the order
    // given; the caller has erased any section of that name first.
    void appendSection(const QString& section, const QList<QPair<QString, QString>>& entries)
    {
        m_lines.append(Line::section(section));
        for (const auto& [key, value] : entries)
            m_lines.append(Line::key(key, value));
    }

    bool erase(const QString& section)
    {
        bool erased = false;
        for (qsizetype header = findSection(section); header >= 0; header = findSection(section)) {
            m_lines.remove(header, sectionEnd(header) - header);
            erased = true;
        }
        return erased;
    }

private:
    qsizetype findSection(const QString& section) const
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].kind == Line::Kind::Section && sameName(m_lines[i].name, section))
                return i;
        return -1;
    }

    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < m_lines.size() && m_lines[i].kind != Line::Kind::Section)
            ++i;
        return i;
    }

    qsizetype findKey(const QString& section, const QString& key) const
    {
        const qsizetype header = findSection(section);
        if (header < 0)
            return -1;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (m_lines[i].kind == Line::Kind::Key && sameName(m_lines[i].name, key))
                return i;
        return -1;
    }

    QList<Line> m_lines;
    bool m_bom = false;
};

// The innermost IniReadSnapshot of this thread, if any.
thread_local IniReadSnapshot::State* t_snapshot = nullptr;

}  // namespace

struct IniReadSnapshot::State {
    QString path;
    State* outer = nullptr;
    bool current = false;  // false until read, and again after a write here
    Document document;
    QHash<QString, QHash<QString, QString>> values;

    void load()
    {
        ProfileLock lock(path, ProfileLock::Mode::Shared);
        document = Document::load(path);
        values = document.valueIndex();
        current = true;
    }
};

namespace {

// The snapshot that answers reads of the file, read afresh when this thread
// has written the file since; none when no snapshot of the file is held or
// the file cannot be read now (the plain read then reports why).
IniReadSnapshot::State* snapshotOf(const QString& path)
{
    for (IniReadSnapshot::State* state = t_snapshot; state; state = state->outer) {
        if (state->path != path)
            continue;
        if (!state->current) {
            try {
                state->load();
            } catch (const PellError&) {
                return nullptr;
            }
        }
        return state;
    }
    return nullptr;
}

// One read of the whole file under the shared lock.
Document readDocument(const QString& path)
{
    ProfileLock lock(path, ProfileLock::Mode::Shared);
    return Document::load(path);
}

// One read-change-write of the whole file under the exclusive lock. The file
// is written only when the change did change something, so deleting what is
// not there never creates the file.
template <typename Change>
void changeDocument(const QString& path, Change change)
{
    ProfileLock lock(path, ProfileLock::Mode::Exclusive);
    Document doc = Document::load(path);
    if (change(doc))
        doc.save(path);
    for (IniReadSnapshot::State* state = t_snapshot; state; state = state->outer)
        if (state->path == path)
            state->current = false;
}

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::lockPathFor(const QString& path)
{
    return path + QStringLiteral(".lock");
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const IniReadSnapshot::State* snapshot = snapshotOf(m_path)) {
        const auto inSection = snapshot->values.constFind(section.trimmed().toCaseFolded());
        if (inSection == snapshot->values.cend())
            return defaultValue;
        return inSection->value(key.trimmed().toCaseFolded(), defaultValue);
    }
    return readDocument(m_path).value(section.trimmed(), key.trimmed()).value_or(defaultValue);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString s = checkedSection(m_path, section);
    const QString k = checkedKey(m_path, s, key);
    checkValue(m_path, s, k, value);
    changeDocument(m_path, [&](Document& doc) { return doc.set(s, k, value); });
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<qint64> value = usrTextToInteger(readString(section, key));
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*value);
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value)
{
    writeString(section, key, QString::number(value));
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const
{
    return usrTextToFloat(readString(section, key)).value_or(defaultValue);
}

void IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    if (!std::isfinite(value))
        throw PellError(QStringLiteral("Value of \"%1\" in section \"%2\" of \"%3\" is not a number")
                            .arg(key, section, m_path));
    writeString(section, key, floatText(value));
}

QString IniFile::floatText(double value)
{
    // The platform's general format: 15 significant digits, "." always,
    // no grouping, an exponent only for very large or small values.
    return pell::usrFormat(u"%g", {value});
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    if (const IniReadSnapshot::State* snapshot = snapshotOf(m_path)) {
        const auto inSection = snapshot->values.constFind(section.trimmed().toCaseFolded());
        return inSection != snapshot->values.cend() && inSection->contains(key.trimmed().toCaseFolded());
    }
    return readDocument(m_path).value(section.trimmed(), key.trimmed()).has_value();
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    changeDocument(m_path, [&](Document& doc) { return doc.remove(s, k); });
}

bool IniFile::sectionExists(const QString& section) const
{
    if (const IniReadSnapshot::State* snapshot = snapshotOf(m_path))
        return snapshot->values.contains(section.trimmed().toCaseFolded());
    return readDocument(m_path).hasSection(section.trimmed());
}

void IniFile::eraseSection(const QString& section)
{
    const QString s = section.trimmed();
    changeDocument(m_path, [&](Document& doc) { return doc.erase(s); });
}

void IniFile::replaceSection(const QString& section, const QList<QPair<QString, QString>>& entries)
{
    const QString s = checkedSection(m_path, section);
    QList<QPair<QString, QString>> checked;
    QSet<QString> seen;  // keys match without regard to case
    for (const auto& [key, value] : entries) {
        const QString k = checkedKey(m_path, s, key);
        checkValue(m_path, s, k, value);
        const QString folded = k.toCaseFolded();
        if (seen.contains(folded))
            throw PellError(QStringLiteral("Key \"%1\" given twice for section \"%2\" of \"%3\"").arg(k, s, m_path));
        seen.insert(folded);
        checked.append({k, value});
    }
    changeDocument(m_path, [&](Document& doc) {
        const bool erased = doc.erase(s);
        if (checked.isEmpty())
            return erased;
        doc.appendSection(s, checked);
        return true;
    });
}

QStringList IniFile::readSection(const QString& section) const
{
    if (const IniReadSnapshot::State* snapshot = snapshotOf(m_path))
        return snapshot->document.keys(section.trimmed());
    return readDocument(m_path).keys(section.trimmed());
}

QStringList IniFile::readSections() const
{
    if (const IniReadSnapshot::State* snapshot = snapshotOf(m_path))
        return snapshot->document.sections();
    return readDocument(m_path).sections();
}

void IniFile::removeFile()
{
    ProfileLock lock(m_path, ProfileLock::Mode::Exclusive);
    QFile file(m_path);
    if (file.exists() && !file.remove())
        throw PellError(QStringLiteral("Cannot delete \"%1\" - %2").arg(m_path, file.errorString()));
}

IniReadSnapshot::IniReadSnapshot(const QString& path) : m_state(new State)
{
    m_state->path = path;
    m_state->outer = t_snapshot;
    t_snapshot = m_state;
}

IniReadSnapshot::~IniReadSnapshot()
{
    // Snapshots are made and dropped in nested scopes, so this is the
    // innermost one.
    t_snapshot = m_state->outer;
    delete m_state;
}
