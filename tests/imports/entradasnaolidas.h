#pragma once

// Entries of an import folder that the imports must not read, each with the
// reason the log gives: devices, FIFOs, sockets, folders, the kernel's
// files of /proc and /sys, broken links and a file one byte over the cap
// (sparse, so nothing is written). Shared by the NF-e and NFS-e import
// tests.

#include "imports/arquivoxml.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <functional>
#include <vector>

#ifdef Q_OS_UNIX
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace nfeteste {

struct EntradaNaoLida {
    const char* nome;                                 // the case
    QString arquivo;                                  // its name in the folder
    std::function<bool(const QDir& pasta)> cria;      // makes it in the folder
    std::function<QString(const QDir& pasta)> porque; // the reason, after "Erro na leitura do arquivo <arquivo>: "
};

inline QString motivo(const char* texto) {
    return QString::fromUtf8(texto);
}

#ifdef Q_OS_UNIX

// A FIFO at the path.
inline bool CriaFifo(const QString& caminho) {
    return ::mkfifo(QFile::encodeName(caminho).constData(), 0600) == 0;
}

// A listening-less Unix socket bound at the path (the socket file stays when
// the descriptor is closed).
inline bool CriaSocket(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    sockaddr_un endereco{};
    if (nome.size() >= static_cast<qsizetype>(sizeof(endereco.sun_path)))
        return false;
    endereco.sun_family = AF_UNIX;
    std::memcpy(endereco.sun_path, nome.constData(), static_cast<size_t>(nome.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof(endereco)) == 0;
    ::close(fd);
    return ok;
}

// A file of `tamanho` bytes that takes no room on disk.
inline bool CriaEsparso(const QString& caminho, qint64 tamanho) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.resize(tamanho);
}

inline std::vector<EntradaNaoLida> EntradasNaoLidas() {
    const auto fixo = [](const char* texto) { return [t = motivo(texto)](const QDir&) { return t; }; };
    return {
        {"link_para_dev_zero", QStringLiteral("a-zero.xml"),
         [](const QDir& p) {
             return QFile::link(QStringLiteral("/dev/zero"), p.filePath(QStringLiteral("a-zero.xml")));
         },
         fixo("é um link para /dev/zero, que é um dispositivo, não um arquivo comum: não foi lido")},
        {"fifo", QStringLiteral("a-fifo.xml"),
         [](const QDir& p) { return CriaFifo(p.filePath(QStringLiteral("a-fifo.xml"))); },
         fixo("é um pipe (FIFO), não um arquivo comum: não foi lido")},
        {"link_para_fifo", QStringLiteral("a-fila.xml"),
         [](const QDir& p) {
             return CriaFifo(p.filePath(QStringLiteral("fila"))) &&
                    QFile::link(p.filePath(QStringLiteral("fila")), p.filePath(QStringLiteral("a-fila.xml")));
         },
         [](const QDir& p) {
             return QStringLiteral("é um link para %1, que é um pipe (FIFO), não um arquivo comum: não foi lido")
                 .arg(p.filePath(QStringLiteral("fila")));
         }},
        {"limite_mais_um_byte", QStringLiteral("a-grande.xml"),
         [](const QDir& p) {
             return CriaEsparso(p.filePath(QStringLiteral("a-grande.xml")), importacao::LimiteArquivoXml + 1);
         },
         fixo("o arquivo tem 67.108.865 bytes, acima do limite de 64 MB (67.108.864 bytes) de um XML: não foi lido")},
        {"socket", QStringLiteral("a-socket.xml"),
         [](const QDir& p) { return CriaSocket(p.filePath(QStringLiteral("a-socket.xml"))); },
         fixo("é um socket, não um arquivo comum: não foi lido")},
        {"pasta", QStringLiteral("a-pasta.XML"), [](const QDir& p) { return p.mkdir(QStringLiteral("a-pasta.XML")); },
         fixo("é uma pasta, não um arquivo comum: não foi lido")},
        // files the kernel writes as they are read, of size 0 (or a page)
        // whatever they give: pagemap cannot even be read in small pieces
        {"link_para_proc_pagemap", QStringLiteral("a-pagemap.xml"),
         [](const QDir& p) {
             return QFile::link(QStringLiteral("/proc/self/pagemap"), p.filePath(QStringLiteral("a-pagemap.xml")));
         },
         fixo("é um link para /proc/self/pagemap, que é um arquivo do sistema (de /proc ou /sys, cujo conteúdo é "
              "gerado ao ser lido), não um arquivo comum: não foi lido")},
        {"link_para_proc_status", QStringLiteral("a-status.xml"),
         [](const QDir& p) {
             return QFile::link(QStringLiteral("/proc/self/status"), p.filePath(QStringLiteral("a-status.xml")));
         },
         fixo("é um link para /proc/self/status, que é um arquivo do sistema (de /proc ou /sys, cujo conteúdo é "
              "gerado ao ser lido), não um arquivo comum: não foi lido")},
        {"link_para_sys", QStringLiteral("a-sys.xml"),
         [](const QDir& p) {
             return QFile::link(QStringLiteral("/sys/devices/system/cpu/online"),
                                p.filePath(QStringLiteral("a-sys.xml")));
         },
         fixo("é um link para /sys/devices/system/cpu/online, que é um arquivo do sistema (de /proc ou /sys, cujo "
              "conteúdo é gerado ao ser lido), não um arquivo comum: não foi lido")},
        {"link_quebrado", QStringLiteral("a-link.xml"),
         [](const QDir& p) {
             return QFile::link(QStringLiteral("/nao/existe.xml"), p.filePath(QStringLiteral("a-link.xml")));
         },
         fixo("é um link para /nao/existe.xml, que não existe: não foi lido")},
    };
}

#endif

} // namespace nfeteste
