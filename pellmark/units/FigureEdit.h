#pragma once
// An edit box for a figure in pounds or units: shown "#,##0.00" (thousands
// grouped) and, while the treasurer types in it, "#0.00". Only the typing
// changes the value, so a figure stored with more decimals than it shows is
// not cut to two just because the box was entered.

#include <QLineEdit>

// What the box shows beside itself when it refuses a key: a figure has at
// most twelve digits before the point (so it stays within a million million)
// and two after it.
QString usrFigureLimitText();

class FigureEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FigureEdit(QWidget* parent = nullptr);

    double value() const { return m_value; }
    // Shows the value; emits nothing.
    void setValue(double value);
    // Read-only boxes always show the grouped form.
    void setEditable(bool editable);

Q_SIGNALS:
    // The treasurer typed a new value (an empty box counts as 0).
    void valueEdited(double value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue();
    void takeTyping(const QString& text);

    double m_value = 0;
};
