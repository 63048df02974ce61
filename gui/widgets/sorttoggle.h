// SortAscending: the one sort direction shared by the list grids. Every title click flips it,
// so the direction alternates with each click anywhere, not per grid or per column; it starts
// false, so the first click of a session sorts ascending.
#pragma once

namespace lend {

class SortToggle
{
public:
    // The program's one toggle, alive as long as the program runs.
    static SortToggle &shared();

    bool ascending() const { return m_ascending; }
    // Inverts the direction and returns the new one.
    bool flip() { return m_ascending = !m_ascending; }

private:
    bool m_ascending = false;
};

} // namespace lend
