#pragma once

// The XML files of an import folder and how an import reads one: only a
// regular file (a link to one is followed), never more than the cap plus
// one byte, and why not when it is not read.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace importacao {

// The largest XML file an import reads (a SOAP answer of some 17,000 NFS-e,
// far above any authorised NF-e): a larger one is named in the log and
// passed over.
inline constexpr qint64 LimiteArquivoXml = 64LL * 1024 * 1024;

// The entries of a folder whose name matches "*.xml" in any letter case, in
// name order, whatever they are: folders, FIFOs, sockets, devices and links
// too, so that the import names each one it does not read
// (LeArquivoXml says why).
QStringList ArquivosXml(const QString& pasta);

// A file as an import reads it: its bytes, or why it was not read.
struct TArquivoLido {
    QByteArray Dados;
    QString Motivo; // empty: Dados holds the whole file
    bool Lido() const { return Motivo.isEmpty(); }
};

// Reads a file of an import folder. Only a regular file is read, a link
// being followed to its target; anything else (a folder, a device, a FIFO,
// a socket, a broken link) is refused before it is opened, and a FIFO
// cannot hold up the opening. A file of the kernel's own file systems
// (/proc, /sys), which the kernel writes as it is read, is refused once
// opened, before any of it is read. No more than `limite` + 1 bytes are ever
// read, whatever size the file gives of itself: a larger file is refused by
// its size, one that grows past the limit while read as larger than it.
// Motivo says why, in Portuguese, ending in "não foi lido". A failure to
// allocate the bytes raises std::bad_alloc.
TArquivoLido LeArquivoXml(const QString& caminho, qint64 limite = LimiteArquivoXml);

// Why a file of `tamanho` bytes is over `limite`: in MB with one decimal,
// or in bytes when the megabytes of both read the same.
QString MotivoAcimaDoLimite(qint64 tamanho, qint64 limite = LimiteArquivoXml);

// The line of an import that runs out of memory while it imports `arquivo`
// (empty: before its first file): it stops there, what it stored is kept.
QString MotivoMemoriaInsuficiente(const QString& arquivo);

} // namespace importacao
