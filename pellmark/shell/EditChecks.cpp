#include "EditChecks.h"

#include "Messenger.h"
#include "TextConvert.h"

#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {

QString boxText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        return spin->text();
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

bool usrCheckEditDate(QWidget* box, QDate& date)
{
    // A date box holds a date already; its text is only its display.
    if (auto* dateBox = qobject_cast<QDateEdit*>(box); dateBox && dateBox->date().isValid()
                                                        && dateBox->date() != dateBox->minimumDate()) {
        date = dateBox->date();
        return true;
    }
    const QString text = boxText(box);
    const auto parsed = usrTextToDate(text);
    if (!parsed)
        return refuse(box, QStringLiteral("\"%1\" is not a valid date.").arg(text));
    date = *parsed;
    return true;
}
