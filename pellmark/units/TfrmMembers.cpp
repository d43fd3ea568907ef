/*
 * Builds the Members window: a tab widget with a single-member page (name list beside the detail
 * and figure boxes) and a member-list page (holdings grid), above a bar with the current/all
 * choice and the window's buttons. All member data lives in a MembersRegister. Typed values go
 * into the register's edit buffer through the handlers set up in connectEditors. The register's
 * changed signal, and a change of page, run showState, which copies the shown member into the
 * boxes, sets what may be edited and reselects the current row in both grids. While showState
 * runs, m_showing is raised so that the widgets' own signals and the grids' selection changes do
 * not feed back into the register.
 */
#include "TfrmMembers.h"

#include "ActionCodes.h"
#include "DateBox.h"
#include "ErrorLog.h"
#include "FigureEdit.h"
#include "GridKit.h"
#include "MemberReports.h"
#include "MembersLogic.h"
#include "MembersModel.h"
#include "MembersRegister.h"
#include "Messenger.h"
#include "PellError.h"
#include "ProgramReports.h"
#include "TfrmNewMember.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Width of a box or column that holds n characters of the window's font
// (names and figures run wider than the font's average character).
int charsWide(const QWidget* widget, int n)
{
    // Takes the wider of the average character and an 'n', so a box is never narrower than n of
    // either; for example, average 6 and 'n' 7 pixels with n = 15 gives 7 * 15 + 12 = 117 pixels,
    // the 12 leaving room for the frame.
    const QFontMetrics metrics = widget->fontMetrics();
    return std::max(metrics.averageCharWidth(), metrics.horizontalAdvance(QLatin1Char('n'))) * n + 12;
}

