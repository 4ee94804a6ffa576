#pragma once

#include "conexao.h"
#include "configuracao.h"
#include "nfse/configuranfse.h"
#include "nfse/nfsex.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

namespace app {

// A store's company, accountant and SPED settings fields, as the data module
// reads them for the Current store (and for another store of the back office,
// LeDadosLoja).
struct TDadosLoja {
    // Company (back-office table loja and its bairro/cidade)
    QString NOME_RAZAO_SOCIAL_COMPLETO;
    QString NOME_FANTASIA_COMPLENTO;
    QString CNPJ_COMPLETO;
    QString UF_COMPLETO;
    QString ENDERECO_COMPLETO;
    QString BAIRRO_COMPLETO;
    QString CEP_COMPLETO;
    QString NUMERO_COMPLETO;
    QString CIDADE_COMPLETO;
    QString COD_MUNICIPIO_COMPLETO;
    QString FONE_COMPLETO;
    QString EMAIL_COMPLETO;
    QString INSC_ESTADUAL_COMPLETO;

    // Accountant and accounting office
    QString CNPJ_SEPARADO_CONTABIL_COMPLETO;
    QString RAZAO_SOCIAL_CONTABIL_COMPLETO;
    QString CNPJ_CONTABIL_COMPLETO;
    QString CRC_CONTABIL_COMPLETO;
    QString EMAIL_CONTABIL_COMPLETO;
    QString ENDERECO_CONTABIL_COMPLETO;
    QString BAIRRO_CONTABIL_COMPLETO;
    QString CEP_CONTABIL_COMPLETO;
    QString NUMERO_CONTABIL_COMPLETO;
    QString FONE_CONTABIL_COMPLETO;
    QString CIDADE_CONTABIL_COMPLETO;
    QString UF_CONTABIL_COMPLETO;
    QString COD_MUNICIPIO_CONTABIL_COMPLETO;

    // SPED settings (sped_empresa)
    int TRIBUTACAO_COMPLETO = 0;
    int TIPO_CONA_CONTABIL_COMPLETO = 0;
    QString NOME_CONTA_CONTABIL_COMPLETO;
    QString CODCONTA_CONTABIL_COMPLETO;
    int TIPO_PERFIL_SPED_COMPLETO = 0;
    int REGISTRO_1601_SPED_COMPLETO = 0;
    int TIPO_COMPETENCIA_EFD_CONTRIB_COMPLETO = 0;
    QString CODIGO_NATUREZA_RECEITA_REGISTRO_M410;
    QString CODIGO_NATUREZA_RECEITA_REGISTRO_M810;
    QString CODIGO_RECEITA_REGISTRO_M605;
    QString CODIGO_RECEITA_REGISTRO_M205;
    QString CODIGO_RECEITA_REGISTRO_E116;
};

// The data module: one instance for the whole run (global `DM`). Owns the
// database connection `conecta`, the scratch query `Qry1`, the program's
// settings and the Current store with its company, accountant and SPED
// settings fields.
class TDM : public TDadosLoja {
public:
    // Opens `conecta` on the back-office's default database with the stored
    // parameters; throws EDatabaseError when that fails, the engine's text
    // after a sentence naming the setting to check (BancoPadrao, or
    // SenhaAdministrador when the login was refused) and the settings file.
    explicit TDM(const TConfiguracao& config);
    // Those stored parameters, set on `conexao`.
    static void ParametrosDoBancoPadrao(TConexao& conexao, const TConfiguracao& config);
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    TConfiguracao Config;
    TConexao conecta;
    // Shared scratch query: each user prepares it anew on `conecta`
    // (conecta.Prepare(DM->Qry1, sql)), binds, runs, walks and clears it.
    QSqlQuery Qry1;

    // Closes `conecta` (the scratch query first) so it can be set up anew.
    void Desconecta();
    // Before each command: opens `conecta` again (the scratch query dropped
    // first) when the server no longer answers on it; throws EDatabaseError
    // when it cannot.
    void Restabelece();

    // Brings the database of the connection to the program's version of its
    // own tables first (importacao::AtualizaEsquema: a database of an earlier
    // version gets what came later, once, one station at a time; one at the
    // version is only read), then loads every field below for COD_LOJA, then
    // AtualizadadosEmpresa. An upgrade that cannot be made, or a database of
    // a newer version (whose every command is refused), is shown in a box
    // (the store is loaded all the same, and the next choice of a store or
    // import tries again); a lost connection is thrown. The version and the
    // store's rows are read in one transaction (the caller's, when one is
    // open), which ends before anything is written.
    void BUSCAR_DADOS_LOJA_COMPLETO();
    // Writes the company and accountant data into the store's sped_empresa
    // row (found by LOJAQUORIX, appended when missing), leaving the settings
    // columns untouched; a row that holds them already is not written. It
    // ends the open transaction (the store's reads) before it writes, so the
    // write runs in a transaction of its own. Shows the accountant warning
    // when the name is empty.
    void AtualizadadosEmpresa();
    void LimpaDadosLoja();
    // The company, accountant and SPED settings fields of the back office's
    // store `codLoja` (its loja row, with its bairro/cidade, and its
    // sped_empresa row), read as BUSCAR_DADOS_LOJA_COMPLETO reads the Current
    // store's; nothing is written. A store without a row gives empty fields.
    TDadosLoja LeDadosLoja(int codLoja);
    // Reads the SPED settings fields again from the store's sped_empresa row
    // (after the company window saved it); the other fields stay.
    void LeConfiguracaoSped();

    // Current store
    int COD_LOJA = 0;
    QString LOJAQUORIX;

    // The NFS-e component of the run.
    nfse::TNFSeX NFSeX1;
    // Sets the NFS-e component up for reading (municipality table, settings,
    // then the municipality 1702109, which selects its provider); the
    // component's errors pass unchanged. Every call sets everything again;
    // the table is read once per component.
    void ConfiguraNFSe() { ConfiguraNFSe(NFSeX1); }
    void ConfiguraNFSe(nfse::TNFSeX& ANFSeX);
    // Loads the municipality table into the component.
    void AtualizarCidades(nfse::TNFSeX& ANFSeX);

    // NFS-e settings for the component; nothing assigns them, so they stay
    // empty, 0 or false.
    nfse::TAjustesNFSe AjustesNFSe;
    // The name of the selected NFS-e provider (after ConfiguraNFSe).
    QString sPROVEDOR;

private:
    // The columns AtualizadadosEmpresa writes (its keys, then the back
    // office's) of the sped_empresa rows of a store's LOJAQUORIX, as the
    // store's load read them, and which of them are texts of fixed length.
    struct TEmpresaLida {
        int CodLoja = 0;
        QString LojaQuorix;
        QList<QVariantList> Linhas;
        QList<bool> Fixas;
    };

    QSqlQuery abreEmpresa(int codLoja);
    // LeDadosLoja; with `lojaQuorix`, the rows of that LOJAQUORIX are read
    // in the same statement as the store's and kept for AtualizadadosEmpresa.
    TDadosLoja leDadosLoja(int codLoja, const QString* lojaQuorix);
    static void leConfiguracao(QSqlQuery& empresa, TDadosLoja& dados);
    // The accountant warning, when the store has no accountant's name.
    void avisaContador() const;

    std::optional<TEmpresaLida> m_empresaLida;
};

// The data module of the run; set by the start-up (and by tests).
extern TDM* DM;

} // namespace app
