#pragma once

#include <string>
#include <vector>

#include "output/calculation_results.h"
#include "report/page_layout.h"
#include "report/report_chart.h"

namespace verdalix {

struct ReportPlan {
    int pageCount = 1;
    std::vector<ReportItem> items;  // in painting order
    ReportPicture picture;
};

struct ReportHeading {
    std::string program;  // name and version
    std::string date;     // "dd/mm/yyyy", given by the caller
};

// The calculation report, in this order: heading, section data, material model and
// design values, nodes, checked points, warnings, the domain's chart. Texts from the
// input file go through windows1252Text; long lines wrap by the measured widths, and a
// block that does not fit the rest of a page starts a new one. A pure function of its
// arguments: the date comes with the heading.
ReportPlan planReport(const CalculationResults& results, const ReportHeading& heading, const MeasureText& measure);

}  // namespace verdalix
