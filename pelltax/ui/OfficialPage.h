#pragma once
// The Official page: the club official who signs the members' forms, kept in
// the settings file and written as each box is left.

#include "MemberTaxDetails.h"

#include <QWidget>

class QLineEdit;

class OfficialPage : public QWidget {
    Q_OBJECT
public:
    explicit OfficialPage(QWidget* parent = nullptr);
    // Fills the six boxes from the settings file (start-up).
    void acmLoadOfficial();
    QString officerName() const;
    QString officeHeld() const;
    // The six boxes as they stand, for the forms printed now.
    OfficialDetails details() const;

private:
    QLineEdit* m_boxes[6] = {};
};
