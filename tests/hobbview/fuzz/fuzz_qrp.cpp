// Fuzz entry point for the saved-report reader and the EMF player: any bytes
// must be read or refused with a PellError, and every page read must play
// onto a painter without a crash. The same bytes are also played as a bare
// page, since few mutated containers reach the player.

#include "EmfPlayer.h"
#include "PellError.h"
#include "QrpReader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>

namespace {

void play(QByteArrayView page)
{
    // Small, so that a run spends its time in the player, not in pixels.
    QImage image(84, 119, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    try {
        hobb::playEmf(page, painter, QRectF(0, 0, 84, 119));
    } catch (const PellError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Text needs the font database, which needs an application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // Garbage text makes Qt's font code warn at every run; the fuzzer reports what matters.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Fontconfig sets itself up at the first text drawn and keeps that for
    // the program's life; done here, it is not taken for a leak of one input.
    QImage image(16, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "Liberation Sans Narrow"}) {
        painter.setFont(QFont(QString::fromLatin1(family)));
        painter.drawText(0, 10, QStringLiteral("Ag £"));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const hobb::QrpDocument document = hobb::readQrp(bytes);
        for (const QByteArray& page : document.pages)
            play(page);
    } catch (const PellError&) {
    }
    play(bytes);
    return 0;
}
