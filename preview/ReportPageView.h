#pragma once
// The page viewer of the preview window: one page of the report at a time,
// on a grey desk, at a zoom of the whole page, the page width, 100 per cent
// (the page at 96 dots per inch, as the club's reports have always been
// measured on screen) or a typed percentage.

#include "ReportModel.h"

#include <QScrollArea>

namespace pell::report {

class PageCanvas;

class ReportPageView : public QScrollArea {
    Q_OBJECT
public:
    // The codes remembered in the preview settings.
    enum ZoomMode { WholePage = 0, PageWidth = 1, Actual = 2, Percentage = 3 };

    static constexpr int kSmallestPercent = 10;
    static constexpr int kLargestPercent = 999;  // the percentage box takes three digits

    explicit ReportPageView(QWidget* parent = nullptr);

    // The document stays the caller's; it must outlive the view or be replaced.
    void setDocument(const ReportDocument* document);
    const ReportDocument* document() const { return m_document; }

    int pageCount() const;
    int currentPage() const { return m_page; }  // from 0
    void setCurrentPage(int index);             // cut to the pages there are

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);       // Percentage keeps the percentage in effect
    void setZoomPercent(int percent);      // mode becomes Percentage; cut to 10..999
    int zoomPercent() const;               // the percentage in effect

    // Scrolls by whole visible widths and heights (negative: left, up).
    void scrollByViews(int across, int down);

    // Device pixels per millimetre of the page at the zoom in effect.
    double pixelsPerMm() const;

Q_SIGNALS:
    void pageChanged(int pageNumber);  // from 1
    void zoomChanged(int percent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    double fittedZoom() const;

    const ReportDocument* m_document = nullptr;
    PageCanvas* m_canvas;
    int m_page = 0;
    ZoomMode m_mode = Actual;
    double m_zoom = 1.0;  // 1.0 is 100 per cent
};

}  // namespace pell::report