// Replaces the text only when it differs, so redrawing the same member does not move the cursor
// back to the end of the box.
void setTextIfChanged(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// For the multi-line boxes an unneeded setPlainText would also clear the undo history and fire
// textChanged, which the memo handlers in connectEditors listen to.
void setTextIfChanged(QPlainTextEdit* edit, const QString& text)
{
    if (edit->toPlainText() != text)
        edit->setPlainText(text);
}

QPushButton* makeButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // With autoDefault off, a button that takes focus does not become a default button that Enter
    // would press.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TfrmMembers::TfrmMembers(ClubDatabase& database, QWidget* parent)
    : ChildWindow(WindowTag::Members, parent), m_database(database)
{
    setRefreshOnActivation(true);
    setObjectName(QStringLiteral("TfrmMembers"));
    setWindowTitle(QStringLiteral("Members"));
    // The register must exist before the pages are built, because each page's MembersModel is
    // handed *m_register.
    m_register = new MembersRegister(database, this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setTabPosition(QTabWidget::South);
    m_pages->addTab(buildSingleMemberPage(), QStringLiteral("&1. Single Member"));
    m_pages->addTab(buildMemberListPage(), QStringLiteral("&2. Member List"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildBottomBar());

    // Runs after both pages and the bottom bar exist, since the handlers are attached to their
    // widgets.
    connectEditors();
    connect(m_register, &MembersRegister::changed, this, &TfrmMembers::showState);
    connect(m_pages, &QTabWidget::currentChanged, this, &TfrmMembers::showState);
    // Fills the boxes and button states once, before the register has sent any changed signal.
    showState();
    m_nameList->setFocus();
}

TfrmMembers::~TfrmMembers() = default;

QTableView* TfrmMembers::makeGrid(MembersModel* model, const QString& name)
{
    QTableView* view = usrMakeGrid(this, name, model);
    usrMakeSortable(view);
    // A new current row in either grid makes that member current in the register. The view row is
    // mapped to the register's row first, because the grids can be sorted.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, view](const QModelIndex& current) {
                // Skipped while showState is reselecting rows; otherwise its selectRow would call
                // setCurrentRow again from inside the redraw.
                if (!m_showing && current.isValid())
                    rowChosen(usrSourceRow(view, current));
            });
    return view;
}

QWidget* TfrmMembers::buildSingleMemberPage()
{
    auto* page = new QWidget(this);

    m_nameList = makeGrid(new MembersModel(*m_register, MembersModel::Layout::NameList, this),
                          QStringLiteral("nameList"));
    // Surnames 15 characters wide, first names 12, wider when a name needs
    // it; the list is as wide as its two columns.
    m_nameList->horizontalHeader()->setStretchLastSection(true);
    // The first two columns get minimum widths of 15 and 12 characters; the last column stretches
    // to fill the list.
    usrFitColumns(m_nameList, ColumnMinimums(0, {{0, charsWide(m_nameList, 15)}, {1, charsWide(m_nameList, 12)}}), true);

    // The limit on characters typed and the box width are set separately: the first name takes at
    // most 10 characters in a box 15 wide.
    auto line = [this](const QString& name, int maxLength, int width) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaxLength(maxLength);
        edit->setFixedWidth(charsWide(edit, width));
        return edit;
    };
    auto memo = [this](const QString& name, int lines) {
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(name);
        edit->setTabChangesFocus(true);
        // Sized to the given number of text lines plus 12 pixels for the frame.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 12);
        return edit;
    };
    auto figure = [this](const QString& name) {
        auto* edit = new FigureEdit(this);
        edit->setObjectName(name);
        edit->setFixedWidth(charsWide(edit, 11));
        return edit;
    };
    auto date = [this](const QString& name) {
        auto* box = new DateBox(this);
        box->setObjectName(name);
        box->setFixedWidth(charsWide(box, 13));
        return box;
    };

    m_surname = line(QStringLiteral("surname"), 15, 15);
    m_firstName = line(QStringLiteral("firstName"), 10, 15);
    m_address = memo(QStringLiteral("address"), 4);
    m_homePhone = line(QStringLiteral("homePhone"), 20, 17);
    m_workPhone = line(QStringLiteral("workPhone"), 20, 17);
    m_dateJoined = date(QStringLiteral("dateJoined"));
    m_dateLeft = date(QStringLiteral("dateLeft"));
    m_left = new QCheckBox(QStringLiteral("Left"), this);
    m_left->setObjectName(QStringLiteral("left"));
    m_notes = memo(QStringLiteral("notes"), 4);
    m_subDefault = figure(QStringLiteral("subDefault"));
    m_subsPaid = figure(QStringLiteral("subsPaid"));
    m_unitsHeld = figure(QStringLiteral("unitsHeld"));
    m_currentValue = figure(QStringLiteral("currentValue"));
    m_cashDue = figure(QStringLiteral("cashDue"));
    m_cashRepaid = figure(QStringLiteral("cashRepaid"));
    m_profit = figure(QStringLiteral("profit"));

    auto* details = new QFormLayout;
    details->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    details->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    details->addRow(QStringLiteral("Surname"), m_surname);
    details->addRow(QStringLiteral("First Name"), m_firstName);
    details->addRow(QStringLiteral("Address"), m_address);
    details->addRow(QStringLiteral("Home Tel."), m_homePhone);
    details->addRow(QStringLiteral("Work Tel."), m_workPhone);
    details->addRow(QStringLiteral("Date Joined"), m_dateJoined);
    auto* leaving = new QHBoxLayout;
    leaving->addWidget(m_dateLeft);
    leaving->addSpacing(12);
    leaving->addWidget(m_left);
    leaving->addStretch();
    details->addRow(QStringLiteral("Date Left"), leaving);
    details->addRow(QStringLiteral("Notes"), m_notes);

    auto* figures = new QFormLayout;
    figures->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    figures->addRow(QStringLiteral("Default Sub."), m_subDefault);
    figures->addRow(QStringLiteral("Total Subs Paid"), m_subsPaid);
    figures->addRow(QStringLiteral("No. Units Held"), m_unitsHeld);
    figures->addRow(QStringLiteral("Current Value"), m_currentValue);
    figures->addRow(QStringLiteral("Withdrawals Due"), m_cashDue);
    figures->addRow(QStringLiteral("Withdrawals Paid"), m_cashRepaid);
    figures->addRow(QStringLiteral("Profit/Loss"), m_profit);

    m_edit = makeButton(QStringLiteral("Edit"), QStringLiteral("edit"), this);
    m_save = makeButton(QStringLiteral("Save"), QStringLiteral("save"), this);
    m_cancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("cancel"), this);
    connect(m_edit, &QPushButton::clicked, this, [this] {
        m_register->edit();
        // The register may decline to start editing, so focus moves to Surname only when it
        // actually did.
        if (m_register->isEditing())
            m_surname->setFocus();
    });
    // Save and Cancel go straight to the register; the changed signal it sends brings the boxes
    // and buttons up to date.
    connect(m_save, &QPushButton::clicked, m_register, &MembersRegister::save);
    connect(m_cancel, &QPushButton::clicked, m_register, &MembersRegister::cancel);
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch();
    // Narrower than standard buttons, so the row stays within the figures.
    for (QPushButton* button : {m_edit, m_save, m_cancel})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("Cancel")) + 24);
    editButtons->addWidget(m_edit);
    editButtons->addWidget(m_save);
    editButtons->addWidget(m_cancel);

    auto* detailsColumn = new QVBoxLayout;
    detailsColumn->addLayout(details);
    detailsColumn->addStretch();

    auto* figuresColumn = new QVBoxLayout;
    figuresColumn->addLayout(figures);
    figuresColumn->addSpacing(16);
    figuresColumn->addLayout(editButtons);
    figuresColumn->addStretch();

    auto* fields = new QHBoxLayout;
    fields->addLayout(detailsColumn, 3);
    fields->addSpacing(16);
    fields->addLayout(figuresColumn, 2);

    auto* row = new QHBoxLayout(page);
    row->addWidget(m_nameList);
    row->addSpacing(8);
    row->addLayout(fields, 1);

    // Entering a detail box of an empty register leads to "New Member".
    for (QWidget* w : std::initializer_list<QWidget*>{m_surname, m_firstName, m_address, m_homePhone, m_workPhone,
                                                      m_dateJoined, m_dateLeft, m_left, m_notes, m_subDefault,
                                                      m_subsPaid, m_unitsHeld, m_currentValue, m_cashDue,
                                                      m_cashRepaid, m_profit})
        w->installEventFilter(this);
    return page;
}

