/*
 * Holds the viewer's state and the rules for changing it. Each setter clamps its value and signals
 * only when the value really changes. open replaces the report, then announces the page range,
 * page 1 and the copy count, and only after them documentChanged.
 */
#include "ViewerSession.h"

#include "Messenger.h"
#include "PellError.h"
#include "Texts.h"

#include <QStringList>

#include <cmath>

namespace hobb {

ViewerSession::ViewerSession(QObject* parent) : QObject(parent) {}

std::optional<QString> ViewerSession::fileToOpenAtStart(const QStringList& arguments)
{
    // Entry 0 is the program itself, so two entries mean exactly one file.
    if (arguments.size() == 2)
        return arguments.at(1);
    return std::nullopt;
}

bool ViewerSession::open(const QString& path)
{
    m_fileName = path;
    try {
        // The file is read into a local first, so a failing read leaves the report on view
        // untouched, although m_fileName has already changed.
        QrpDocument document = readQrpFile(m_fileName);
        m_document = std::move(document);
    } catch (const PellError& error) {
        usrShowWarning(QStringLiteral("Cannot show the report \"%1\".%2%3")
                           .arg(m_fileName, pell::kLineBreak, error.message()));
        return false;
    }
    m_pageMinimum = m_document->pageCount() == 1 ? 0 : 1;
    m_pageMaximum = m_document->pageCount();
    Q_EMIT pageRangeChanged(m_pageMinimum, m_pageMaximum);
    m_page = 0;  // so that page 1 is announced even when it was on view before
    setPage(1);
    setCopies(kFewestCopies);
    Q_EMIT documentChanged();
    return true;
}

bool ViewerSession::openAsked(const FileAsker& askFile)
{
    if (const std::optional<QString> chosen = askFile())
        m_fileName = *chosen;
    return open(m_fileName);
}

void ViewerSession::setPage(int page)
{
    // With no report both bounds are 0. On page 1 of 1..5, back asks for 0, which clamps to 1 and
    // sends nothing.
    page = std::clamp(page, m_pageMinimum, std::max(m_pageMinimum, m_pageMaximum));
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged(m_page);
}

void ViewerSession::setScale(int percent)
{
    percent = std::clamp(percent, kSmallestScale, kLargestScale);
    if (percent == m_scale)
        return;
    m_scale = percent;
    Q_EMIT scaleChanged(m_scale);
}

void ViewerSession::setCopies(int copies)
{
    copies = std::clamp(copies, kFewestCopies, kMostCopies);
    if (copies == m_copies)
        return;
    m_copies = copies;
    Q_EMIT copiesChanged(m_copies);
}

int ViewerSession::fittedPercent(QSizeF pageAt100, QSizeF view, bool wholePage)
{
    if (pageAt100.width() <= 0 || pageAt100.height() <= 0)
        return kFirstScale;
    double ratio = view.width() / pageAt100.width();
    if (wholePage)
        ratio = std::min(ratio, view.height() / pageAt100.height());
    // A negative room gives 0 here, which setScale raises to 40. 760 pixels of room for a
    // 793.7-pixel page gives floor(95.75) = 95.
    return int(std::floor(std::max(ratio, 0.0) * 100.0));
}

}  // namespace hobb
