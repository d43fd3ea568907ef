/*
 * Builds the two form-file inputs as tab-separated UTF-8 bytes. memberFile joins one fixed list of
 * member fields into a single CR LF ended line, putting the year into the form date and into the
 * last field. gainsFile repeats one fixed gains line rowCount times, and only the share name's
 * number changes from line to line.
 */
#include "FormSamples.h"

#include <QStringList>

namespace formsamples {

QByteArray memberFile(const QString& year)
{
    const QStringList fields{
        "01", "Anne Marie Smith", "1 Mill Lane", "Headingley", "Leeds", "LS1 4AB", "Leeds North", "12 345 67890",
        "123/ab45678", "25.00", "03         07         1998",
        "A", "B", "1", "2", "3", "4", "5", "6", " ",
        "25.01", "5.01", "0.00", "1.01", "31.02", "1234.56", "50.00", "0.00", "4.16", "2.50", "1291.22",
        "Pellmark Tax, ver. 2.7 (4A3), Dales Investors, Anne Marie Smith",
        "100.03", "20.03", "0.00", "4.03", "124.09", "4938.24", "200.00", "0.00", "16.65", "10.01", "5164.90",
        "Jo Bloggs", "2 Park Road", "Otley", "", "LS21 1AA", "Treasurer", "Dales Investors",
        "05         04         " + year, year};
    return fields.join(QLatin1Char('\t')).toUtf8() + "\r\n";
}

QByteArray gainsFile(int rowCount)
{
    QByteArray text;
    // A rowCount of zero or less leaves the loop unrun and returns an empty array.
    for (int r = 1; r <= rowCount; ++r) {
        const QStringList fields{"01", "14    03    2009", "02    11    2001", QStringLiteral("Share %1").arg(r),
                                 "Ord 25p", "1000.00", "100.00", "0.00", "250.00", "25.00", "0.00"};
        text += fields.join(QLatin1Char('\t')).toUtf8() + "\r\n";
    }
    return text;
}

}  // namespace formsamples
