/*
 * Shows one report page inside a scroll area whose only child is a canvas that the view sizes and
 * that paints through the view. setDocument takes each page's size in millimetres from its header.
 * Every change of document, page or zoom ends in relayout, which resizes the canvas to the zoomed
 * page plus desk margin and shadow, and the scroll area offers scroll bars once the canvas
 * outgrows it. On painting, the canvas draws the shadow and the white sheet, then hands the sheet
 * rectangle to paintPage, which plays the page into it.
 */
#include "QrpPageView.h"

#include "EmfHeader.h"
#include "EmfPlayer.h"
#include "PellError.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace hobb {

namespace {
constexpr double kScreenDpi = 96.0;
constexpr int kDeskMargin = 12;  // grey around the page, pixels
constexpr int kShadow = 3;       // the page's shadow, right and below
}  // namespace

class QrpPageCanvas : public QWidget {
public:
    explicit QrpPageCanvas(QrpPageView* view) : QWidget(view), m_view(view) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QSizeF size = m_view->pageSizeAt100() * (m_view->zoomPercent() / 100.0);
        if (size.isEmpty())
            return;
        const QRectF sheet(QPointF(kDeskMargin, kDeskMargin), size);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(sheet.translated(kShadow, kShadow), QColor(60, 60, 60));
        painter.fillRect(sheet, Qt::white);
        m_view->paintPage(painter, sheet);
    }

private:
    QrpPageView* m_view;
};

QrpPageView::QrpPageView(QWidget* parent) : QScrollArea(parent), m_canvas(new QrpPageCanvas(this))
{
    setObjectName(QStringLiteral("QRPreview"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    // Not resizable, so the canvas keeps the size relayout gives it, and that size decides the
    // scroll bars.
    setWidgetResizable(false);
    setWidget(m_canvas);
}

void QrpPageView::setDocument(const QrpDocument* document)
{
    m_document = document;
    m_pageSizesMm.clear();
    // Cleared with each document, so the first paint of each page logs again.
    m_pagesLogged.clear();
    if (document)
        for (const QByteArray& page : document->pages) {
            // The reader has checked every header already.
            const EmfHeader header = readEmfHeader(page);
            m_pageSizesMm.emplace_back(header.widthMm(), header.heightMm());
        }
    m_page = 0;
    relayout();
}

void QrpPageView::setPageIndex(int index)
{
    // With no pages the upper bound stays 0, so the index becomes 0, and paintPage then finds no
    // page to draw.
    m_page = std::clamp(index, 0, std::max(0, int(m_pageSizesMm.size()) - 1));
    relayout();
}

void QrpPageView::setZoomPercent(int percent)
{
    m_percent = percent;
    relayout();
}

QSizeF QrpPageView::pageSizeAt100() const
{
    if (m_pageSizesMm.empty())
        return {};
    // Millimetres to pixels at 96 dpi: 210 mm gives 210 × 96 / 25.4 ≈ 793.7 pixels.
    return m_pageSizesMm[std::size_t(m_page)] * (kScreenDpi / 25.4);
}

QSizeF QrpPageView::roomForPage(bool wholePage) const
{
    // One pixel kept back, so that rounding the page up to whole pixels never calls for a scroll bar.
    const QSize room = maximumViewportSize() - QSize(1, 1);
    const double across = room.width() - 2 * kDeskMargin - kShadow
        - (wholePage ? 0 : verticalScrollBar()->sizeHint().width());
    return QSizeF(across, room.height() - 2 * kDeskMargin - kShadow);
}

void QrpPageView::paintPage(QPainter& painter, const QRectF& sheet)
{
    if (!m_document || m_page >= m_document->pageCount())
        return;
    const EmfPlayStats stats = playEmf(m_document->pages[std::size_t(m_page)], painter, sheet);
    // insert reports whether the page was new, so a page repainted on scrolling or zooming logs
    // only once.
    if (m_pagesLogged.insert(m_page).second) {
        const QString line = skippedRecordsLogLine(m_page + 1, stats);
        if (!line.isEmpty())
            qCInfo(lcHobbEmf).noquote() << line;
    }
}

void QrpPageView::relayout()
{
    const QSizeF page = pageSizeAt100() * (m_percent / 100.0);
    QSize size(2 * kDeskMargin, 2 * kDeskMargin);
    if (!page.isEmpty())
        size += QSize(int(std::ceil(page.width())) + kShadow, int(std::ceil(page.height())) + kShadow);
    m_canvas->resize(size);
    m_canvas->update();
}

}  // namespace hobb
