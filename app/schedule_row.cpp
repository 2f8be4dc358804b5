#include "app/schedule_row.h"

#include "output/warning_text.h"
#include "runtime/extended_bits.h"

namespace verdalix {

// Every value the domain and the warnings depend on, bit for bit: -0 is not 0 here.
bool ScheduleRowChecker::sameSection(const SectionData& s) const
{
    const auto same = sameBits;
    const SectionData& m = m_analysis.section;
    return m_valid && same(s.b, m.b) && same(s.H, m.H) && same(s.c1, m.c1) && same(s.c2, m.c2) && same(s.As1, m.As1) &&
           same(s.As2, m.As2) && same(s.fyk, m.fyk) && same(s.Rck, m.Rck) && same(s.eps_cu, m.eps_cu) &&
           same(s.eps_su, m.eps_su) && same(s.alpha_c, m.alpha_c);
}

void ScheduleRowChecker::check(const ScheduleHeader& header, const ScheduleRecord& record, ScheduleRowResult& row)
{
    row.outcome = RowOutcome::Failed;
    row.check = {};
    row.exactChecked = m_exact;
    row.nodes = {};
    row.nodesText.clear();
    row.warnings.clear();
    SectionData section;
    row.error = readScheduleSection(header, record, section);
    if (!row.error.empty())
        return;
    if (sameSection(section)) {
        row.check = checkLoad(m_analysis, {{}, section.Nsd, section.Msd});
    } else {
        m_valid = false;
        m_analysis = analyseSection(section, {}, m_exact);
        if (m_analysis.failure) {
            row.error = m_analysis.failure->what();
            return;
        }
        m_nodesText.clear();
        appendScheduleNodes(m_nodesText, m_analysis.nodes, m_decimalMark);
        m_warnings.clear();
        for (const Warning& warning : m_analysis.warnings) {
            if (!m_warnings.empty())
                m_warnings += " | ";
            m_warnings += warningText(warning);
        }
        m_valid = true;
        row.check = std::move(m_analysis.points.front());
        row.check.load.label.clear();
    }
    row.nodes = m_analysis.nodes;
    row.nodesText = m_nodesText;
    row.warnings = m_warnings;
    const PointCheck& check = row.check;
    if (check.outline == OutlineVerdict::NotDeterminable ||
        (m_exact && check.exactOutline == OutlineVerdict::NotDeterminable))
        row.outcome = RowOutcome::NotDeterminable;
    else
        row.outcome = check.accepted(m_exact) ? RowOutcome::Inside : RowOutcome::Outside;
}

ScheduleRowResult checkScheduleRow(const ScheduleHeader& header, const ScheduleRecord& record, bool exact)
{
    ScheduleRowResult row;
    ScheduleRowChecker(exact).check(header, record, row);
    return row;
}

}  // namespace verdalix
