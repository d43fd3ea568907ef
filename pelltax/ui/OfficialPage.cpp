/*
 * Six line edits hold the club official's name, office held, three address lines and post code.
 * Each box index is cast to OfficialDetail and saved through aceOfficialSave when its editing
 * finishes; acmLoadOfficial fills the boxes from what is stored, and details and the two name
 * getters read the boxes as they stand.
 */
#include "OfficialPage.h"

#include "MemberTaxDetails.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

OfficialPage::OfficialPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OfficialPage"));
    // The names follow the OfficialDetail order that the loop index is cast to, so the two must
    // stay in step.
    static const char* names[] = {"edtOfficial", "edtOffice", "edtOfficialAddr1", "edtOfficialAddr2",
                                  "edtOfficialAddr3", "edtOfficialPostCode"};
    for (int i = 0; i < 6; ++i) {
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QString::fromLatin1(names[i]));
        const auto detail = static_cast<OfficialDetail>(i);
        QLineEdit* box = m_boxes[i];
        // The lambda holds the box and its detail by value, not the loop index, so each connection
        // saves its own box.
        connect(box, &QLineEdit::editingFinished, this, [box, detail] { aceOfficialSave(detail, box->text()); });
    }
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Enter details of the club official who is responsible for preparing and "
                                           "distributing the form. eg: the Chairman, Treasurer, Secretary."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* who = new QFormLayout;
    who->addRow(QStringLiteral("Officer"), m_boxes[0]);
    who->addRow(QStringLiteral("Office Held"), m_boxes[1]);
    layout->addLayout(who);
    auto* address = new QGroupBox(QStringLiteral("Address"), this);
    auto* addressLayout = new QFormLayout(address);
    // The three address lines have no caption; only the post code row is labelled.
    addressLayout->addRow(QString(), m_boxes[2]);
    addressLayout->addRow(QString(), m_boxes[3]);
    addressLayout->addRow(QString(), m_boxes[4]);
    addressLayout->addRow(QStringLiteral("Post Code"), m_boxes[5]);
    layout->addWidget(address);
    layout->addStretch();
}

void OfficialPage::acmLoadOfficial()
{
    const std::optional<OfficialDetails> details = ::acmLoadOfficial();
    // With nothing stored, the boxes keep what they already hold.
    if (!details)
        return;
    for (int i = 0; i < 6; ++i)
        m_boxes[i]->setText(details->texts[i]);
}

QString OfficialPage::officerName() const
{
    return m_boxes[0]->text();
}

QString OfficialPage::officeHeld() const
{
    return m_boxes[1]->text();
}

OfficialDetails OfficialPage::details() const
{
    OfficialDetails details;
    for (int i = 0; i < 6; ++i)
        details.texts[i] = m_boxes[i]->text();
    return details;
}
