#pragma once

// Random rectangular sections, reproducible from a seed: values with many digits, of
// the sizes engineers use, and design points spread inside and outside the domain.

#include <cstdint>
#include <string>

namespace verdalix::test {

struct RandomSection {
    std::string b, H, c1, c2, As1, As2, fyk, Rck, Nsd, Msd, epsCu, epsSu, alphaC;
};

class SectionGenerator {
public:
    explicit SectionGenerator(std::uint64_t seed) : m_state(seed * 2654435761u + 88172645463325252u) {}

    RandomSection next()
    {
        RandomSection s;
        const long double b = 200 + uniform() * 800;
        const long double H = 250 + uniform() * 1250;
        s.b = text(b, 2);
        s.H = text(H, 2);
        s.c1 = text(20 + uniform() * 50, 4);
        s.c2 = text(20 + uniform() * 50, 4);
        s.As1 = text(uniform() * 4000, 2);
        s.As2 = text(100 + uniform() * 6000, 2);
        s.fyk = text(375 + uniform() * 175, 1);
        s.Rck = text(20 + uniform() * 40, 2);
        // Up to well past the squash load and the largest moment of such sections.
        s.Nsd = text((uniform() * 2 - 1) * b * H * 0.03L, 4);
        s.Msd = text((uniform() * 2 - 1) * b * H * H * 4e-6L, 4);
        s.epsCu = text(-0.0025L - uniform() * 0.001L, 6);
        s.epsSu = text(0.005L + uniform() * 0.06L, 5);
        s.alphaC = text(0.8L + uniform() * 0.2L, 4);
        return s;
    }

    // The 17 lines of its input file, CR LF ended, as the program's users write them.
    static std::string inputFile(const RandomSection& s, const std::string& title)
    {
        std::string file = title + "\r\n";
        for (const std::string* value : {&s.b, &s.H, &s.c1, &s.c2, &s.As1, &s.As2, &s.fyk, &s.Rck, &s.Nsd, &s.Msd})
            file += *value + "\r\n";
        file += "5\r\n1\r\n" + s.epsCu + "\r\n" + s.epsSu + "\r\n" + s.alphaC + "\r\nCSV\r\n";
        return file;
    }

    // One row of a schedule with the columns b;H;c1;c2;As1;As2;fyk;Rck;Nsd;Msd.
    static std::string scheduleRow(const RandomSection& s)
    {
        return s.b + ";" + s.H + ";" + s.c1 + ";" + s.c2 + ";" + s.As1 + ";" + s.As2 + ";" + s.fyk + ";" + s.Rck + ";" +
               s.Nsd + ";" + s.Msd + "\n";
    }

private:
    // Uniform in [0, 1), from xorshift64.
    long double uniform()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<long double>(m_state >> 11) / 9007199254740992.0L;
    }

    // Fixed decimals with a point, never three of them: a schedule refuses "1.250".
    static std::string text(long double value, int decimals)
    {
        const bool negative = value < 0;
        long double scaled = (negative ? -value : value);
        for (int i = 0; i < decimals; ++i)
            scaled *= 10;
        std::string digits = std::to_string(static_cast<unsigned long long>(scaled + 0.5L));
        if (digits.size() <= static_cast<std::size_t>(decimals))
            digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
        return (negative ? "-" : "") + digits;
    }

    std::uint64_t m_state;
};

}  // namespace verdalix::test
