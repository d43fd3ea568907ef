#include "DateBox.h"

#include "LocaleFormats.h"
#include "Messenger.h"
#include "TextConvert.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString shownDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    const QString separator(pell::dateSeparator());
    return date.toString(QStringLiteral("dd") + separator + QStringLiteral("MM") + separator + QStringLiteral("yyyy"));
}

}  // namespace

DateBox::DateBox(QWidget* parent) : QLineEdit(parent)
{
    // Ten characters at most are a date; a few more leave room for blanks
    // and a mistyped digit that the warning can then show as typed.
    setMaxLength(16);
    QAction* pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    pick->setToolTip(tr("Choose the date from a calendar"));
    connect(pick, &QAction::triggered, this, &DateBox::showCalendar);

    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    layout->addWidget(m_calendar);
    const auto choose = [this](const QDate& date) {
        m_popup->hide();
        setDate(date);
        setFocus(Qt::PopupFocusReason);
    };
    connect(m_calendar, &QCalendarWidget::activated, this, choose);
    connect(m_calendar, &QCalendarWidget::clicked, this, choose);
}

DateBox::DateBox(const QDate& date, QWidget* parent) : DateBox(parent)
{
    setValue(date);
}

QSize DateBox::sizeHint() const
{
    // A whole date and the calendar's arrow, whatever the style's default.
    QSize hint = QLineEdit::sizeHint();
    const int wide = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 2 * hint.height();
    hint.setWidth(std::max(hint.width() / 2, wide));
    return hint;
}

QDate DateBox::value() const
{
    const auto parsed = usrTextToDate(text());
    return parsed ? *parsed : QDate();
}

void DateBox::setValue(const QDate& date)
{
    m_taken = date.isValid() ? date : QDate();
    setText(shownDate(m_taken));
}

void DateBox::setDate(const QDate& date)
{
    setText(shownDate(date));
    announce(date.isValid() ? date : QDate());
}

void DateBox::announce(const QDate& date)
{
    if (date == m_taken)
        return;
    m_taken = date;
    Q_EMIT valueEdited(date);
    Q_EMIT dateChanged(date);
}

bool DateBox::takeText()
{
    const QString typed = text();
    if (typed.trimmed().isEmpty() && m_emptyAllowed) {
        if (!typed.isEmpty())
            clear();
        announce(QDate());
        return true;
    }
    const auto parsed = usrTextToDate(typed);
    if (parsed) {
        setText(shownDate(*parsed));
        announce(*parsed);
        return true;
    }
    // Leaving the box for a button warns once; the button's own check of the
    // same text in the same click is not a second warning.
    if (m_warning || m_justWarned) {
        setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_warning = true;
    usrShowDateInvalid(typed);
    m_warning = false;
    m_justWarned = true;
    QTimer::singleShot(0, this, [this] { m_justWarned = false; });
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

void DateBox::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    const QDate shown = value();
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + m_popup->height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if ((altDown || event->key() == Qt::Key_F4) && !isReadOnly()) {
        showCalendar();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isReadOnly() && !takeText()) {
        // The dialog's default button must not act on a text that is no date.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The calendar, a menu or another program taking the focus for a while
    // is not the treasurer leaving the box; nor is a window going away.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || isReadOnly() || !isVisible())
        return;
    takeText();
}
