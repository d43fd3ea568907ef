/*
 * Small helpers over a page's items: collecting its texts in order and moving any item by an
 * offset.
 */
#include "ReportModel.h"

namespace pell::report {

QStringList pageTexts(const ReportPage& page)
{
    QStringList texts;
    for (const ReportItem& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item))
            texts << text->text;
    }
    return texts;
}

}  // namespace pell::report

namespace pell::report {

void translateItem(ReportItem& item, double dx, double dy)
{
    std::visit(
        [dx, dy](auto& it) {
            using T = std::decay_t<decltype(it)>;
            // A line has only end points to move; the other items each keep a box that moves
            // whole.
            if constexpr (std::is_same_v<T, LineItem>) {
                it.x1 += dx;
                it.x2 += dx;
                it.y1 += dy;
                it.y2 += dy;
            } else {
                it.box = it.box.translated(dx, dy);
            }
        },
        item);
}

}  // namespace pell::report
