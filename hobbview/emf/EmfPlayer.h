#pragma once
// Draws one page of a saved report, an enhanced metafile, on a QPainter.
//
// It plays the records a Delphi canvas records: header and end of file; map
// mode, window and viewport extents and origins; save and restore of the
// state; pens, brushes and wide fonts created, selected and deleted, stock
// objects; text colour, background colour and mode, text alignment; wide and
// ANSI text; move-to and line-to, polylines and polygons, rectangles;
// clipping rectangles; stretched device-independent bitmaps. A record of
// another type is skipped and counted, and the count goes to one log line
// per page: a page is never refused for what it holds.
//
// The page's frame is drawn onto the target rectangle of the painter's
// coordinates, so the caller chooses the zoom and place.

#include <QByteArrayView>
#include <QLoggingCategory>
#include <QMap>
#include <QRectF>
#include <QString>

class QPainter;

Q_DECLARE_LOGGING_CATEGORY(lcHobbEmf)

namespace hobb {

struct EmfPlayStats {
    int records = 0;        // records read, the header and end included
    int skipped = 0;        // records of types the player does not draw
    int malformed = 0;      // records too short for what they say they hold
    QMap<quint32, int> skippedTypes;  // record type -> how many
};

// Plays emf (which must start with a valid header, see readEmfHeader) so that
// its frame fills target. The painter's state is left as it was found.
EmfPlayStats playEmf(QByteArrayView emf, QPainter& painter, const QRectF& target);

// The log line for a page with skipped or malformed records, such as
// "Page 2: 3 EMF records skipped (types 70 x2, 77 x1), 0 malformed";
// empty when the page had none.
QString skippedRecordsLogLine(int pageNumber, const EmfPlayStats& stats);

}  // namespace hobb