QWidget* TfrmMembers::buildMemberListPage()
{
    m_grid = makeGrid(new MembersModel(*m_register, MembersModel::Layout::Holdings, this), QStringLiteral("memberGrid"));
    // Every column of the holdings grid is at least 12 characters wide, and the first column at
    // least 15.
    usrFitColumns(m_grid, ColumnMinimums(charsWide(m_grid, 12), {{0, charsWide(m_grid, 15)}}));
    return m_grid;
}

QWidget* TfrmMembers::buildBottomBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 0);

    m_choice = new FilterChoiceBar(QStringLiteral("Current "), QStringLiteral("All Members"), bar);
    m_choice->currentButton()->setObjectName(QStringLiteral("currentMembers"));
    m_choice->allButton()->setObjectName(QStringLiteral("allMembers"));
    // chosen carries true for "Current " and false for "All Members".
    connect(m_choice, &FilterChoiceBar::chosen, this, [this](bool currentOnly) {
        usrMemberFilter(currentOnly ? MemberFilter::Current : MemberFilter::All);
    });

    m_newMember = makeButton(QStringLiteral("New Member"), QStringLiteral("newMember"), bar);
    m_delete = makeButton(QStringLiteral("Delete Mem."), QStringLiteral("deleteMember"), bar);
    m_report = makeButton(QStringLiteral("Report"), QStringLiteral("report"), bar);
    m_close = makeButton(QStringLiteral("Close"), QStringLiteral("close"), bar);
    connect(m_newMember, &QPushButton::clicked, this, &TfrmMembers::usrMemberNew);
    connect(m_delete, &QPushButton::clicked, this, &TfrmMembers::usrMemberDelete);
    connect(m_report, &QPushButton::clicked, this, &TfrmMembers::usrPrintSelect);
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });

    row->addWidget(m_choice);
    row->addStretch();
    for (QPushButton* button : {m_newMember, m_delete, m_report, m_close})
        row->addWidget(button);
    return bar;
}

