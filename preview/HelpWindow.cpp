/*
 * Builds the help window: a splitter with the search box, a "Not found" label and the contents
 * list on the left and the page's browser on the right. The contents come from the page's anchored
 * section headings; clicking one, or an in-page link, scrolls to its anchor. A single window is
 * kept in g_window and reused by usrShowHelpWindow while the file and owner match; otherwise it is
 * replaced.
 */
#include "HelpWindow.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Each contents item keeps its heading's anchor name under this role.
constexpr int kAnchorRole = Qt::UserRole;

// QPointer turns null once the window is deleted, as it is on closing (WA_DeleteOnClose), so the
// next call builds a fresh one.
QPointer<HelpWindow> g_window;

}  // namespace

HelpWindow::HelpWindow(const QString& file, QWidget* parent) : QWidget(parent, Qt::Window), m_file(file)
{
    setObjectName(QStringLiteral("helpWindow"));
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    auto* side = new QWidget(splitter);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(side);
    m_search->setObjectName(QStringLiteral("helpSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setClearButtonEnabled(true);
    m_found = new QLabel(side);
    m_contents = new QListWidget(side);
    m_contents->setObjectName(QStringLiteral("helpContents"));
    sideLayout->addWidget(m_search);
    sideLayout->addWidget(m_found);
    sideLayout->addWidget(m_contents, 1);
    m_browser = new QTextBrowser(splitter);
    m_browser->setObjectName(QStringLiteral("helpPage"));
    // Links to other pages or programs stay out: the help is one page.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Only links to an anchor on this page act; any other link does nothing, since the browser
        // opens none itself.
        if (url.hasFragment() && (url.path().isEmpty() || url.isRelative()))
            showTopic(url.fragment());
    });
    splitter->addWidget(side);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    // The browser gets the spare width: 200 pixels for the list, 560 for the page at first.
    splitter->setSizes({200, 560});
    layout->addWidget(splitter);

    QFile page(file);
    QString html;
    // On a failed read html stays empty, so the page shows the reason and the contents list stays
    // empty.
    if (page.open(QIODevice::ReadOnly)) {
        html = QString::fromUtf8(page.readAll());
        m_browser->setHtml(html);
        setWindowTitle(m_browser->documentTitle());
    } else {
        m_browser->setPlainText(QStringLiteral("The help page \"%1\" cannot be read: %2").arg(file, page.errorString()));
        setWindowTitle(QStringLiteral("Help"));
    }
    // The contents: each section heading that carries an anchor.
    static const QRegularExpression heading(
        QStringLiteral("<h2[^>]*>\\s*<a name=\"([^\"]+)\"></a>(.*?)</h2>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    // Only a heading written as h2 with an empty named a element right inside it is listed; other
    // headings are left out.
    for (auto match = heading.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // The heading's inner HTML goes through a document so tags and entities vanish: "Saving
        // &amp; printing" lists as "Saving & printing".
        QTextDocument title;
        title.setHtml(m.captured(2));
        auto* item = new QListWidgetItem(title.toPlainText().trimmed(), m_contents);
        item->setData(kAnchorRole, m.captured(1));
    }
    connect(m_contents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showTopic(item->data(kAnchorRole).toString()); });
    // Both signals are wired, so a single click or Enter on an item shows its section.
    connect(m_contents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showTopic(item->data(kAnchorRole).toString()); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { find(m_search->text()); });
    resize(800, 600);
}

void HelpWindow::showTopic(const QString& topic)
{
    // Cleared first, so an unknown or empty name leaves topic() empty.
    m_topic.clear();
    for (int row = 0; row < m_contents->count(); ++row) {
        QListWidgetItem* item = m_contents->item(row);
        if (item->data(kAnchorRole).toString() == topic) {
            m_topic = topic;
            m_contents->setCurrentItem(item);
            m_browser->scrollToAnchor(topic);
            return;
        }
    }
    m_contents->setCurrentItem(nullptr);
    m_browser->moveCursor(QTextCursor::Start);
    m_browser->ensureCursorVisible();
}

bool HelpWindow::find(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        m_found->clear();
        return false;
    }
    // The browser searches forward from its cursor; a miss restarts from the top, so a match lying
    // only before the cursor is still found.
    bool found = m_browser->find(text);
    if (!found) {
        m_browser->moveCursor(QTextCursor::Start);
        found = m_browser->find(text);
    }
    m_found->setText(found ? QString() : QStringLiteral("Not found"));
    return found;
}

HelpWindow* usrShowHelpWindow(const QString& file, const QString& topic, QWidget* owner)
{
    // A window for another file or owner is deleted and replaced; deleting a null pointer is
    // harmless.
    if (!g_window || g_window->file() != file || g_window->parentWidget() != owner) {
        delete g_window.data();
        // The owner as parent makes the window go when the owner is deleted.
        g_window = new HelpWindow(file, owner);
        g_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    g_window->showTopic(topic);
    return g_window;
}
