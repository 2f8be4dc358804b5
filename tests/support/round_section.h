#pragma once

#include "analysis/domain.h"
#include "analysis/section_data.h"

namespace verdalix::test {

// b 300, H 500, layers at 50 from either edge; fcd 20 and fyd 400 (yield at 0.002) given
// directly, so that every resultant is worked out in round numbers.
inline SectionData roundSection(long double As1, long double As2)
{
    SectionData s;
    s.b = 300;
    s.H = 500;
    s.c1 = 50;
    s.c2 = 50;
    s.As1 = As1;
    s.As2 = As2;
    s.eps_cu = -0.0035L;
    s.eps_su = 0.01L;
    return s;
}

inline DesignValues roundDesign()
{
    DesignValues v;
    v.fcd = 20;
    v.fyd = 400;
    v.d = 450;
    v.eps_yd = 0.002L;
    return v;
}

}  // namespace verdalix::test