void TfrmMembers::connectEditors()
{
    // textEdited fires only for typing, not for showState's setText, so these handlers need no
    // m_showing check. Typing is dropped when the register has no edit buffer.
    auto text = [this](QLineEdit* edit, QString MemberRecord::*field) {
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& value) {
            if (MemberRecord* member = m_register->editBuffer())
                member->*field = value;
        });
    };
    auto memo = [this](QPlainTextEdit* edit, QString MemberRecord::*field) {
        // textChanged also fires when showState calls setPlainText, so the guard on m_showing
        // keeps a redraw from being written back into the buffer.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
            if (MemberRecord* member = m_register->editBuffer(); member && !m_showing)
                member->*field = edit->toPlainText();
        });
    };
    auto figure = [this](FigureEdit* edit, double MemberRecord::*field) {
        connect(edit, &FigureEdit::valueEdited, this, [this, field](double value) {
            if (MemberRecord* member = m_register->editBuffer())
                member->*field = value;
        });
    };
    text(m_surname, &MemberRecord::surname);
    text(m_firstName, &MemberRecord::firstName);
    text(m_homePhone, &MemberRecord::homePhone);
    text(m_workPhone, &MemberRecord::workPhone);
    memo(m_address, &MemberRecord::address);
    memo(m_notes, &MemberRecord::notes);
    figure(m_subDefault, &MemberRecord::subDefault);
    figure(m_subsPaid, &MemberRecord::subsToDate);
    figure(m_unitsHeld, &MemberRecord::unitsHeld);
    figure(m_cashDue, &MemberRecord::cashDue);
    figure(m_cashRepaid, &MemberRecord::cashRepaid);
    // Units bought in while editing take away the right to be marked as left.
    connect(m_unitsHeld, &FigureEdit::valueEdited, this, &TfrmMembers::showLeaveBoxes);
    connect(m_dateJoined, &DateBox::valueEdited, this, [this](const QDate& date) {
        if (MemberRecord* member = m_register->editBuffer())
            member->dateJoined = date;
    });
    // The date left goes through the register rather than straight into the buffer, and only when
    // the user set it, not during a redraw.
    connect(m_dateLeft, &DateBox::valueEdited, this, [this](const QDate& date) {
        if (!m_showing)
            m_register->setDateLeft(date);
    });
    // clicked fires only for the user's click, not for showState's setChecked, so no m_showing
    // check is needed.
    connect(m_left, &QCheckBox::clicked, this, [this](bool checked) { m_register->setLeft(checked); });
}

void TfrmMembers::showState()
{
    m_showing = true;
    const MemberRecord none;
    // With no member shown, a default MemberRecord fills the boxes.
    const MemberRecord& member = m_register->shown() ? *m_register->shown() : none;
    const bool editing = m_register->isEditing();

    setTextIfChanged(m_surname, member.surname);
    setTextIfChanged(m_firstName, member.firstName);
    setTextIfChanged(m_address, member.address);
    setTextIfChanged(m_homePhone, member.homePhone);
    setTextIfChanged(m_workPhone, member.workPhone);
    setTextIfChanged(m_notes, member.notes);
    m_dateJoined->setValue(member.dateJoined);
    m_dateLeft->setValue(member.dateLeft);
    m_left->setChecked(member.left);
    m_subDefault->setValue(member.subDefault);
    m_subsPaid->setValue(member.subsToDate);
    m_unitsHeld->setValue(member.unitsHeld);
    m_currentValue->setValue(member.unitsValue);
    m_cashDue->setValue(member.cashDue);
    m_cashRepaid->setValue(member.cashRepaid);
    m_profit->setValue(member.profit);

    for (QLineEdit* edit : {m_surname, m_firstName, m_homePhone, m_workPhone})
        edit->setReadOnly(!editing);
    for (QPlainTextEdit* edit : {m_address, m_notes})
        edit->setReadOnly(!editing);
    m_dateJoined->setReadOnly(!editing);
    m_dateLeft->setReadOnly(!editing);
    for (FigureEdit* edit : {m_subDefault, m_subsPaid, m_unitsHeld, m_cashDue, m_cashRepaid})
        edit->setEditable(editing);
    // Current value and profit are never editable.
    m_currentValue->setEditable(false);
    m_profit->setEditable(false);
    showLeaveBoxes();

    // New Member and Delete Mem. are enabled only on the single-member page.
    const bool singleMemberPage = m_pages->currentIndex() == 0;
    m_edit->setEnabled(!editing);
    m_save->setEnabled(editing);
    m_cancel->setEnabled(editing);
    m_newMember->setEnabled(singleMemberPage);
    m_delete->setEnabled(singleMemberPage);

    // While a new member is being inserted there is no current row, so both grids lose their
    // selection. Otherwise the register's row is mapped to its place in each sorted view before
    // being selected and scrolled into view.
    const int row = m_register->state() == MembersRegister::State::Insert ? -1 : m_register->currentRow();
    for (QTableView* view : {m_nameList, m_grid}) {
        if (row < 0) {
            view->selectionModel()->clear();
        } else {
            const QModelIndex shown = usrShownIndex(view, row);
            view->selectRow(shown.row());
            view->scrollTo(shown);
        }
    }
    // Keeps the choice bar in step when the filter was changed elsewhere.
    m_choice->setCurrentOnly(m_register->filter() == MemberFilter::Current);
    m_showing = false;
}

