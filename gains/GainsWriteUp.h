#pragma once
// The lines of a share's calculation write-up, as the replay goes: every
// transaction, indexation step and match with its figures, and after each
// transaction the pools in four columns under the heading. Built only when
// asked for (a null line list writes nothing), since the calculation itself
// needs none of it.

#include "ShareGains.h"
#include "WriteUpFigures.h"

struct GainsPool;
struct IndexFactor;
class GainsLedger;
enum class GainsEra;

// The rule that matched a block of a sale, named after its figures: the
// same day, the 30 days after the sale, or the holding the era takes
// earlier shares from.
enum class MatchedBy { SameDay, ThirtyDays, Holding1982, Section104, Post1998, Post2008Pool };

class GainsWriteUp {
public:
    explicit GainsWriteUp(std::vector<WriteUpLine>* lines);

    // The column heading; room is made for the lines of this many transactions.
    void heading(size_t transactions);
    void closing(const QString& shareName);

    void rebase(const QDate& day, double rebasePence);
    void indexation(const QDate& from, const QDate& to, const IndexFactor& factor);
    void indexedPoolLine(GainsEra era, double cost, double factor, qint64 number, double newCost);
    void boldLine(const QString& text);

    void split(const ShareTransaction& t);
    void purchase(const ShareTransaction& t);
    void rightsIssue(const ShareTransaction& t);
    void bonusIssue(const ShareTransaction& t);
    void sale(const ShareTransaction& t);
    void match(qint64 number, const QDate& bought, MatchedBy rule, double proceeds, double cost, double gain);

    void poolLine(GainsEra era, const GainsPool& pool, bool red);
    void poolLines(const GainsLedger& ledger, bool red);

private:
    QString& newLine();
    QString& datedLine(const QDate& date, QStringView text);
    void addBuilt(bool bold = false, bool red = false);  // the line newLine began
    void add(QString text, bool bold = false, bool red = false);

    std::vector<WriteUpLine>* m_lines;
    ShortDateWriter m_dates;
    QString m_line;  // the line being built
};

// The month abbreviations the write-up has always used ("Jly" for July).
QString usrWriteUpMonth(int month);
