#pragma once
// The club's backup zips through libzip: a writer that stores files under
// bare names, and a reader that lists members and extracts one member to a
// file the caller names. Nothing here ever builds a path from a member's
// stored name: the restore decides where each member goes.

#include <QString>
#include <QStringList>
#include <functional>

struct zip;

// One member as the zip's directory describes it.
struct ZipMember {
    QString name;           // the stored name, as written
    bool isLink = false;    // stored with the Unix symbolic-link file type
    bool isFolder = false;  // a name ending in "/"
};

// True for a stored name that is a plain file name: no folder part ("/" or
// "\"), no drive letter, not "." or "..", no control characters. Only such
// members are ever extracted.
bool usrIsBareMemberName(const QString& name);

class ZipWriter {
public:
    // Creates (or truncates) the zip. Raises PellError.
    explicit ZipWriter(const QString& path);
    ~ZipWriter();  // discards an unclosed zip
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds a file under a bare member name; the file is read at close().
    // Raises PellError with the library's error text.
    void addFile(const QString& sourcePath, const QString& memberName);
    // Writes the zip: the files are read and compressed now, which is the
    // long part of a backup, so `progress` (when given) is told the share
    // done, from 0 to 1. Raises PellError with the library's code and text.
    void close(const std::function<void(double)>& progress = {});

private:
    struct zip* m_zip = nullptr;
    QString m_path;
};

class ZipReader {
public:
    // Opens an existing zip read-only. Raises PellError.
    explicit ZipReader(const QString& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const QList<ZipMember>& members() const { return m_members; }
    // The index of the member named without regard to case; -1 when absent.
    int find(const QString& name) const;
    // Writes member `index` to targetPath (created or truncated). Raises
    // PellError, naming the library's error code.
    void extract(int index, const QString& targetPath) const;
    // Reads member `index` through to its end, so that the library checks
    // its length and CRC. Raises PellError when it cannot be read whole.
    void verify(int index) const;

private:
    struct zip* m_zip = nullptr;
    QList<ZipMember> m_members;
};
