#pragma once
// The frame every report of the club prints around its lists: at the top the
// date of printing on the left, the title in the middle and "Page n of m" on
// the right, a subtitle centred under the title where the report has one
// (the period a report covers, say), and the treasurer's note under them;
// at the foot, under a rule, the club's name on the left and the program's
// signature on the right.
//
// Nothing in the frame is cut: a title too wide for its place is set smaller,
// a subtitle too wide for the title's place is set smaller and then wraps, a
// note wraps across the page and the header grows with them, and a club name
// or signature too long for half the page is set smaller and then wraps.

#include "BandLayout.h"

#include <QStringList>

#include <optional>

namespace pell::report {

struct FrameTexts {
    QString title;
    QString printed;    // the date of printing, already formatted
    QString clubName;   // foot, left
    QString signature;  // foot, right
    QStringList note;   // under the title, across the page; may be empty
};

// The frame's fonts and measures, in millimetres.
struct FrameStyle {
    FontStyle margin{QStringLiteral("Arial"), 8};  // date, page count, club name, signature
    FontStyle title{QStringLiteral("Arial"), 14, true};
    FontStyle note{QStringLiteral("Arial"), 10, false, true};
    FontStyle subtitle{QStringLiteral("Arial"), 10};
    Qt::Alignment vertical = Qt::AlignTop;  // of the top line's texts
    double topLineMm = 8;                   // the strip of date, title and page count
    double noteLineMm = 4.5;
    double gapBelowHeaderMm = 5;
    double footerMm = 8;
    double footerRuleMm = 1.5;  // from the footer's top
    double footerRuleWidthMm = 0.2;
    double footerTextTopMm = 2.5;
    double footerTextMm = 5;
};

// Sets the report's page header and footer. Raises PellError when the title
// cannot be set small enough to fit.
void applyPageFrame(BandReport& report, const FrameTexts& texts, const FrameStyle& style = {});
// The same with a line centred under the title (the period the report
// covers, say); an empty subtitle leaves the line out.
void applyPageFrame(BandReport& report, const FrameTexts& texts, const QString& subtitle,
                    const FrameStyle& style = {});

}  // namespace pell::report
