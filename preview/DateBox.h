#pragma once
// The date box of every window of both programs: a line the treasurer types
// a date into, with a calendar to pick one from.
//
// Dates are typed day first, as the club's dates are shown: "dd/mm/yyyy" with
// the system's separator, and also "d/m/yy" and "d/m/yyyy" with "/", "." or
// "-". The text is plain text while it is typed, so nothing is rearranged
// under the treasurer's fingers. It is taken when he leaves the box or
// presses Enter: a date is then shown in full ("1/10/26" becomes
// "01/10/2026", so the century chosen is seen); a text that is no date is
// never replaced by some other date, but shown in the warning
// "\"...\" is not a valid date." while the focus stays in the box.
//
// A box may be left empty where the date is optional (a member's date left,
// a ledger's period, a competition's closing date); a box for a date the
// club needs complains about an empty text as about any other.

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;

class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    DateBox(const QDate& date, QWidget* parent);

    void setEmptyAllowed(bool allowed) { m_emptyAllowed = allowed; }
    bool emptyAllowed() const { return m_emptyAllowed; }

    // The date in the box: what has been typed so far when it is a date,
    // else invalid (also while the box is empty).
    QDate value() const;
    // Shows the date (an invalid one empties the box); emits nothing.
    void setValue(const QDate& date);

    // The date, as a date edit names it.
    QDate date() const { return value(); }
    // Puts the date in as if the treasurer had chosen it: emits valueEdited
    // and dateChanged when it differs from the date taken before.
    void setDate(const QDate& date);

    // Takes the text typed: true when it is a date (or empty where that is
    // allowed), announcing a changed date; otherwise warns, keeps the focus
    // in the box with the text selected, and returns false.
    bool takeText();

    // The calendar pop-up (Alt+Down, F4 or the arrow at the box's end).
    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The treasurer typed, chose or cleared a date; given once it is taken.
    void valueEdited(const QDate& date);
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void announce(const QDate& date);

    QDate m_taken;  // the date last shown or taken, to tell a change
    bool m_emptyAllowed = true;
    bool m_warning = false;      // a warning about the text is up
    bool m_justWarned = false;   // warned in this turn of the event loop
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};
