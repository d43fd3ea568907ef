#pragma once
// A date box that may be empty (a member's date left), with the calendar
// pop-up and the day-first numeric display the club's dates always have.
//
// The empty date is the box's minimum, shown blank. Delete empties the box;
// opening the calendar on an empty box starts at today's month.

#include <QDateEdit>

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date shown; invalid when the box is empty.
    QDate value() const;
    // Shows the date (an invalid one empties the box); emits nothing.
    void setValue(const QDate& date);

Q_SIGNALS:
    // The treasurer chose, typed or cleared a date.
    void valueEdited(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_setting = false;
};
