/*
 * Checks the text of an edit box. Each check reads the text from a line edit or a spin box and
 * converts it with the TextConvert helpers. On failure it shows a message, puts the focus back in
 * the box and returns false, leaving the caller's variable untouched. The share-count and money
 * checks add a range test on top of the integer and float checks, so their parse failures give the
 * plainer message.
 */
#include "EditChecks.h"

#include "Messenger.h"
#include "TextConvert.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <cmath>

namespace {

// Share counts are kept in 32 bits in the tables.
constexpr qint64 kLargestShareCount = 2147483647;
// The smallest 32-bit int, written so that no literal goes past int's range.
constexpr qint64 kSmallestShareCount = -2147483647 - 1;
// Amounts and prices: ten to the twelfth pounds (or pence).
constexpr double kLargestAmount = 1e12;

QString boxText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        return spin->text();
    // Any other kind of widget yields empty text, which usrCheckEditText refuses.
    return {};
}

bool refuse(QWidget* box, const QString& message)
{
    usrShowInfo(message);
    if (box)
        box->setFocus();
    return false;
}

}  // namespace

bool usrCheckEditText(QWidget* box, QString& text)
{
    text = boxText(box).trimmed();
    if (text.isEmpty())
        return refuse(box, QStringLiteral("Please enter a value."));
    return true;
}

bool usrCheckEditFloat(QWidget* box, double& value)
{
    const QString text = boxText(box);
    const auto number = usrTextToFloat(text);
    if (!number)
        return refuse(box, QStringLiteral("\"%1\" is not a valid number.").arg(text));
    // The output is written only on success; after a refusal the caller's variable keeps what it
    // held.
    value = *number;
    return true;
}

bool usrCheckEditInteger(QWidget* box, qint64& value)
{
    const QString text = boxText(box);
    const auto number = usrTextToInteger(text);
    if (!number)
        return refuse(box, QStringLiteral("\"%1\" is not a valid number.").arg(text));
    value = *number;
    return true;
}

bool usrCheckEditShareCount(QWidget* box, qint64& value)
{
    qint64 number = 0;
    if (!usrCheckEditInteger(box, number))
        return false;
    // Example: 3000000000 parses as a qint64 but is above 2147483647, so it gets the range message
    // rather than the parse message.
    if (number > kLargestShareCount || number < kSmallestShareCount)
        return refuse(box, QStringLiteral("\"%1\" is out of range: a number of shares must lie between "
                                          "-2,147,483,648 and 2,147,483,647.")
                               .arg(boxText(box)));
    value = number;
    return true;
}

bool usrCheckEditMoney(QWidget* box, double& value)
{
    double number = 0;
    if (!usrCheckEditFloat(box, number))
        return false;
    // The bound is inclusive: exactly 1e12 or -1e12 is accepted, and anything beyond is refused.
    if (std::abs(number) > kLargestAmount)
        return refuse(box, QStringLiteral("\"%1\" is out of range: an amount must lie between "
                                          "-1,000,000,000,000 and 1,000,000,000,000.")
                               .arg(boxText(box)));
    value = number;
    return true;
}

bool usrCheckEditDate(QWidget* box, QDate& date)
{
    const QString text = boxText(box);
    const auto parsed = usrTextToDate(text);
    if (!parsed)
        return refuse(box, QStringLiteral("\"%1\" is not a valid date.").arg(text));
    date = *parsed;
    return true;
}
