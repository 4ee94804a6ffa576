#pragma once

// The calling thread on one core while it lives: a writer that formats
// long lists on the process's cores then writes every list on this thread.

#include <sched.h>

namespace testsupport {

class TUmNucleo {
public:
    TUmNucleo() {
        sched_getaffinity(0, sizeof m_antes, &m_antes);
        cpu_set_t um;
        CPU_ZERO(&um);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &m_antes)) {
                CPU_SET(c, &um);
                break;
            }
        sched_setaffinity(0, sizeof um, &um);
    }
    ~TUmNucleo() { sched_setaffinity(0, sizeof m_antes, &m_antes); }
    TUmNucleo(const TUmNucleo&) = delete;
    TUmNucleo& operator=(const TUmNucleo&) = delete;

private:
    cpu_set_t m_antes;
};

} // namespace testsupport
