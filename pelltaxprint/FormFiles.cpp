#include "FormFiles.h"

#include "PellError.h"
#include "TextConvert.h"

#include <QDir>
#include <QFile>

namespace taxprint {

namespace {

// The lines of a file, its line ends (CR LF or LF) taken off; a last empty
// line (the file's final line end) is no record.
QList<QStringList> records(const QByteArray& text, int fieldCount)
{
    QList<QStringList> result;
    const QString all = QString::fromUtf8(text);
    for (QString line : all.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        // A short line leaves its last fields empty, a long one is cut to
        // the fields the form knows: neither moves a field to another box.
        while (fields.size() < fieldCount)
            fields << QString();
        result << fields.mid(0, fieldCount);
    }
    return result;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PellError(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path),
                                                                         file.errorString()));
    return file.readAll();
}

}  // namespace

double FormMemberLine::amount(int position) const
{
    return usrFormAmountValue(field(position));
}

double usrFormAmountValue(const QString& text)
{
    return usrTextToFloat(text.trimmed()).value_or(0.0);
}

FormData usrParseFormFiles(const QByteArray& memberText, const QByteArray& gainsText)
{
    FormData data;
    for (QStringList& fields : records(memberText, member::Count))
        data.members.push_back({std::move(fields), {}});
    const QList<QStringList> gainsRows = records(gainsText, gains::Count);
    for (FormMemberLine& line : data.members) {
        for (const QStringList& row : gainsRows) {
            if (row[gains::Id] == line.fields[member::Id])
                line.gains.push_back(row);
        }
    }
    return data;
}

FormData usrReadFormFiles(const QString& memberPath, const QString& gainsPath)
{
    const QByteArray memberText = readAll(memberPath);
    return usrParseFormFiles(memberText, gainsPath.isEmpty() ? QByteArray() : readAll(gainsPath));
}

}  // namespace taxprint
