#include "FigureEdit.h"

#include "Format.h"
#include "TextConvert.h"

#include <QRegularExpressionValidator>
#include <QToolTip>

namespace {
const QString kShownPicture = QStringLiteral("#,##0.00");
const QString kEditPicture = QStringLiteral("#0.00");
}  // namespace

QString usrFigureLimitText()
{
    return QStringLiteral("A figure has at most 12 digits before the point and 2 after it.");
}

FigureEdit::FigureEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Plain figures with "." for the point, whatever the locale: the club's
    // figures are always written that way.
    // Up to twelve whole digits: every figure stays below a million million
    // pounds, so that no sum of them loses pence.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,12}(\\.\\d{0,2})?")), this));
    connect(this, &QLineEdit::textEdited, this, &FigureEdit::takeTyping);
    // A key the box refuses is said why beside the box, without a message
    // box to close after each stray key.
    connect(this, &QLineEdit::inputRejected, this,
            [this] { QToolTip::showText(mapToGlobal(QPoint(0, height())), usrFigureLimitText(), this); });
    showValue();
}

void FigureEdit::setValue(double value)
{
    m_value = value;
    showValue();
}

void FigureEdit::setEditable(bool editable)
{
    setReadOnly(!editable);
    showValue();
}

void FigureEdit::showValue()
{
    const bool typing = hasFocus() && !isReadOnly();
    setText(pell::usrFormatFloat(typing ? kEditPicture : kShownPicture, m_value));
}

void FigureEdit::takeTyping(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("-")) {
        m_value = 0;
    } else if (const std::optional<double> value = usrTextToFloat(trimmed)) {
        m_value = *value;
    } else {
        return;
    }
    Q_EMIT valueEdited(m_value);
}

void FigureEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (!isReadOnly()) {
        showValue();
        selectAll();
    }
}

void FigureEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showValue();
}
