#pragma once
// A settings file of "[section]" and "key=value" lines, such as the club's
// "Pell32.ini" and the registry stand-in "registry.ini".
//
// The main program, the tax utility and the print library all use the same
// "Pell32.ini", sometimes at the same moment, so the file follows the rules
// the club's files have always had:
//
// - Section and key names are matched without regard to case; blanks around
//   names and values are not part of them. A name that appears twice counts
//   once: the first occurrence wins.
// - Every line the store does not own (comments, blank lines, lines it does
//   not understand, keys of other programs) is kept, in its place.
// - Every call is a whole open, read (and write), close of the file: nothing
//   is cached, so each program sees the other's writes at once.
// - Calls are serialised between programs by an flock on a lock file beside
//   the settings file (see IniFile.cpp for why a separate file), and a write
//   goes to a temporary file in the same folder that is renamed over the old
//   one, so a crash part-way never leaves a broken file.
// - Lines end in CR LF when written (LF alone is accepted when read). What
//   this store writes is UTF-8. Each line is read on its own: as UTF-8 when
//   it is valid UTF-8, else as the old Windows programs' code page (Latin-1),
//   so one stray byte never changes how the rest of the file reads. A write
//   puts back every line it did not change byte for byte, in whatever
//   encoding it had.
//
// Value encodings shared by all the programs: integers in decimal (read also
// as "0x" hexadecimal); flags "1" and "0"; numbers in general format with up
// to 15 significant digits and "." for the decimal point. A value that is
// absent, or not a number where a number is wanted, reads as the default.
//
// Every failure (unreadable file, a folder that cannot be written, a name or
// value that the file cannot hold) raises PellError with a message the
// caller shows or logs.

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    // The lock file that serialises the programs' calls on this file.
    static QString lockPathFor(const QString& path);

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    void writeString(const QString& section, const QString& key, const QString& value);

    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    void writeInteger(const QString& section, const QString& key, qint64 value);

    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    void writeBool(const QString& section, const QString& key, bool value);

    double readFloat(const QString& section, const QString& key, double defaultValue) const;
    // Refuses infinities and "nan": they could not be read back as numbers.
    void writeFloat(const QString& section, const QString& key, double value);

    // True when the section holds the key (whatever its value, even empty).
    bool valueExists(const QString& section, const QString& key) const;
    void deleteKey(const QString& section, const QString& key);

    bool sectionExists(const QString& section) const;
    // Removes the section with all its lines, every occurrence of it.
    void eraseSection(const QString& section);
    // Removes the section and writes it anew, at the end of the file, with
    // the keys in the order given, in one read and write of the file (where
    // a key at a time would rewrite the file once per key). No section is
    // left when there are no keys. Raises PellError for a key given twice.
    void replaceSection(const QString& section, const QList<QPair<QString, QString>>& entries);
    // The keys of the section, in file order.
    QStringList readSection(const QString& section) const;
    // The sections of the file, in file order.
    QStringList readSections() const;

    // Deletes the file (not its lock file); nothing happens when it is absent.
    void removeFile();

    // The text a number is written as: "87.5", "0.1", "1E20".
    static QString floatText(double value);

private:
    QString m_path;
};

// One read of a settings file that answers every read of that file made in
// this thread while it lives, looked up by name instead of by walking the
// file. A long run of reads, such as an export looking up the side data of
// each of a hundred thousand transactions, otherwise opens and parses the
// whole file once per value, which grows with the file and so with the
// club's history. A write through IniFile in the same thread is made to the
// file as always and the snapshot reads the file afresh before its next
// answer; the other program's writes are seen only by a new snapshot, so
// hold one for one piece of work, never across a question to the user.
// When the file cannot be read the snapshot stands aside and each read
// reports the failure as it would without it.
class IniReadSnapshot {
public:
    explicit IniReadSnapshot(const QString& path);
    ~IniReadSnapshot();
    IniReadSnapshot(const IniReadSnapshot&) = delete;
    IniReadSnapshot& operator=(const IniReadSnapshot&) = delete;

    struct State;

private:
    State* m_state;
};
