// The layout of a side for the year of the return.

#include "FormFieldRules.h"
#include "FormLayouts.h"

namespace taxprint {

using pell::report::ReportDocument;

ReportDocument usrLayoutSide1(const FormData& data)
{
    const QString year = data.members.empty() ? QString() : data.members.front().field(member::StaticYear);
    return usrUsesOldLayouts(year) ? usrLayoutMember(data) : usrLayoutMember09(data);
}

ReportDocument usrLayoutSide2(const FormData& data, bool showTotals)
{
    const QString year = data.members.empty() ? QString() : data.members.front().field(member::StaticYear);
    return usrUsesOldLayouts(year) ? usrLayoutCG(data, showTotals) : usrLayoutCG09(data, showTotals);
}

}  // namespace taxprint
