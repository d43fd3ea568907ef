#include "AboutBox.h"

#include "Folders.h"
#include "Messenger.h"
#include "Version.h"

#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About %1").arg(pell::kProductTitle));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("%1 ver. %2").arg(pell::kProductTitle, pell::kVersionText), this);
    QFont font = title->font();
    // The title is four points larger than the label's default font, and bold.
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* purpose = new QLabel(QStringLiteral("Investment Club Accounts Manager"), this);
    purpose->setAlignment(Qt::AlignCenter);
    layout->addWidget(purpose);
    auto* notice = new QLabel(
        QStringLiteral("Copyright \u00a9 the Pellmark developers %1").arg(QDate::currentDate().year()), this);
    notice->setAlignment(Qt::AlignCenter);
    layout->addWidget(notice);

    auto* buttons = new QHBoxLayout;
    auto* info = new QPushButton(QStringLiteral("Info"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // As the default button, Close is what Enter presses.
    close->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(info);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // infoText is static, so the lambda needs no capture and does not depend on this dialog.
    connect(info, &QPushButton::clicked, this, [] { usrShowInfo(infoText()); });
    setMinimumWidth(340);
}

QString AboutBox::infoText()
{
    // Gives the version, the running executable's full path, and the fixed alias name with the
    // data folder from folders(). The lines are separated by CR LF.
    return QStringLiteral("%1 ver. %2\r\nExecutable \"%3\"\r\nAlias \"%4\", \"%5\"")
        .arg(pell::kProductTitle, pell::kVersionText, QCoreApplication::applicationFilePath(),
             QStringLiteral("PellData"), folders().data);
}
