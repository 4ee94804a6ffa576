// The listing of an import folder and the one bounded reader of its files,
// shared by the NF-e/NFC-e and NFS-e imports.

#include "arquivoxml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace importacao {

QStringList ArquivosXml(const QString& pasta) {
    QDir dir(pasta);
    dir.setNameFilters({QStringLiteral("*.xml")});
    // Every kind of entry: what is not a regular file is named by the reader.
    dir.setFilter(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name);
    return dir.entryList();
}

namespace {

constexpr qint64 kMB = 1024 * 1024;

QString bytes(qint64 n) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n) + QStringLiteral(" bytes");
}

QString megabytes(qint64 n) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(static_cast<double>(n) / kMB, 'f', 1) +
           QStringLiteral(" MB");
}

// "64 MB" of a whole number of megabytes, else the bytes.
QString textoLimite(qint64 limite) {
    return limite % kMB == 0 ? QString::number(limite / kMB) + QStringLiteral(" MB") : bytes(limite);
}

const QString kNaoLido = QStringLiteral(": não foi lido");

QString naoComum(const QString& caminho, const QString& oQue) {
    const QString alvo = QFileInfo(caminho).isSymLink() ? QFile::symLinkTarget(caminho) : QString();
    if (alvo.isEmpty())
        return QStringLiteral("é %1, não um arquivo comum").arg(oQue) + kNaoLido;
    return QStringLiteral("é um link para %1, que é %2, não um arquivo comum").arg(alvo, oQue) + kNaoLido;
}

QString grandeDemais(qint64 limite) {
    return QStringLiteral("o arquivo cresceu enquanto era lido e passou de %1, o limite de um XML")
               .arg(textoLimite(limite)) +
           kNaoLido;
}

// Reads at most `limite` + 1 bytes through `le` (bytes read, 0 at the end,
// -1 on a failure), starting with room for what the file says it holds.
template <class Leitura> TArquivoLido leLimitado(qint64 tamanhoDito, qint64 limite, Leitura&& le) {
    TArquivoLido r;
    r.Dados.resize(std::clamp<qint64>(tamanhoDito, 0, limite) + 1);
    qint64 lidos = 0;
    for (;;) {
        if (lidos == r.Dados.size()) {
            if (lidos > limite)
                break;
            r.Dados.resize(std::min<qint64>(std::max<qint64>(2 * lidos, 64 * 1024), limite + 1));
        }
        const qint64 n = le(r.Dados.data() + lidos, r.Dados.size() - lidos);
        if (n < 0) {
            r.Dados.clear();
            r.Motivo = QStringLiteral("falha na leitura do disco") + kNaoLido;
            return r;
        }
        if (n == 0)
            break;
        lidos += n;
    }
    if (lidos > limite) {
        r.Dados.clear();
        r.Motivo = grandeDemais(limite);
        return r;
    }
    r.Dados.resize(lidos);
    return r;
}

#ifdef Q_OS_UNIX

QString tipoDaEntrada(mode_t modo) {
    if (S_ISDIR(modo))
        return QStringLiteral("uma pasta");
    if (S_ISCHR(modo))
        return QStringLiteral("um dispositivo");
    if (S_ISBLK(modo))
        return QStringLiteral("um dispositivo de disco");
    if (S_ISFIFO(modo))
        return QStringLiteral("um pipe (FIFO)");
    if (S_ISSOCK(modo))
        return QStringLiteral("um socket");
    return QStringLiteral("um arquivo especial");
}

QString semAcesso(const QString& caminho, int erro) {
    switch (erro) {
    case ENOENT:
        if (QFileInfo(caminho).isSymLink())
            return QStringLiteral("é um link para %1, que não existe").arg(QFile::symLinkTarget(caminho)) + kNaoLido;
        return QStringLiteral("o arquivo não existe mais") + kNaoLido;
    case ELOOP:
        return QStringLiteral("é um link que leva de volta a si mesmo") + kNaoLido;
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão para ler o arquivo") + kNaoLido;
    default:
        return QStringLiteral("não foi possível abrir o arquivo (%1)")
                   .arg(QString::fromLocal8Bit(std::strerror(erro))) +
               kNaoLido;
    }
}

