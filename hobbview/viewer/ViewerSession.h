#pragma once
// What the legacy report viewer's window works on: the current file name, the
// report read from it, the page on view, the zoom and the number of copies,
// with the rules of each box. The window binds it and decides nothing.
//
// Opening (at start with the file named on the command line, or through
// Open): the file is read; on success Print and the copies box are enabled,
// the page box runs from 1 (0 for a one-page report, as the old viewer's box
// did) to the page count and shows page 1, copies go back to 1, and the
// window fits the page width. A file that cannot be read leaves the report
// on view as it was and shows why. Open reads the current file again when
// its dialog is cancelled, so cancelling before any file was open shows the
// error for a file with no name.

#include "QrpReader.h"

#include <QObject>
#include <QSizeF>

#include <functional>
#include <optional>

namespace hobb {

class ViewerSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kSmallestScale = 40;
    static constexpr int kLargestScale = 200;
    static constexpr int kScaleStep = 5;
    static constexpr int kFirstScale = 100;
    static constexpr int kFewestCopies = 1;
    static constexpr int kMostCopies = 100;

    // Returns the chosen file, or nothing when the dialog was cancelled.
    using FileAsker = std::function<std::optional<QString>()>;

    explicit ViewerSession(QObject* parent = nullptr);

    // The start-up rule: exactly one argument (after the program's name) is
    // opened; none or more leave the window empty.
    static std::optional<QString> fileToOpenAtStart(const QStringList& arguments);

    // Makes path the current file and loads it. False (and the error shown
    // through the Messenger) when it cannot be read.
    bool open(const QString& path);
    // Open: asks for a file, then loads the current file, chosen or not.
    bool openAsked(const FileAsker& askFile);

    const QString& fileName() const { return m_fileName; }
    const QrpDocument* document() const { return m_document ? &*m_document : nullptr; }
    bool canPrint() const { return m_document.has_value(); }

    int pageMinimum() const { return m_pageMinimum; }
    int pageMaximum() const { return m_pageMaximum; }
    int page() const { return m_page; }
    void setPage(int page);  // kept within the box's range
    void back() { setPage(m_page - 1); }
    void next() { setPage(m_page + 1); }
    // The page drawn for the page box's number, from 0: a box at 0 shows the first page.
    int pageIndexShown() const { return std::max(m_page, 1) - 1; }

    int scale() const { return m_scale; }
    void setScale(int percent);  // kept within 40..200, as the scale box keeps it

    int copies() const { return m_copies; }
    void setCopies(int copies);  // kept within 1..100

    // The zoom, in per cent, at which a page of pageAt100 pixels (its size at
    // 100 %) fits view pixels: its width alone, or the whole page. Not yet
    // kept within the scale box: setScale does that.
    static int fittedPercent(QSizeF pageAt100, QSizeF view, bool wholePage);

Q_SIGNALS:
    void documentChanged();  // a report was read: fit the width and focus "Fit Window"
    void pageChanged(int page);
    void pageRangeChanged(int minimum, int maximum);
    void scaleChanged(int percent);
    void copiesChanged(int copies);

private:
    std::optional<QrpDocument> m_document;
    QString m_fileName;
    int m_pageMinimum = 0;
    int m_pageMaximum = 0;
    int m_page = 0;
    int m_scale = kFirstScale;
    int m_copies = kFewestCopies;
};

}  // namespace hobb
