#pragma once
// The Print Forms page: the form date, the members of the print members view
// ("All Members" or "Selected Member"), the form side or summary to produce,
// and "Preview" / "Print    ". The work is PrintForms' (pelltax_logic); the
// page gathers the choices, shows summaries through the report preview, and
// writes a member's taper write-up on a double click.

#include "PrintForms.h"

#include <QWidget>

#include <functional>
#include <memory>

class OfficialPage;
class QCheckBox;
class DateBox;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class TaxMainSession;

class PrintFormsPage : public QWidget {
    Q_OBJECT
public:
    PrintFormsPage(TaxMainSession& session, const OfficialPage& official, const QString& programFolder,
                   QWidget* parent = nullptr);
    ~PrintFormsPage() override;

    // Reads the print members view again, keeping the member that was current.
    void refreshMembers();

    PrintForms& printForms() { return *m_printForms; }
    QTableView* grid() const { return m_grid; }
    DateBox* formDateBox() const { return m_formDate; }

    // Hands a written file to the desktop; tests record it instead.
    std::function<void(const QString& path)> openWithShell;

    // The buttons, as clicked.
    void btnPreviewClick();
    void btnPrintClick();
    // Double click on a member: his taper write-up, when the option is on
    // and the report year still had taper relief.
    void gridMembersDblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void printForms(bool preview);
    void showSummary(const TaxSummaryData& data, bool preview);
    std::optional<qint64> currentMemberId() const;

    TaxMainSession& m_session;
    const OfficialPage& m_official;
    std::unique_ptr<PrintForms> m_printForms;
    DateBox* m_formDate = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_members = nullptr;
    QRadioButton* m_allMembers = nullptr;
    QRadioButton* m_selectedMember = nullptr;
    QRadioButton* m_pageOne = nullptr;
    QRadioButton* m_pageTwo = nullptr;
    QRadioButton* m_summary = nullptr;
    QRadioButton* m_summarySlips = nullptr;
    QCheckBox* m_cgtTotals = nullptr;
};