void TfrmMembers::showLeaveBoxes()
{
    const MemberRecord* member = m_register->shown();
    // With no member shown, the leave boxes stay enabled; otherwise usrMemberMayLeave decides.
    // This runs again whenever units held is edited.
    const bool mayLeave = !member || usrMemberMayLeave(*member);
    const bool editing = m_register->isEditing();
    m_left->setEnabled(mayLeave);
    m_dateLeft->setEnabled(mayLeave);
    // Outside editing the box shows the flag without taking clicks.
    m_left->setAttribute(Qt::WA_TransparentForMouseEvents, !editing);
    m_left->setFocusPolicy(editing ? Qt::StrongFocus : Qt::NoFocus);
}

void TfrmMembers::rowChosen(int row)
{
    m_register->setCurrentRow(row);
}

TfrmNewMember& TfrmMembers::newMemberDialog()
{
    // Created on first use and kept as a child of the window, so later New Member clicks reuse the
    // same dialog.
    if (!m_newMemberDialog)
        m_newMemberDialog = new TfrmNewMember(m_database, this);
    return *m_newMemberDialog;
}

void TfrmMembers::usrRefresh()
{
    m_register->usrRefresh();
}

void TfrmMembers::usrMemberNew()
{
    // The register calls back to ask the dialog for the new member's details. Surname takes focus
    // only when the register reports success.
    if (m_register->usrMemberNew([this] { return newMemberDialog().usrAsk(); }))
        m_surname->setFocus();
}

void TfrmMembers::usrMemberDelete()
{
    m_register->usrMemberDelete();
}

void TfrmMembers::usrMemberFilter(MemberFilter filter)
{
    m_register->usrMemberFilter(filter);
}

void TfrmMembers::usrPrintSelect()
{
    // The first page prints member details, the second holdings, both limited by the register's
    // current filter.
    const MemberReportKind kind =
        m_pages->currentIndex() == 0 ? MemberReportKind::Details : MemberReportKind::Holdings;
    pell::report::ReportDocument document;
    try {
        // The busy cursor belongs to the try block, so it is gone before either the warning or the
        // report is shown.
        BusyCursor busy;
        document = usrMemberReport(m_database, kind, m_register->filter());
    } catch (const PellError& e) {
        // The message is shown to the user and written to the log under the method's name; no
        // report is shown.
        const QString text = QStringLiteral("Error printing members report - ") + e.message();
        usrShowWarning(text);
        usrWriteToLog(QStringLiteral("TfrmMembers.usrPrintSelect ") + text);
        return;
    }
    usrShowProgramReport(std::move(document), this);
}

bool TfrmMembers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && m_register->rows().empty() && !m_register->isEditing())
        QTimer::singleShot(0, m_newMember, [button = m_newMember] { button->setFocus(); });
    // The event is still passed on, so the box receives its focus normally.
    return ChildWindow::eventFilter(watched, event);
}

void TfrmMembers::closeEvent(QCloseEvent* event)
{
    // The register does its closing work first; the close is always accepted.
    m_register->closing();
    event->accept();
}
