#pragma once
// The programs' own help window: the help page in a text browser, its
// contents (the page's sections) beside it and a search box above them. It
// needs no desktop launcher or web browser. Each program has one window for
// its page; asking again brings it forward on the topic asked for.

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& file, QWidget* parent = nullptr);

    // Scrolls to the section named (its anchor) and marks it in the
    // contents; the top of the page for an empty or unknown name.
    void showTopic(const QString& topic);
    QString topic() const { return m_topic; }

    // Finds the text from the current place on, going round to the top;
    // false (and "Not found" beside the box) when the page does not hold it.
    bool find(const QString& text);

    QTextBrowser* browser() const { return m_browser; }
    QListWidget* contents() const { return m_contents; }
    QLineEdit* searchBox() const { return m_search; }
    QString file() const { return m_file; }

private:
    QString m_file;
    QString m_topic;
    QTextBrowser* m_browser = nullptr;
    QListWidget* m_contents = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_found = nullptr;
};

// Shows the help page in the program's help window on the topic, making the
// window the first time (a window of its own that goes with the owner);
// returns it.
HelpWindow* usrShowHelpWindow(const QString& file, const QString& topic = {}, QWidget* owner = nullptr);
