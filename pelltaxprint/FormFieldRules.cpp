/*
 * Turns form-file fields into what the certificate prints. Two local helpers do the shared work:
 * one removes every space, and the other cuts text into a fixed number of one-character boxes,
 * padding with spaces. The reference and date rules pass text through these helpers. The percent
 * and figure rules hand a number and a picture to pell::usrFormatFloat.
 */
#include "FormFieldRules.h"

#include "FormFiles.h"
#include "Format.h"

namespace taxprint {

namespace {

// Characters past count are dropped, and short text is padded: "AB123" with count 10 gives A, B,
// 1, 2, 3 and five spaces.
QStringList boxes(const QString& text, int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << (i < text.size() ? QString(text[i]) : QString(QLatin1Char(' ')));
    return result;
}

QString withoutSpaces(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    return result;
}

}  // namespace

bool usrUsesOldLayouts(const QString& yearText)
{
    // An empty year text compares below "2008", so it picks the old layouts.
    return yearText.compare(QLatin1String("2008")) <= 0;
}

QStringList usrTaxRefBoxes(const QString& taxRef)
{
    return boxes(withoutSpaces(taxRef.toUpper()), 10);
}

QStringList usrEmployerRefBoxes(const QString& employerRef)
{
    QString ref = withoutSpaces(employerRef.toUpper());
    if (ref.size() > 3 && ref[3] == QLatin1Char('/'))
        ref.remove(3, 1);
    return boxes(ref, 13);
}

std::pair<QString, QString> usrSplitFormName(const QString& name)
{
    const QString upper = name.toUpper();
    const qsizetype space = upper.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return {QString(), upper};
    return {upper.left(space), upper.mid(space + 1)};
}

QStringList usrDateBoxes(const QString& spacedDate)
{
    const QString digits = withoutSpaces(spacedDate);
    if (digits.isEmpty())
        return QStringList(8, QString());
    QStringList result;
    for (int i = 0; i < 8; ++i)
        result << (i < digits.size() ? QString(digits[i]) : QString());
    return result;
}

QString usrGainsDateText(const QString& spacedDate)
{
    QString date = withoutSpaces(spacedDate);
    if (date.isEmpty())
        return {};
    // The slash at 4 goes in first so that the insert at 2 does not shift it: "14032009" becomes
    // "1403/2009", then "14/03/2009".
    if (date.size() > 4)
        date.insert(4, QLatin1Char('/'));
    if (date.size() > 2)
        date.insert(2, QLatin1Char('/'));
    return date;
}

QString usrPercentText(const QString& percentField)
{
    if (percentField.isEmpty() || percentField == QLatin1String(" "))
        return {};
    return pell::usrFormatFloat(u"#0.00 %", usrFormAmountValue(percentField));
}

QString usrFormFigure(double pounds)
{
    return pell::usrFormatFloat(u"#,0.00", pounds);
}

}  // namespace taxprint
