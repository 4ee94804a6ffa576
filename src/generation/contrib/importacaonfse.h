#pragma once

#include "generation/icms_ipi/importacaonfe.h"
#include "generation/icms_ipi/logimportacao.h"
#include "generation/icms_ipi/tabelaimportada.h"
#include "nfse/configuranfse.h"
#include "nfse/nfsex.h"

#include <QSqlDatabase>
#include <QString>

namespace pis_cofins {

enum class TResultadoImportacaoNFSe {
    Cancelada,    // the file dialog was cancelled
    Sucesso,      // the whole folder was walked
    ComErros,     // walked, but the log check found errors
    Recusada,     // an NFS-e taken by the store itself stopped the walk
    Interrompida, // a file without a readable NFS-e or a database error stopped the walk
};

// Imports the NFS-e XML files of a folder into sped_nfe_nfce_nfse_importada
// as services the store provided: origin "Saida", model 98, the service
// taker as the other party. The import owns its NFS-e component and sets it
// up before each walk. A file that yields no NFS-e (not XML, an RPS alone, a
// document without number) or a database error stops the walk with
// "Processo com erro: " and the file's name; rows stored before stay.
// The price of the service as the store's books take it: the net value, plus
// the ISS when the taker withheld it (the withheld tax is still part of the
// price the store received for). The import stores it and blocks A and F
// report it.
double ValorDaNFSe(const nfse::TNFSe& n);

class TImportacaoNFSe {
public:
    TImportacaoNFSe(QSqlDatabase conexao, icms_ipi::TLogImportacao& log, nfse::TAjustesNFSe ajustes = {});

    // The whole command: empties the log, writes the start line, asks for a
    // file (no initial folder) and imports its folder.
    TResultadoImportacaoNFSe Executa(const icms_ipi::TLojaImportacao& loja);

    // The walk alone, for a folder already chosen (after the start line).
    TResultadoImportacaoNFSe ImportaPasta(const icms_ipi::TLojaImportacao& loja, const QString& pasta);

    int Gravados() const { return m_gravados; }
    int Repetidos() const { return m_repetidos; }

    static QString LinhaInicial();

private:
    icms_ipi::TTabelaImportada m_tabela;
    icms_ipi::TLogImportacao& m_log;
    nfse::TAjustesNFSe m_ajustes;
    nfse::TNFSeX m_componente;
    int m_gravados = 0;
    int m_repetidos = 0;
};

} // namespace pis_cofins
