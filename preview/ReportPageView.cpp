/*
 * Shows one report page inside a scroll area, drawn by a PageCanvas child widget sized to the page
 * at the current zoom plus a desk margin and shadow. relayout is the one place that turns the zoom
 * mode into a scale and resizes the canvas. Every change of document, page, mode or percentage
 * goes through it, as does every resize in a fitting mode. The canvas asks the view for the
 * document, page and pixels per millimetre when it paints, and hands the drawing itself to
 * paintPage.
 */
#include "ReportPageView.h"

#include "PageRenderer.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

namespace pell::report {

namespace {
constexpr double kScreenDpi = 96.0;
constexpr int kDeskMargin = 12;  // grey around the page, pixels
constexpr int kShadow = 3;       // the page's shadow, right and below
}  // namespace

// The page itself, with its shadow, on the scroll area's desk.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(ReportPageView* view) : QWidget(view), m_view(view) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ReportDocument* doc = m_view->document();
        // A page index past the end draws nothing on the canvas, leaving only the grey desk.
        if (!doc || m_view->currentPage() >= doc->pageCount())
            return;
        const ReportPage& page = doc->pages[size_t(m_view->currentPage())];
        const double scale = m_view->pixelsPerMm();
        // The sheet starts kDeskMargin pixels in. At 100 per cent a 210 mm wide page is about 794
        // pixels across (210 × 96 / 25.4).
        const QRectF sheet(kDeskMargin, kDeskMargin, page.widthMm() * scale, page.heightMm() * scale);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The shadow is the same sheet shifted kShadow pixels right and down, filled first so the
        // white page covers all of it but the lower and right edges.
        painter.fillRect(sheet.translated(kShadow, kShadow), QColor(60, 60, 60));
        painter.fillRect(sheet, Qt::white);
        paintPage(painter, page, sheet);
    }

private:
    ReportPageView* m_view;
};

ReportPageView::ReportPageView(QWidget* parent) : QScrollArea(parent), m_canvas(new PageCanvas(this))
{
    setObjectName(QStringLiteral("PageView"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    // Not resizable: the canvas keeps the size relayout gives it, and scroll bars appear when that
    // is larger than the viewport.
    setWidgetResizable(false);
    setWidget(m_canvas);
    setFocusPolicy(Qt::StrongFocus);
}

void ReportPageView::setDocument(const ReportDocument* document)
{
    m_document = document;
    // A new document always starts at its first page; pageChanged then gives 1, or 0 when there
    // are no pages.
    m_page = 0;
    relayout();
    Q_EMIT pageChanged(pageCount() > 0 ? 1 : 0);
}

int ReportPageView::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

void ReportPageView::setCurrentPage(int index)
{
    // With no pages the range is 0..0; index 7 on a 5-page report gives 4.
    const int page = std::clamp(index, 0, std::max(pageCount() - 1, 0));
    if (page != m_page) {
        m_page = page;
        relayout();
        // A newly chosen page is shown from its top.
        verticalScrollBar()->setValue(0);
    }
    // Emitted even when the page did not change, so a caller asking for an out-of-range page
    // learns the number actually shown.
    Q_EMIT pageChanged(pageCount() > 0 ? m_page + 1 : 0);
}

void ReportPageView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    relayout();
    // In a fitting mode relayout has just recomputed m_zoom, so the fitted percentage is what is
    // emitted.
    Q_EMIT zoomChanged(zoomPercent());
}

void ReportPageView::setZoomPercent(int percent)
{
    m_mode = Percentage;
    // For example, 1500 becomes 999, a zoom of 9.99.
    m_zoom = std::clamp(percent, kSmallestPercent, kLargestPercent) / 100.0;
    relayout();
    Q_EMIT zoomChanged(zoomPercent());
}

int ReportPageView::zoomPercent() const
{
    // Rounded to a whole per cent; a fitted zoom of 0.8346 reads as 83.
    return int(std::lround(m_zoom * 100));
}

double ReportPageView::pixelsPerMm() const
{
    // At zoom 1.0 this is 96 / 25.4, about 3.78 pixels per millimetre.
    return m_zoom * kScreenDpi / 25.4;
}

void ReportPageView::scrollByViews(int across, int down)
{
    // QScrollBar keeps its value within its range, so scrolling past either end stops there.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + across * viewport()->width());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + down * viewport()->height());
}

double ReportPageView::fittedZoom() const
{
    if (pageCount() == 0)
        return 1.0;
    // Fits the current page, so pages of different sizes get different fitted zooms.
    const ReportPage& page = m_document->pages[size_t(m_page)];
    const double mmToPx = kScreenDpi / 25.4;
    // The room the page may fill, one pixel kept back so that rounding the
    // page up to whole pixels never calls for a scroll bar.
    const QSize room = maximumViewportSize() - QSize(1, 1);
    if (m_mode == WholePage) {
        const double across = (room.width() - 2 * kDeskMargin - kShadow) / (page.widthMm() * mmToPx);
        const double down = (room.height() - 2 * kDeskMargin - kShadow) / (page.heightMm() * mmToPx);
        // The floor of 0.05 keeps a tiny viewport from giving a zero or negative zoom.
        return std::max(0.05, std::min(across, down));
    }
    // Page width: the page is taller than the view, so leave room for the scroll bar.
    const int width = room.width() - 2 * kDeskMargin - kShadow - verticalScrollBar()->sizeHint().width();
    return std::max(0.05, width / (page.widthMm() * mmToPx));
}

void ReportPageView::relayout()
{
    // Percentage mode leaves m_zoom as setZoomPercent left it.
    if (m_mode == WholePage || m_mode == PageWidth)
        m_zoom = fittedZoom();
    else if (m_mode == Actual)
        m_zoom = 1.0;
    // With no pages the canvas is just the two margins.
    QSize size(2 * kDeskMargin, 2 * kDeskMargin);
    if (pageCount() > 0) {
        const ReportPage& page = m_document->pages[size_t(m_page)];
        // Rounded up so that the page's last column and row of pixels lie inside the canvas.
        size += QSize(int(std::ceil(page.widthMm() * pixelsPerMm())) + kShadow,
                      int(std::ceil(page.heightMm() * pixelsPerMm())) + kShadow);
    }
    m_canvas->resize(size);
    m_canvas->update();
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Only the fitting modes depend on the viewport size, and zoomChanged is sent only when the
    // rounded percentage moves.
    if (m_mode == WholePage || m_mode == PageWidth) {
        const int before = zoomPercent();
        relayout();
        if (zoomPercent() != before)
            Q_EMIT zoomChanged(zoomPercent());
    }
}

}  // namespace pell::report
