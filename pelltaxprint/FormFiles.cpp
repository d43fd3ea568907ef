#include "FormFiles.h"

#include "PellError.h"
#include "TextConvert.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace taxprint {

namespace {

// The amount fields of each file: side 1's member and club figures, and the
// six figures of a gains row.
bool isMemberAmount(int position)
{
    return (position >= member::TaxCrUk && position <= member::IncTotal)
           || (position >= member::StaticTaxCrUk && position <= member::StaticIncTotal);
}

bool isGainsAmount(int position)
{
    return position >= gains::NettClub && position <= gains::LossMember;
}

PellError lineError(const QString& file, int line, const QString& what)
{
    return PellError(QStringLiteral("\"%1\", line %2: %3").arg(file).arg(line).arg(what));
}

// The lines of a file, its line ends (CR LF or LF) taken off; a last empty
// line (the file's final line end) is no record. Every line must hold its
// fields, every amount a plain number.
QList<QStringList> records(const QByteArray& text, int fieldCount, bool (*isAmount)(int), const QString& file)
{
    QList<QStringList> result;
    const QString all = QString::fromUtf8(text);
    int lineNumber = 0;
    for (QString line : all.split(QLatin1Char('\n'))) {
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != fieldCount)
            throw lineError(file, lineNumber,
                            QStringLiteral("%1 fields, %2 expected").arg(fields.size()).arg(fieldCount));
        // A member without gains rows has one line that says so, with its
        // figures left empty.
        const bool noEntries = fieldCount == gains::Count && fields[gains::ShareName] == kNoEntries;
        for (int position = 0; position < fieldCount; ++position) {
            if (!isAmount(position) || (noEntries && fields[position].isEmpty()))
                continue;
            if (!usrTextToFloat(fields[position]))
                throw lineError(file, lineNumber,
                                QStringLiteral("\"%1\" is not an amount (field %2)").arg(fields[position]).arg(position));
        }
        result << fields;
    }
    return result;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PellError(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path),
                                                                         file.errorString()));
    if (file.size() > kLargestFormFile)
        throw PellError(QStringLiteral("\"%1\" is %2 bytes long; a form file is never longer than %3 bytes")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(file.size())
                            .arg(kLargestFormFile));
    return file.read(kLargestFormFile + 1);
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

FormData usrParseFormFiles(const QByteArray& memberText, const QByteArray& gainsText, const QString& memberName,
                           const QString& gainsName)
{
    FormData data;
    for (QStringList& fields : records(memberText, member::Count, isMemberAmount, memberName))
        data.members.push_back({std::move(fields), {}});
    // One pass over the gains rows, each to its member's line.
    QHash<QString, std::size_t> lineOfMember;
    for (std::size_t i = 0; i < data.members.size(); ++i)
        lineOfMember.insert(data.members[i].fields[member::Id], i);
    for (QStringList& row : records(gainsText, gains::Count, isGainsAmount, gainsName)) {
        const auto it = lineOfMember.constFind(row[gains::Id]);
        if (it != lineOfMember.constEnd())
            data.members[*it].gains.push_back(std::move(row));
    }
    return data;
}

FormData usrReadFormFiles(const QString& memberPath, const QString& gainsPath)
{
    const QByteArray memberText = readAll(memberPath);
    return usrParseFormFiles(memberText, gainsPath.isEmpty() ? QByteArray() : readAll(gainsPath),
                             QDir::toNativeSeparators(memberPath), QDir::toNativeSeparators(gainsPath));
}

}  // namespace taxprint
