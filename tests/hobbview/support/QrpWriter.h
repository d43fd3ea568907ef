#pragma once
// Wraps EMF pages in the old engine's saved-report container, in any of its
// four header layouts, plain or compressed: the fixtures of the reader's and
// the viewer's tests.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace hobbtest {

struct QrpLayout {
    int headerBytes;
    int pageCountAt;
    int createdAt;
    int portraitAt;
    int compressionAt;
};

// The four layouts by header size, as the engine wrote them.
QrpLayout qrpLayout(int headerBytes);

QByteArray writeQrp(const QVector<QByteArray>& pages, int headerBytes = 128, bool compressed = false);

// A page whose only content is its text at (200, 300), baseline-aligned, in
// 40-unit Arial: enough to tell pages apart.
QByteArray textPage(const QString& text);

// Writes bytes to path; false when it cannot.
bool writeFile(const QString& path, const QByteArray& bytes);

}  // namespace hobbtest