// The file lies in one of the kernel's file systems (/proc, /sys and those
// mounted under /sys): a file the kernel writes as it is read, whose size
// (0, or a page) is not that of what it gives. Nothing of it is an XML of
// the store, and some of them cannot be read in small pieces or at all.
bool ehDoSistema(int fd) {
#ifdef Q_OS_LINUX
    constexpr unsigned long kConfigFs = 0x62656570; // /sys/kernel/config, not named by the system's headers
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case BINFMTFS_MAGIC:
    case kConfigFs:
        return true;
    default:
        return false;
    }
#else
    (void)fd;
    return false;
#endif
}

class TDescritor {
public:
    explicit TDescritor(int fd) : m_fd(fd) {}
    ~TDescritor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TDescritor(const TDescritor&) = delete;
    TDescritor& operator=(const TDescritor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

#endif

} // namespace

QString MotivoAcimaDoLimite(qint64 tamanho, qint64 limite) {
    const QString tem = megabytes(tamanho);
    if (tem == megabytes(limite))
        return QStringLiteral("o arquivo tem %1, acima do limite de %2 (%3) de um XML")
                   .arg(bytes(tamanho), textoLimite(limite), bytes(limite)) +
               kNaoLido;
    return QStringLiteral("o arquivo tem %1, acima do limite de %2 de um XML").arg(tem, textoLimite(limite)) + kNaoLido;
}

QString MotivoMemoriaInsuficiente(const QString& arquivo) {
    const QString onde = arquivo.isEmpty() ? QString() : QStringLiteral(" ao importar o arquivo ") + arquivo;
    return QStringLiteral("memória insuficiente") + onde +
           QStringLiteral(": a importação parou aqui e os documentos gravados antes foram mantidos. Feche outros "
                          "programas e importe a pasta de novo (os já gravados não se repetem).");
}

TArquivoLido LeArquivoXml(const QString& caminho, qint64 limite) {
    TArquivoLido r;
#ifdef Q_OS_UNIX
    const QByteArray nome = QFile::encodeName(caminho);
    // The kind first, following links: what is no regular file is never
    // opened (opening a device can act on it).
    struct stat st {};
    if (::stat(nome.constData(), &st) != 0) {
        r.Motivo = semAcesso(caminho, errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.Motivo = naoComum(caminho, tipoDaEntrada(st.st_mode));
        return r;
    }
    // Without blocking, should the entry have become a FIFO meanwhile; the
    // open descriptor is what is checked and read.
    const TDescritor arquivo(::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (arquivo.fd() < 0) {
        r.Motivo = semAcesso(caminho, errno);
        return r;
    }
    if (::fstat(arquivo.fd(), &st) != 0) {
        r.Motivo = semAcesso(caminho, errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.Motivo = naoComum(caminho, tipoDaEntrada(st.st_mode));
        return r;
    }
    if (ehDoSistema(arquivo.fd())) {
        r.Motivo = naoComum(caminho, QStringLiteral("um arquivo do sistema (de /proc ou /sys, cujo conteúdo é gerado "
                                                    "ao ser lido)"));
        return r;
    }
    if (st.st_size > limite) {
        r.Motivo = MotivoAcimaDoLimite(st.st_size, limite);
        return r;
    }
    return leLimitado(st.st_size, limite, [&](char* destino, qint64 quanto) -> qint64 {
        for (;;) {
            const ssize_t n = ::read(arquivo.fd(), destino, static_cast<size_t>(quanto));
            if (n >= 0 || errno != EINTR)
                return n;
        }
    });
#else
    const QFileInfo info(caminho);
    if (!info.exists()) {
        r.Motivo = info.isSymLink()
                       ? QStringLiteral("é um link para %1, que não existe").arg(info.symLinkTarget()) + kNaoLido
                       : QStringLiteral("o arquivo não existe mais") + kNaoLido;
        return r;
    }
    if (!info.isFile()) {
        r.Motivo =
            naoComum(caminho, info.isDir() ? QStringLiteral("uma pasta") : QStringLiteral("um arquivo especial"));
        return r;
    }
    if (info.size() > limite) {
        r.Motivo = MotivoAcimaDoLimite(info.size(), limite);
        return r;
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        r.Motivo = QStringLiteral("não foi possível abrir o arquivo (%1)").arg(arquivo.errorString()) + kNaoLido;
        return r;
    }
    return leLimitado(info.size(), limite, [&](char* destino, qint64 quanto) { return arquivo.read(destino, quanto); });
#endif
}

} // namespace importacao
