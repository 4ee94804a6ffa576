#pragma once

// The detailed month of the EFD-Contribuições tests: the EFD ICMS/IPI
// generation's fixture month and a few documents of the detailed regimes
// (fixtures/detalhada), stored by the real imports, with the conversion
// tables blocks C reads, for a Lucro Real store in "Escrituração Detalhada".

#include "geracao_pis_cofins_teste.h"

#include "support/verificador.h"

namespace contribteste {

inline const QString kMesIcmsIpi = QStringLiteral(QUORIX_SOURCE_DIR "/tests/generation_icms_ipi/fixtures/geracao");

// The conversions the month's items need. The later rows of a key that is
// already there lose: the first row of a key wins.
inline void Conversoes(QSqlDatabase db) {
    const char* cfops[][2] = {{"5102", "1102"}, {"5405", "1403"}, {"6403", "2403"}, {"5949", "1556"}, {"5102", "2102"}};
    for (const auto& c : cfops)
        Executa(db, "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES (?, ?)", {c[0], c[1]});
    const char* csts[][6] = {{"99", "49", "01", "50", "01", "50"},
                             {"99", "00", "01", "70", "01", "70"},
                             {"50", "00", "06", "70", "06", "70"}};
    for (const auto& c : csts)
        Executa(db,
                "INSERT INTO sped_cst_conversao (CST_IPI_SAIDA, CST_IPI_ENTRADA, CST_PIS_SAIDA, CST_PIS_ENTRADA, "
                "CST_COFINS_SAIDA, CST_COFINS_ENTRADA) VALUES (?, ?, ?, ?, ?, ?)",
                {c[0], c[1], c[2], c[3], c[4], c[5]});
}

// The README's demo month stored: the NFS-e of demo/nfse and the NF-e/NFC-e
// of demo/nfe, with the units and the conversions its files need.
inline void PreparaMesDemonstracao(QSqlDatabase db) {
    Unidades(db);
    ImportaCaso(db, QStringLiteral(QUORIX_SOURCE_DIR "/demo"));
    ImportaCaso(db, QStringLiteral(QUORIX_SOURCE_DIR "/demo/nfe"));
    Conversoes(db);
}

// The store codes the balances' table holds rows of, in order.
inline QStringList LojasDosSaldos(QSqlDatabase db) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT DISTINCT CodLoja FROM sped_saldos ORDER BY CodLoja")));
    QStringList lojas;
    while (q.next())
        lojas << q.value(0).toString();
    return lojas;
}

// The whole detailed month: both fixture folders, the conversions and the units.
inline void PreparaMesDetalhado(QSqlDatabase db) {
    ImportaCaso(db, kMesIcmsIpi);
    ImportaCaso(db, Fixtures(QStringLiteral("detalhada")));
    Conversoes(db);
    Unidades(db);
}

inline pis_cofins::TLojaGeracaoPisCofins LojaLucroReal() {
    pis_cofins::TLojaGeracaoPisCofins l = Loja();
    l.TRIBUTACAO_COMPLETO = 1;
    l.CODCONTA_CONTABIL_COMPLETO = QStringLiteral("3.1.01.001.0001.RECEITA-VENDAS");
    // the revenue codes of the non-cumulative contributions
    l.CODIGO_RECEITA_REGISTRO_M205 = QStringLiteral("691201");
    l.CODIGO_RECEITA_REGISTRO_M605 = QStringLiteral("585601");
    return l;
}

inline pis_cofins::TOpcoesGeracaoPisCofins OpcoesDetalhadas() {
    pis_cofins::TOpcoesGeracaoPisCofins o = Opcoes();
    o.RegimeIndice = 2;
    return o;
}

// The fields of every line of register `reg`, joined by "|" ("C170" -> "1|A1_C123|...").
inline QStringList Registros(const QByteArray& arquivo, const char* reg) {
    QStringList r;
    for (const QString& l : Linhas(arquivo, QStringLiteral("|") + QLatin1String(reg) + QStringLiteral("|")))
        r << Campos(l).join(QLatin1Char('|'));
    return r;
}

using testsupport::TVerificador;

// The official layouts' checker, when it is installed, finds no error in the file.
inline void ConfereNoVerificador(const QString& arquivo) {
    const TVerificador verificador;
    if (!verificador.Presente())
        return;
    int codigo = -1;
    const QString achados = verificador.Verifica(arquivo, codigo);
    EXPECT_EQ(codigo, 0) << achados.toStdString();
    EXPECT_TRUE(achados.contains(QStringLiteral("spedcheck: 0 errors"))) << achados.toStdString();
}

} // namespace contribteste
