#pragma once

// One month (January 2024) written by either generation over the same stored
// documents, for the tests that hold for both files: the EFD ICMS/IPI file
// with the options of its own tests, the EFD-Contribuições file in the
// detailed regime (block C, and its participants in 0150).

#include "geracao_pis_cofins_teste.h"

#include "generation/icms_ipi/geracao_icms_ipi.h"
#include "sped/efd/efdblocos.h"

#include <string>

namespace contribteste {

enum class TGeracao { IcmsIpi, PisCofins };

inline std::string NomeGeracao(TGeracao g) {
    return g == TGeracao::IcmsIpi ? "IcmsIpi" : "PisCofins";
}

inline QString ProcessoGeracao(TGeracao g) {
    return g == TGeracao::IcmsIpi ? QStringLiteral("SPED ICMS/IPI geração arquivo")
                                  : QStringLiteral("SPED PIS/COFINS geração arquivo");
}

// The store's documents as the back office gives them (the test stores'
// own by default).
struct TDocumentosLoja {
    QString cnpjLoja = nfeteste::kLoja;
    QString cnpjEscritorio = QStringLiteral("11.444.777/0001-61");
    QString cpfContador = QStringLiteral("529.982.247-25");
};

// The EFD ICMS/IPI options of its own tests in the period's layout, which
// the validator takes (theirs is 017, of 2023).
inline icms_ipi::TOpcoesGeracaoICMSIPI OpcoesIcmsDoPeriodo() {
    auto opcoes = geracaoteste::Opcoes();
    opcoes.VersaoLeiaute = efd::TextoLeiaute(efd::LeiauteDoPeriodo(opcoes.Inicio).value());
    return opcoes;
}

// Runs generation `g` over what `db` holds (the EFD ICMS/IPI one with
// `opcoesIcms`); the path of the file written, empty (with the test failed)
// when the run did not finish.
inline QString GeraMes(TGeracao g, QSqlDatabase db, geracaoteste::LogGeracao& log,
                       const TDocumentosLoja& documentos = {},
                       const icms_ipi::TOpcoesGeracaoICMSIPI& opcoesIcms = geracaoteste::Opcoes()) {
    const auto comDocumentos = [&](auto loja) {
        loja.CNPJ_COMPLETO = documentos.cnpjLoja;
        loja.CNPJ_SEPARADO_CONTABIL_COMPLETO = documentos.cnpjEscritorio;
        loja.CNPJ_CONTABIL_COMPLETO = documentos.cpfContador;
        return loja;
    };
    if (g == TGeracao::IcmsIpi) {
        // the previous month's balance, so that the month logs no warning of its lack
        geracaoteste::InformaSaldoAnterior(db, opcoesIcms.Inicio);
        icms_ipi::TGeracaoICMSIPI gi(db, &log);
        if (gi.Executa(opcoesIcms, comDocumentos(geracaoteste::Loja())) != icms_ipi::TResultadoGeracao::Concluido) {
            ADD_FAILURE() << log.linhas.join('\n').toStdString();
            return {};
        }
        return gi.CaminhoArquivo();
    }
    pis_cofins::TGeracaoPisCofins gp(db, &log);
    auto opcoes = Opcoes();
    opcoes.RegimeIndice = pis_cofins::RegimeDetalhado;
    if (gp.Executa(opcoes, comDocumentos(Loja())) != pis_cofins::TResultadoGeracaoPisCofins::Concluido) {
        ADD_FAILURE() << log.linhas.join('\n').toStdString();
        return {};
    }
    return gp.CaminhoArquivo();
}

} // namespace contribteste
