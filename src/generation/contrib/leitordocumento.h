#pragma once

// What the documents' records take from a row of the month's query
// (TGeracaoPisCofins::LeDocumentos), read ahead with the row's NF-e by the
// thread reading the row, each thread with a reader of its own.

#include "generation/comum/leituraadiante.h"
#include "geracao_pis_cofins.h"

#include <QString>
#include <vector>

namespace pis_cofins {

// What a row gives the documents' records.
struct TLeituraDoDocumento {
    TNFSeLida NFSe;
    QString ErroNFSe;
    std::vector<TNFeLida> NFe; // when its NF-e list was read and holds documents
};

// A thread's reader of the rows (geracao::ColunasDoMes) with an NFS-e
// component of its own, set up with `ajustes` (which outlive it) at its first
// NFS-e; a set-up that raises is raised at that row and done again at the
// next NFS-e.
geracao::TLeituraAdiante<TLeituraDoDocumento>::TLeitor LeitorDocumento(const nfse::TAjustesNFSe& ajustes);

} // namespace pis_cofins
