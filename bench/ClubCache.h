#pragma once
// One benchmark club on disc at a time, built when the size a benchmark asks
// for changes (building a club of thousands of rows takes far longer than
// the work measured on it). release() drops it before the program ends,
// while the folders it uses still exist.

#include <memory>

template <typename Club>
class ClubCache {
public:
    Club& sized(int size)
    {
        if (!m_club || m_size != size) {
            m_club.reset();
            m_club = std::make_unique<Club>(size);
            m_size = size;
        }
        return *m_club;
    }

    void release() { m_club.reset(); }

private:
    std::unique_ptr<Club> m_club;
    int m_size = 0;
};
