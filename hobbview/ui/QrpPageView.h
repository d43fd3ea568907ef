#pragma once
// The page view of the legacy report viewer: one page of a saved report at a
// time, on a grey desk, scrollable both ways, at a zoom in per cent of the
// page's size at 96 dots per inch.

#include "QrpReader.h"

#include <QScrollArea>

#include <set>
#include <vector>

namespace hobb {

class QrpPageCanvas;

class QrpPageView : public QScrollArea {
    Q_OBJECT
public:
    explicit QrpPageView(QWidget* parent = nullptr);

    // The document stays the caller's; it must outlive the view or be replaced.
    void setDocument(const QrpDocument* document);
    const QrpDocument* document() const { return m_document; }

    void setPageIndex(int index);  // from 0, kept within the pages there are
    int pageIndex() const { return m_page; }

    void setZoomPercent(int percent);
    int zoomPercent() const { return m_percent; }

    // The page on view at 100 %, in pixels (empty with no document).
    QSizeF pageSizeAt100() const;
    // The room the page may take: the viewport less the desk around it, and
    // for the page width less a vertical scroll bar, since a page fitted to
    // the width is taller than the view.
    QSizeF roomForPage(bool wholePage) const;

    // Draws page index onto painter over sheet, logging once per page what
    // the player skipped.
    void paintPage(QPainter& painter, const QRectF& sheet);

private:
    void relayout();

    const QrpDocument* m_document = nullptr;
    std::vector<QSizeF> m_pageSizesMm;
    std::set<int> m_pagesLogged;
    QrpPageCanvas* m_canvas;
    int m_page = 0;
    int m_percent = 100;
};

}  // namespace hobb
