/*
 * Wraps QDateEdit so that a date may be empty. The minimum date stands for "no date", and the
 * special value text shows it blank. value() and setValue() translate between that minimum and an
 * invalid QDate. The m_setting flag lets the dateChanged handler tell the program's own settings
 * from the treasurer's, so valueEdited fires only for typing, calendar picks and Delete.
 */
#include "DateBox.h"

#include "LocaleFormats.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {
// Stands for "no date": earlier than any date the club records.
const QDate kNoDate(1900, 1, 1);
}  // namespace

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    const QString separator(pell::dateSeparator());
    setDisplayFormat(QStringLiteral("dd") + separator + QStringLiteral("MM") + separator + QStringLiteral("yyyy"));
    setCalendarPopup(true);
    setMinimumDate(kNoDate);
    setSpecialValueText(QStringLiteral(" "));
    setToolTip(tr("Press Delete to clear the date"));
    setValue(QDate());
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_setting)
            Q_EMIT valueEdited(value());
    });
}

QDate DateBox::value() const
{
    const QDate shown = date();
    return shown == kNoDate ? QDate() : shown;
}

void DateBox::setValue(const QDate& date)
{
    // Set before setDate, because the dateChanged handler runs inside that call and must see the
    // flag.
    m_setting = true;
    setDate(date.isValid() ? date : kNoDate);
    m_setting = false;
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        setDate(kNoDate);  // emits valueEdited when there was a date
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent* event)
{
    QDateEdit::mousePressEvent(event);
    // An empty box would open its calendar in January 1900.
    if (!value().isValid() && !isReadOnly()) {
        // Runs after the base handler has opened the pop-up; blocking the calendar's signals keeps
        // the page move from counting as a choice.
        if (QCalendarWidget* calendar = calendarWidget(); calendar && calendar->isVisible()) {
            const QSignalBlocker quiet(calendar);
            const QDate today = QDate::currentDate();
            calendar->setCurrentPage(today.year(), today.month());
        }
    }
}
