#pragma once

// The test process's memory: its address space bounded for a while
// (RLIMIT_AS), so that an allocation fails for real, and its peak resident
// size, to see that a read stays bounded. Linux.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace testsupport {

// The address space the process uses now, in bytes (VmSize); -1 when unknown.
inline qint64 AddressSpaceBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// The largest resident size the process has had, in bytes.
inline qint64 PeakResidentBytes() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<qint64>(uso.ru_maxrss) * 1024;
}

// While it lives, the process may take only `spare` bytes of address space
// beyond what it uses when it is made; the limit before comes back after.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(qint64 spare) {
        getrlimit(RLIMIT_AS, &m_before);
        rlimit lower = m_before;
        lower.rlim_cur = static_cast<rlim_t>(AddressSpaceBytes() + spare);
        m_set = AddressSpaceBytes() > 0 && setrlimit(RLIMIT_AS, &lower) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_before); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
};

// What a child run finds different from what it expects: each check that
// fails is kept, and Exit() names them on stderr and ends the child, with
// code 0 when there are none. Made before the child's first database, it
// gives the child lock files of its own (FIREBIRD_LOCK): a child that runs
// out of memory inside the embedded engine may leave them held, and no
// other test process must wait on them.
class ChildChecks {
public:
    ChildChecks() {
        QByteArray pasta = qgetenv("TMPDIR");
        if (pasta.isEmpty())
            pasta = "/tmp";
        pasta += "/fblock-filho-XXXXXX";
        if (mkdtemp(pasta.data()))
            qputenv("FIREBIRD_LOCK", pasta);
    }
    void operator()(bool ok, const QString& what) {
        if (!ok)
            m_why << what;
    }
    [[noreturn]] void Exit() const {
        std::fputs(m_why.join(QLatin1Char('\n')).toUtf8().constData(), stderr);
        std::fflush(stderr);
        std::_Exit(m_why.isEmpty() ? 0 : 1);
    }

private:
    QStringList m_why;
};

} // namespace testsupport
