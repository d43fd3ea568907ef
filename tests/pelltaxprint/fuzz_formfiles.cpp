// Fuzz entry point for the form files the printer library reads: any bytes
// must be read or refused with a PellError, and whatever is read must lay
// out as both sides (with and without the totals row) without a crash. The
// input is the member file, then a NUL byte and the gains file.

#include "FormFiles.h"
#include "FormLayouts.h"
#include "PellError.h"

#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The layouts measure text, which needs the font database.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray member = split < 0 ? bytes : bytes.left(split);
    const QByteArray gains = split < 0 ? QByteArray() : bytes.mid(split + 1);
    try {
        const taxprint::FormData form = taxprint::usrParseFormFiles(member, gains);
        taxprint::usrLayoutSide1(form);
        taxprint::usrLayoutSide2(form, true);
        taxprint::usrLayoutSide2(form, false);
    } catch (const PellError&) {
    }
    return 0;
}
