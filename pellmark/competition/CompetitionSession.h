#pragma once
// What the competition window works on, apart from its widgets: the page on
// view, the report month, the shares with their month prices in the chosen
// order, the competitors' entries in name order, and the window's commands
// with their questions.
//
// The rows are read into memory; the tables are opened only for each read and
// each change, so nothing holds a read on a file while the treasurer looks at
// the screen. Every change is written at once and the rows read again. The
// dialogs the commands need are handed in as askers, so every rule of the
// window runs without a widget.

#include "competition/CompetitionEntries.h"

#include <QObject>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class ClubDatabase;

enum class CompPage { Prices, Shares, Entries };
// The prices page's orders: share number, share name, current value (the
// best first).
enum class CompShareOrder { Number, Name, Value };

struct CompShareRow {
    int id = 0;
    QString name;
    double startPricePence = 0;
    std::optional<double> currentValue;                 // pounds, for the report month
    std::array<std::optional<double>, 12> pricesPence;  // by month, January first
    bool scripApplied = false;
};

struct CompEntryRow {
    qint64 id = 0;
    QString competitorName;
    CompEntryShares shares{};  // 0: empty slot
};

class CompetitionSession : public QObject {
    Q_OBJECT
public:
    // A share's name and starting price (pence), shown filled in when
    // editing: true with the figures typed, false when cancelled.
    using ShareAsker = std::function<bool(bool editing, QString& name, double& startPricePence)>;
    // New shares for old in a scrip issue of the named share.
    using ScripAsker = std::function<bool(const QString& shareName, int& newShares, int& oldShares)>;
    // A competitor chosen from the club's members.
    using CompetitorAsker = std::function<bool(QString& competitorName)>;
    // Produces the results report for the report month.
    using ResultsReporter = std::function<void()>;

    explicit CompetitionSession(ClubDatabase& database, QObject* parent = nullptr);

    void setShareAsker(ShareAsker asker) { m_shareAsker = std::move(asker); }
    void setScripAsker(ScripAsker asker) { m_scripAsker = std::move(asker); }
    void setCompetitorAsker(CompetitorAsker asker) { m_competitorAsker = std::move(asker); }
    void setResultsReporter(ResultsReporter reporter) { m_resultsReporter = std::move(reporter); }

    // Turns to a page. The prices page chooses the report month the first
    // time (the month after the last price), turns to share number order and
    // values everything for the month.
    void showPage(CompPage page);
    CompPage page() const { return m_page; }
    // The window's caption for the page.
    static QString caption(CompPage page);

    int reportMonth() const;
    // Another report month: everything is valued again for it.
    void chooseMonth(int month);
    CompShareOrder order() const { return m_order; }
    void setOrder(CompShareOrder order);

    const std::vector<CompShareRow>& shares() const { return m_shares; }
    const std::vector<CompEntryRow>& entries() const { return m_entries; }

    // A price typed into the report month's column (empty clears it); the
    // share is valued at once. Other months' prices are not typed here.
    bool setPriceText(int row, int month, const QString& text);
    // A share number typed into an entry's slot 0..4; a number the entry
    // check refuses leaves the slot empty.
    bool setEntryShareText(int row, int slot, const QString& text);

    void addShare();
    void editShare(int row);
    void deleteShare(int row);
    void scrip(int row);
    void printResults();
    // Returns the row of the new entry, or -1.
    int addEntry();
    void deleteEntry(int row);

    // Reads the rows again. Ignored while a command waits for the treasurer.
    void usrRefresh();

Q_SIGNALS:
    void rowsReset();
    // One row read again after a price or share number typed into it; the
    // rows keep their places until the next full read.
    void shareRowChanged(int row);
    void entryRowChanged(int row);
    void changed();

private:
    void run(const std::function<void()>& command);
    void revalue();
    void loadRows();
    void reloadShareRow(int row);
    void reloadEntryRow(int row);
    const CompShareRow* shareAt(int row) const;

    ClubDatabase& m_database;
    ShareAsker m_shareAsker;
    ScripAsker m_scripAsker;
    CompetitorAsker m_competitorAsker;
    ResultsReporter m_resultsReporter;

    CompPage m_page = CompPage::Prices;
    CompShareOrder m_order = CompShareOrder::Number;
    std::vector<CompShareRow> m_shares;
    std::vector<CompEntryRow> m_entries;
    bool m_busy = false;
};
